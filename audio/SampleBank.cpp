/*
 * Finds a note's audio object by its distance from the root note.
 */
#include "audio/SampleBank.h"

#include "audio/AudioMusicObject.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"

using namespace Engine;

ZE_REGISTER(SampleBank)
ZE_REGISTER(AudioMusicObject)

Zephyn::AudioSystem::AudioBaseObject* SampleBank::GetAudioObject(int note) {
    // With root 60 and 3 clips, notes 60 to 62 give 0 to 2; the warning prints this offset, not
    // the note.
    const int i = note - rootNote;
    if (i >= 0 && i < int(audioClips.size())) return audioClips[size_t(i)].get();
    Debug::LogWarning("no clip for note " + Engine::ToString(i));
    return nullptr;
}
