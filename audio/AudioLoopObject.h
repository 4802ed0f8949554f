#pragma once
// A bar loop: interchangeable recordings of a few bars, restarted by their owner every loopLength bars.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/content/Reflect.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class AudioLoopObject : public Engine::ScriptableObject {
    ZE_OBJECT(AudioLoopObject, "Zephyn.AudioSystem.AudioLoopObject", Engine::ScriptableObject)

public:
    std::vector<Engine::Ref<Engine::AudioClip>> audioClips;
    int tempo = 0;
    // Bars.
    int loopLength = 0;
    float volume = 1.0f;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("audioClips", audioClips);
        v("tempo", tempo);
        v("loopLength", loopLength);
        v("volume", volume);
        if constexpr (std::is_same_v<V, Engine::JsonFieldReader>) CheckContent(v.context().file);
    }

    // One take, uniformly at random; null without takes.
    Engine::AudioClip* GetRandomAudioClip();

private:
    void CheckContent(const std::string& file) const;
};

}  // namespace Zephyn::AudioSystem
