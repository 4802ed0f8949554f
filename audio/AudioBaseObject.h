#pragma once
// A general clip-selection asset: a list of interchangeable takes and a rule for picking the next
// one. Nothing that plays sound reads it today; it keeps authored data that names it loadable.
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class AudioBaseObject : public Engine::ScriptableObject {
    ZE_OBJECT(AudioBaseObject, "Zephyn.AudioSystem.AudioBaseObject", Engine::ScriptableObject)

public:
    enum class ClipSelectModes { Random = 0, Ascending = 1, FromTimeline = 2 };

    std::vector<Engine::Ref<Engine::AudioClip>> AudioClips;
    float PlaybackVolume = 1.0f;
    ClipSelectModes ClipSelectMode = ClipSelectModes::Random;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("AudioClips", AudioClips);
        v("PlaybackVolume", PlaybackVolume);
        v("_randomIndex", _randomIndex);
        v("_currentIndex", _currentIndex);
        v("ClipSelectMode", ClipSelectMode);
    }

    // By ClipSelectMode; null for an asset without takes. Throws ArgumentOutOfRangeException for a
    // mode that is none of the three.
    Engine::AudioClip* GetAudioClip();
    // The take at index; null when out of range.
    Engine::AudioClip* GetAudioClip(int index);
    // The next take of the shuffled order; reorders AudioClips itself. Null without takes.
    Engine::AudioClip* GetRandomAudioClip();

    // Forward Fisher-Yates on a generator of its own, so it does not disturb the shared sequence.
    template <class T>
    static void Shuffle(std::vector<T>& array) {
        Engine::RandomGenerator random;
        const int n = int(array.size());
        for (int i = 0; i < n; ++i) {
            const int j = i + random.Range(0, n - i);
            std::swap(array[size_t(i)], array[size_t(j)]);
        }
    }

    int randomIndex() const { return _randomIndex; }
    int currentIndex() const { return _currentIndex; }

private:
    // -1 until the first shuffle.
    int _randomIndex = -1;
    int _currentIndex = 0;
};

}  // namespace Zephyn::AudioSystem
