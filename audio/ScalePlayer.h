#pragma once
// The scale control: a touch picks the conductor's scale (across the screen) and root (up it).
#include <string>

#include "audio/RecorderEvent.h"
#include "audio/SettingsObjectScale.h"
#include "engine/core/Behaviour.h"

namespace Zephyn::AudioSystem {

class ScalePlayer : public Engine::Behaviour {
    ZE_OBJECT(ScalePlayer, "Zephyn.AudioSystem.ScalePlayer", Engine::Behaviour)

public:
    // The scale player; null before one is created.
    static ScalePlayer* Instance();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // Imposes the scale and root note under the event's touch position on the conductor.
    void HandleEvent(const Recorder::Event& event, SettingsObjectScale* settings);
    // "C" .. "H" for a semitone number, any octave.
    static std::string GetNoteName(int noteIndex);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Zephyn::AudioSystem
