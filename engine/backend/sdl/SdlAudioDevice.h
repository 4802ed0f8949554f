#pragma once
// The windowed audio driver: an SDL2 playback device whose callback renders the mixer on SDL's
// audio thread. The game keeps talking to the mixer only through its commands and Commit.
#include <cstdint>
#include <string>

#include "engine/audio/MixerCore.h"

namespace Engine::Sdl {

class SdlAudioDevice {
public:
    explicit SdlAudioDevice(MixerCore& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default device as float stereo at the mixer's rate; SDL converts if the hardware
    // differs. blockFrames is the callback size asked for (256 to 512 keeps latency near 10 ms).
    // False (logged) when SDL has no audio here; the mixer then stays silent and its clock still.
    bool Open(int blockFrames = 512);
    void Close();
    bool isOpen() const { return _device != 0; }
    // The callback size SDL granted.
    int blockFrames() const { return _blockFrames; }

private:
    static void thread_Callback(void* self, uint8_t* stream, int bytes);

    MixerCore& _mixer;
    uint32_t _device = 0;
    int _blockFrames = 0;
    bool _subsystemStarted = false;
};

}  // namespace Engine::Sdl
