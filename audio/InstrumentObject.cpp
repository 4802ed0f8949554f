/*
 * Turns a note number into the sample to play. When the instrument holds scale degrees, the
 * conductor maps the number first. The result then indexes the clip list, unless the instrument is
 * a pool, where a random clip is drawn and the number has no effect. Null means that there is no
 * sample for the note.
 */
#include "audio/InstrumentObject.h"

#include "audio/Conductor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::InstrumentObject)

AudioClip* InstrumentObject::GetAudioClip(int note) {
    if (scaleNotes) {
        const Conductor* conductor = Conductor::Instance();
        // A random pick does not look at the note, so only a played degree is worth the warning.
        if (!conductor && !selectRandomClip && !_noConductorReported) {
            _noConductorReported = true;
            Debug::LogWarning("#AudioSystem# " + name() +
                              ": no conductor turns its scale degrees into notes; they play as note 0");
        }
        note = conductor ? conductor->GetScaledNote(note) : 0;
    }
    const int count = int(audioClips.size());
    if (selectRandomClip) {
        if (count == 0) return nullptr;
        return audioClips[size_t(Random::Range(0, count))].get();
    }
    // With 12 clips the valid notes are 0 to 11: note 12 is logged and gives null, while a
    // negative note gives null without a log.
    if (note >= count) {
        Debug::LogWarning("note out of clip range");
        return nullptr;
    }
    if (note < 0) return nullptr;
    return audioClips[size_t(note)].get();
}

void InstrumentObject::CheckContent(const std::string& file) const {
    if (audioClips.empty()) Debug::LogWarning("#AudioSystem# " + file + ": instrument has no samples; its notes stay silent");
}

}  // namespace Zephyn::AudioSystem
