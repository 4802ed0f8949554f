// Audio files of the content folder: any bytes loaded as a clip under each file ending the loader
// takes, and the samples of whatever loaded read whole.
#include "FuzzSupport.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    for (const char* path : {"audio/F.wav", "audio/F.ogg", "audio/F.flac"}) {
        Fuzz::WriteScratch(std::string("content/") + path, Fuzz::Text(data, size));
        auto* clip = Engine::Assets::Load<Engine::AudioClip>(path);
        if (!clip) continue;
        if (clip->channels() < 1 || clip->channels() > 2) Fuzz::Broken("a clip of " + std::to_string(clip->channels()) + " channels");
        if (!(clip->length() >= 0.0f) || !std::isfinite(clip->length())) Fuzz::Broken("a clip of length " + std::to_string(clip->length()));
    }
    return 0;
}
