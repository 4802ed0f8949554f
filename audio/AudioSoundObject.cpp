/*
 * Picks a random take for a sound and warns about a sound that has none.
 */
#include "audio/AudioSoundObject.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::AudioSoundObject)

AudioClip* AudioSoundObject::GetAudioClip() {
    if (audioClips.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: three takes give index 0, 1 or 2.
    return audioClips[size_t(Random::Range(0, int(audioClips.size())))].get();
}

void AudioSoundObject::CheckContent(const std::string& file) const {
    if (audioClips.empty()) Debug::LogWarning("#AudioSystem# " + file + ": sound has no takes; it never plays");
}

}  // namespace Zephyn::AudioSystem
