#pragma once
// What the audio module's own classes and its drivers reach of the audio runtime beyond its public
// face: the core itself, the offline driver, and the registration of components.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/internal/MixerCore.h"

namespace Engine {

class AudioListener;
class AudioSource;
class OfflineAudioDriver;

namespace AudioInternal {

// The core. Its identity changes when the mix is rebuilt (see CoreGeneration); do not keep it.
MixerCore& Core();
// Changes each time the core is rebuilt; voices made before belong to the old core.
uint64_t CoreGeneration();
// An audio-clock time in the current core's own seconds.
double ToCoreSeconds(double dspTime);
// The offline driver, or null while a device renders.
OfflineAudioDriver* Offline();

// Plays a clip once on a voice of its own, freed when it ends.
void PlayOneShot(const AudioClipDataPtr& clip, const VoiceParams& params, const std::string& label);

// Lets the core drop the clips of voices that are neither sounding, waiting nor paused; their
// sources give the clip again on their next play.
void ReleaseIdleClips();

void Register(AudioSource* source);
void Unregister(AudioSource* source);
void Register(AudioListener* listener);
void Unregister(AudioListener* listener);

}  // namespace AudioInternal
}  // namespace Engine
