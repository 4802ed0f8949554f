#pragma once
// The windowed audio driver: an SDL2 playback device whose callback renders the mixer on SDL's
// audio thread. The game keeps talking to the mixer only through its commands and Commit.
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/audio/internal/AudioDriver.h"

namespace Engine::Sdl {

class SdlAudioDevice : public AudioDriver {
public:
    // blockFrames is the callback size asked for (256 to 512 keeps latency near 10 ms).
    explicit SdlAudioDevice(int blockFrames = 512) : _wantedBlockFrames(blockFrames) {}
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // The first time, opens the default device as float stereo at the core's rate (SDL converts if
    // the hardware differs); false, with one warning line, when there is no audio here. Once open it
    // only moves the callback to core, without closing the device.
    bool Open(MixerCore& core) override;
    void Close() override;
    // Commits the frame's commands; the device renders them on its own clock.
    void EndFrame(double dtSeconds) override;
    bool isOpen() const { return _device != 0; }
    // The callback size SDL granted.
    int blockFrames() const { return _blockFrames; }
    // What SDL opened: frames a second, interleaved channels and its sample format code
    // (SDL_AudioFormat); 0 while closed.
    int sampleRate() const { return _sampleRate; }
    int channels() const { return _channels; }
    uint16_t sampleFormat() const { return _format; }
    // SDL's id of the open device (for SDL_LockAudioDevice); 0 while closed.
    uint32_t sdlDevice() const { return _device; }
    // Frames the callback has handed to SDL since the device opened, silent ones included; kept
    // after Close until the next Open. Any thread.
    int64_t streamedFrames() const { return _streamedFrames.load(std::memory_order_acquire); }

private:
    static void thread_Callback(void* self, uint8_t* stream, int bytes);

    int _wantedBlockFrames;
    // Read by the callback, which SDL runs under the device's lock; changed only under that lock.
    MixerCore* _mixer = nullptr;
    uint32_t _device = 0;
    int _blockFrames = 0;
    int _sampleRate = 0;
    int _channels = 0;
    uint16_t _format = 0;
    std::atomic<int64_t> _streamedFrames{0};
    bool _subsystemStarted = false;
};

}  // namespace Engine::Sdl
