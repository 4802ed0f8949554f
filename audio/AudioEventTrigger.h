#pragma once
// Authored sound cues. A cue is a list of audio events (a looping sound, a one-shot, a mixer
// snapshot); game code only plays or stops a cue on behalf of a scene object.
#include <string>
#include <type_traits>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/content/Reflect.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class AudioEventTrigger;

// The base of the event kinds; both operations of the base do nothing and answer none.
class AudioBaseEvent : public Engine::ScriptableObject {
    ZE_OBJECT(AudioBaseEvent, "Zephyn.AudioSystem.AudioBaseEvent", Engine::ScriptableObject)

public:
    using Holder = AudioManager::AudioSourceHolder;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
    }

    // The pooled source the event started; can be null. Valid for the call only.
    virtual Holder* OnPlay(AudioEventTrigger* trigger, Engine::GameObject* object);
    // The pooled sources the event stopped; empty when none.
    virtual std::vector<Holder*> OnStop(AudioEventTrigger* trigger, Engine::GameObject* object);
};

class AudioEventTrigger : public Engine::ScriptableObject {
    ZE_OBJECT(AudioEventTrigger, "Zephyn.AudioSystem.AudioEventTrigger", Engine::ScriptableObject)

public:
    // Empty entries are allowed: logged when played, skipped when stopped.
    std::vector<Engine::Ref<AudioBaseEvent>> playEvents;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("playEvents", playEvents);
        if constexpr (std::is_same_v<V, Engine::JsonFieldReader>) CheckName(v.context().file);
    }

    void OnPlay(Engine::GameObject* object);
    void OnStop(Engine::GameObject* object);

private:
    // Cues are matched by name, so two cue files of one name share their sounds: worth a warning.
    void CheckName(const std::string& file);
};

}  // namespace Zephyn::AudioSystem
