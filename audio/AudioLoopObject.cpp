/*
 * Picks a take for a bar loop from the shared random sequence and warns at load when there is
 * none.
 */
#include "audio/AudioLoopObject.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::AudioLoopObject)

AudioClip* AudioLoopObject::GetRandomAudioClip() {
    if (audioClips.empty()) return nullptr;
    // The upper bound is exclusive: four takes give an index from 0 to 3.
    return audioClips[size_t(Random::Range(0, int(audioClips.size())))].get();
}

void AudioLoopObject::CheckContent(const std::string& file) const {
    if (audioClips.empty()) Debug::LogWarning("#AudioSystem# " + file + ": loop has no takes; it never plays");
}

}  // namespace Zephyn::AudioSystem
