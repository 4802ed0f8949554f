#pragma once
// The one router of note events: the kind of asset that describes what plays an event decides
// which player gets it.
#include "audio/RecorderEvent.h"
#include "engine/audio/Audio.h"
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

    // instant sounds the notes at once (the router's copy gets step -1; the sender's event is left
    // as it is). mixerChannel can be null; effects ignore it. A null or unknown asset drops the event.
    void HandleNoteEvent(const Recorder::Event& event, AudioSystem::SettingsObjectBase* settingsObject, bool instant,
                         Engine::AudioMixerGroup* mixerChannel);

    void Awake() override;
    void OnDestroy() override;

private:
    void Route(const Recorder::Event& event, AudioSystem::SettingsObjectBase* settingsObject,
               Engine::AudioMixerGroup* mixerChannel);

    // The router's copy of an instant event, kept so that copying into it reuses its lists.
    Recorder::Event _instant;
    bool _instantInUse = false;
};

}  // namespace Zephyn
