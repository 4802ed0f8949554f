/*
 * Picks the next take from a list by one of three rules: a shuffled order, a running index, or the
 * metronome's current sixteenth. The first two keep their place in the object between calls.
 */
#include "audio/AudioBaseObject.h"

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::AudioBaseObject)

AudioClip* AudioBaseObject::GetAudioClip() {
    const int count = int(AudioClips.size());
    switch (ClipSelectMode) {
        case ClipSelectModes::Random:
            return GetRandomAudioClip();
        case ClipSelectModes::Ascending:
            if (count == 0) return nullptr;
            // Steps before it reads: from index 0, three takes come out as 1, 2, 0.
            _currentIndex += 1;
            if (_currentIndex >= count || _currentIndex < 0) _currentIndex = 0;
            return AudioClips[size_t(_currentIndex)].get();
        case ClipSelectModes::FromTimeline: {
            if (count == 0) return nullptr;
            const Metronome* clock = Metronome::Instance();
            const int sixteenth = clock ? clock->Sub16 : 0;
            // The double modulo keeps a negative count in range: -1 with four takes gives 3.
            return AudioClips[size_t(((sixteenth % count) + count) % count)].get();
        }
    }
    throw ArgumentOutOfRangeException(
        "ClipSelectMode", Format("Specified argument was out of the range of valid values. Actual value was {0}.",
                                 static_cast<int>(ClipSelectMode)));
}

AudioClip* AudioBaseObject::GetAudioClip(int index) {
    if (index < 0 || index >= int(AudioClips.size())) return nullptr;
    return AudioClips[size_t(index)].get();
}

AudioClip* AudioBaseObject::GetRandomAudioClip() {
    const int count = int(AudioClips.size());
    if (count == 0) return nullptr;
    // The first call shuffles and then steps from -1 to 0. Once the index reaches the count, the
    // list is shuffled again, so each take is heard once a round.
    if (_randomIndex == -1) Shuffle(AudioClips);
    _randomIndex += 1;
    if (_randomIndex >= 0 && _randomIndex < count) return AudioClips[size_t(_randomIndex)].get();
    _randomIndex = 0;
    Shuffle(AudioClips);
    return AudioClips[0].get();
}

}  // namespace Zephyn::AudioSystem
