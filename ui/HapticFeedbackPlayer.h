#pragma once
// Plays one haptic pattern when a UI event of the scene invokes it.
#include "engine/core/Behaviour.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/EventTrigger.h"

class HapticFeedbackPlayer : public Engine::Behaviour, public Engine::IUIEventTarget {
    ZE_OBJECT(HapticFeedbackPlayer, "HapticFeedbackPlayer", Engine::Behaviour)

public:
    // Content binds PlayHaptic to UI events.
    bool CallBoundMethod(const std::string& method) override {
        if (method == "PlayHaptic") {
            PlayHaptic();
            return true;
        }
        return false;
    }

    Engine::HapticPattern hapticType = Engine::HapticPattern::Selection;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("hapticType", hapticType);
    }

    void PlayHaptic() { Engine::Haptics::Play(hapticType); }
};
