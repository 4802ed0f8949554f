#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Debug.h"

namespace Engine::Sdl {

SdlAudioDevice::SdlAudioDevice(MixerCore& mixer) : _mixer(mixer) {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(int blockFrames) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no audio device (") + SDL_GetError() + "); playing silently");
        return false;
    }
    _subsystemStarted = true;

    SDL_AudioSpec want{};
    want.freq = _mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(std::clamp(blockFrames, 64, 4096));
    want.callback = &SdlAudioDevice::thread_Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to the hardware, so the mixer always sees its own format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (_device == 0) {
        Debug::LogWarning(std::string("Audio: cannot open the audio device (") + SDL_GetError() + "); playing silently");
        Close();
        return false;
    }
    _blockFrames = got.samples;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for a running callback to return
        _device = 0;
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
    }
    _blockFrames = 0;
}

void SdlAudioDevice::thread_Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / int(2 * sizeof(float));
    device->_mixer.thread_Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Engine::Sdl
