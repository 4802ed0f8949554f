#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/internal/MixerCore.h"
#include "engine/core/Debug.h"

namespace Engine::Sdl {

namespace {

// The sound library below SDL prints its own errors straight to the standard error while SDL
// looks for a device; with no device that is a dozen lines for one fact, which our own warning
// already states with SDL's reason. They are silenced while the device opens, and only then.
void QuietSoundLibrary(const char*, int, const char*, int, const char*, ...) {}

class QuietSoundLibraryWhileOpening {
public:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    QuietSoundLibraryWhileOpening() {
        _library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (_library) _setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(_library, "snd_lib_error_set_handler"));
        if (_setHandler) _setHandler(&QuietSoundLibrary);
    }
    ~QuietSoundLibraryWhileOpening() {
        if (_setHandler) _setHandler(nullptr);  // the library's own printer again
        if (_library) dlclose(_library);
    }
    QuietSoundLibraryWhileOpening(const QuietSoundLibraryWhileOpening&) = delete;
    QuietSoundLibraryWhileOpening& operator=(const QuietSoundLibraryWhileOpening&) = delete;

private:
    void* _library = nullptr;
    int (*_setHandler)(Handler) = nullptr;
};

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(MixerCore& core) {
    if (_device != 0) {
        SDL_LockAudioDevice(_device);  // waits for a running callback to return
        _mixer = &core;
        SDL_UnlockAudioDevice(_device);
        return true;
    }
    Close();
    const QuietSoundLibraryWhileOpening quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no audio device (") + SDL_GetError() + "); playing silently");
        return false;
    }
    _subsystemStarted = true;

    _mixer = &core;
    SDL_AudioSpec want{};
    want.freq = core.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(std::clamp(_wantedBlockFrames, 64, 4096));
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
    _sampleRate = got.freq;
    _channels = got.channels;
    _format = got.format;
    _streamedFrames.store(0, std::memory_order_release);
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
    _mixer = nullptr;
    _blockFrames = 0;
    _sampleRate = 0;
    _channels = 0;
    _format = 0;
}

void SdlAudioDevice::EndFrame(double) {
    if (_mixer) _mixer->Commit();
}

void SdlAudioDevice::thread_Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / int(2 * sizeof(float));
    if (!device->_mixer)
        std::memset(stream, 0, size_t(bytes));
    else
        device->_mixer->thread_Render(reinterpret_cast<float*>(stream), frames);
    device->_streamedFrames.fetch_add(frames, std::memory_order_acq_rel);
}

}  // namespace Engine::Sdl
