#pragma once
// The process-wide audio system: owns the mixer core and its driver, pushes the sources' settings
// and the listener to the core once per frame, and commits the frame's commands in the audio phase.
//
// Headless (the default) the audio phase also renders exactly the frame's unscaled time of audio,
// so the audio clock follows simulated time. The player switches to a real device with UseDevice;
// the clock then follows the device. An engine reset (between tests) starts over at clock 0.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/MixerCore.h"

namespace Engine {

class AudioListener;
class AudioMixer;
class AudioSource;
class HeadlessAudio;

class AudioRuntime {
public:
    // Opens a device that renders the core from its own thread; returns the object that keeps it
    // open (released to close it), or null when no device could be opened.
    using DeviceFactory = std::function<std::shared_ptr<void>(MixerCore& core)>;

    // The core. Its identity changes when the mix is rebuilt (see generation); do not keep it.
    static MixerCore& core();
    // The offline driver, or null while a device renders.
    static HeadlessAudio* headless();
    // Keeps every frame the offline driver renders (tests read it from headless()->recorded()). It
    // stays on across rebuilds of the core, whose recording starts empty at the rebuild's frame.
    static void SetRecording(bool record);
    // Changes each time the core is rebuilt; voices made before belong to the old core.
    static uint64_t generation();

    // The audio clock in seconds since the audio system (re)started.
    static double dspTime();
    static int sampleRate();
    // An audio-clock time in the current core's own seconds.
    static double ToCoreSeconds(double dspTime);

    // Makes mixer the one the core mixes through, rebuilding the core when another one was active.
    // False (logged) when the mixer's layout cannot be mixed; the previous mix then stays.
    static bool Activate(AudioMixer* mixer);
    // The mixer now mixed through, or null.
    static AudioMixer* activeMixer();

    // Plays a clip once on a voice of its own, freed when it ends.
    static void PlayOneShot(const AudioClipDataPtr& clip, const VoiceParams& params);

    // Switches to a device opened by factory; falls back to offline rendering (logged) when the
    // factory answers null. The device is opened again on the new core whenever the core is rebuilt.
    static bool UseDevice(DeviceFactory factory);
    // Back to offline rendering on the frame loop.
    static void UseHeadless();
    // Closes the device, if any; before the platform layer shuts down.
    static void Shutdown();

    // Components.
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void Register(AudioListener* listener);
    static void Unregister(AudioListener* listener);
    // The listener the mix is heard from: the first enabled one, or null.
    static AudioListener* activeListener();

    // The audio phase of a frame; the runtime calls it itself.
    static void EndFrame();
};

}  // namespace Engine
