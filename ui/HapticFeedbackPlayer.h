#pragma once
// Plays one haptic pattern when a UI event of the scene invokes it.
#include "engine/core/Behaviour.h"
#include "engine/platform/Haptics.h"

class HapticFeedbackPlayer : public Engine::Behaviour {
    ZE_OBJECT(HapticFeedbackPlayer, "HapticFeedbackPlayer", Engine::Behaviour)

public:
    Engine::HapticPattern hapticType = Engine::HapticPattern::Selection;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("hapticType", hapticType);
    }

    void PlayHaptic() { Engine::Haptics::Play(hapticType); }
};
