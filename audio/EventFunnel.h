#pragma once
// The one router of note events: the kind of asset that describes what plays an event decides
// which player gets it.
#include "audio/RecorderEvent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"

namespace Zephyn {

namespace AudioSystem {
class SettingsObjectBase;
}

class EventFunnel : public Engine::Behaviour {
    ZE_OBJECT(EventFunnel, "Zephyn.EventFunnel", Engine::Behaviour)

public:
    // The router; null before one is created.
    static EventFunnel* Instance();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // instant sounds the notes at once (the router's copy gets step -1). mixerChannel can be null;
    // effects ignore it. A null or unknown asset drops the event.
    void HandleNoteEvent(Recorder::Event event, AudioSystem::SettingsObjectBase* settingsObject, bool instant,
                         Engine::AudioMixerGroup* mixerChannel);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Zephyn
