#pragma once
// The process-wide audio system: owns the mixer core and its one driver, pushes the sources'
// settings and the listener to the core once per frame, and ends the frame's audio in the audio
// phase (EndFrame, the module's one per-frame entry).
//
// By default the offline driver renders exactly the frame's unscaled time of audio in the audio
// phase, so the audio clock follows simulated time. The player switches to a real device with
// UseDevice; the clock then follows the device. An engine reset (between tests) starts over at
// clock 0 with the same driver.
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class AudioDriver;
class AudioListener;
class AudioMixer;

class AudioRuntime {
public:
    // Whether the offline driver renders (on the frame loop) rather than a device.
    static bool offline();
    // Keeps every frame the offline driver renders, readable from recorded(). It stays on across
    // rebuilds of the mix, whose recording starts empty at the rebuild's frame.
    static void SetRecording(bool record);
    // Interleaved stereo frames recorded since recording started, the last rebuild or ClearRecording;
    // empty while a device renders.
    static const std::vector<float>& recorded();
    static void ClearRecording();

    // The audio clock in seconds since the audio system (re)started.
    static double dspTime();
    static int sampleRate();

    // Makes mixer the one the core mixes through, rebuilding the core when another one was active.
    // False (logged) when the mixer's layout cannot be mixed; the previous mix then stays.
    static bool Activate(AudioMixer* mixer);
    // The mixer now mixed through, or null.
    static AudioMixer* activeMixer();

    // Hands rendering to device (a back end's driver) from the next frame on; when it cannot open
    // (it says so itself, in one line) rendering stays offline and the answer is false. The device is
    // kept across rebuilds of the mix and across engine resets, until Shutdown.
    static bool UseDevice(std::unique_ptr<AudioDriver> device);
    // Back to offline rendering on the frame loop; a device is closed.
    static void UseOffline();
    // Closes the device, if any, once; the last audio step before the platform layer shuts down.
    static void Shutdown();

    // The listener the mix is heard from: the first enabled one, or null.
    static AudioListener* activeListener();

    // The audio phase of a frame: sources and listener to the core, one-shots collected, then the
    // driver's end of frame (commit; offline, render the frame's time).
    static void EndFrame();
};

}  // namespace Engine
