#pragma once
// Effect pads: while a pad is held the mixer's exposed parameters follow the pad's preset; when it
// is let go they return to their rest values.
#include "audio/RecorderEvent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn {

namespace JamMode {
class JamModeObjectEffect;
}

class EffectPlayer : public Engine::Behaviour {
    ZE_OBJECT(EffectPlayer, "Zephyn.EffectPlayer", Engine::Behaviour)

public:
    // The player; null before one is created.
    static EffectPlayer* Instance();

    // The mixer whose exposed parameters the pads drive.
    Engine::Ref<Engine::AudioMixer> audioMixer;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("audioMixer", audioMixer);
    }

    // Acts at once: the event's step and times are not looked at. The first note is the preset.
    void HandleEvent(const Recorder::Event& event, JamMode::JamModeObjectEffect* settingsObjectEffect);

    void Awake() override;
    void OnDestroy() override;

private:
    void SetParameter(const std::string& name, float value, bool limit);
};

}  // namespace Zephyn
