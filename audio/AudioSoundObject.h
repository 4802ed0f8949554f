#pragma once
// A sound of a cue: interchangeable takes and their volume.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/content/Reflect.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class AudioSoundObject : public Engine::ScriptableObject {
    ZE_OBJECT(AudioSoundObject, "Zephyn.AudioSystem.AudioSoundObject", Engine::ScriptableObject)

public:
    std::vector<Engine::Ref<Engine::AudioClip>> audioClips;
    float volume = 1.0f;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("audioClips", audioClips);
        v("volume", volume);
        if constexpr (std::is_same_v<V, Engine::JsonFieldReader>) CheckContent(v.context().file);
    }

    // A take drawn uniformly; null without takes.
    Engine::AudioClip* GetAudioClip();

private:
    void CheckContent(const std::string& file) const;
};

}  // namespace Zephyn::AudioSystem
