/*
 * Builds in-memory clips of interleaved float samples from sound files read through libsndfile,
 * from sample arrays, or from a computed sine wave. Reading a header and loading a whole file
 * share the same opening checks and the same header conversion, so both agree on which files are
 * refused and on name, length and channel count. File problems are logged and come back as an
 * empty result.
 */
#include "engine/audio/internal/ClipLoader.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>

#include "engine/core/Debug.h"

namespace Engine {

namespace {
// Opens a sample file whose header makes a clip; null, with the reason logged, otherwise.
SNDFILE* OpenClipFile(const std::string& path, SF_INFO& info) {
    // libsndfile wants the format field zero when opening for reading, so the struct is cleared
    // first.
    info = SF_INFO{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        Debug::LogWarning("Audio clip \"" + path + "\" could not be read: " + sf_strerror(nullptr));
        return nullptr;
    }
    const char* fault = info.channels < 1 ? "has no channels" : info.samplerate <= 0 ? "has no sample rate"
                        : info.frames < 0                        ? "has a negative length"
                                                                 : nullptr;
    if (fault) {
        // Closed here because the caller gets, and must close, a handle only on success.
        sf_close(file);
        Debug::LogWarning("Audio clip \"" + path + "\" " + fault);
        return nullptr;
    }
    return file;
}

ClipLoader::Header HeaderOf(const std::string& path, const SF_INFO& info) {
    std::string name = path;
    if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
    // Only the last extension goes: "sfx/door.open.wav" becomes "door.open". A name whose only dot
    // comes first, such as ".wav", is kept whole.
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return {std::move(name), int64_t(info.frames), info.channels >= 2 ? 2 : 1, info.samplerate};
}
}  // namespace

std::optional<ClipLoader::Header> ClipLoader::ReadHeader(const std::string& path) {
    SF_INFO info;
    SNDFILE* file = OpenClipFile(path, info);
    if (!file) return std::nullopt;
    sf_close(file);
    return HeaderOf(path, info);
}

std::shared_ptr<AudioClipData> ClipLoader::Load(const std::string& path) {
    SF_INFO info;
    SNDFILE* file = OpenClipFile(path, info);
    if (!file) return nullptr;
    Header header = HeaderOf(path, info);
    const int channels = header.channels;
    auto clip = std::make_shared<AudioClipData>(std::move(header.name), header.frames, channels, header.frequency);
    float* dst = clip->data();
    sf_count_t read = 0;
    if (info.channels == channels) {
        // Mono and stereo files decode straight into the clip, with no second copy of the file.
        read = sf_readf_float(file, dst, info.frames);
    } else {
        // Files with more than two channels are decoded whole, then the first two channels are
        // kept and the others dropped, not mixed in. With six channels, frame 3 takes items 18 and
        // 19.
        std::vector<float> all(size_t(info.frames) * size_t(info.channels));
        read = sf_readf_float(file, all.data(), info.frames);
        for (sf_count_t i = 0; i < read; ++i)
            for (int c = 0; c < channels; ++c) dst[i * channels + c] = all[size_t(i * info.channels + c)];
    }
    sf_close(file);
    if (read < info.frames) Debug::LogWarning("Audio clip \"" + path + "\" is shorter than its header says; the rest is silent");
    return clip;
}

std::shared_ptr<AudioClipData> ClipLoader::FromSamples(std::string name, const std::vector<float>& interleaved, int channels,
                                                       int frequency) {
    // Division drops an incomplete last frame, so 7 values in stereo make 3 frames. A channel
    // count of zero or less gives no frames instead of a division by zero.
    const int64_t frames = channels > 0 ? int64_t(interleaved.size()) / channels : 0;
    auto clip = std::make_shared<AudioClipData>(std::move(name), frames, channels, frequency);
    clip->SetData(interleaved.data(), frames);
    return clip;
}

std::shared_ptr<AudioClipData> ClipLoader::Sine(std::string name, float frequencyHz, double seconds, int sampleRate) {
    // Rounds to the nearest frame, so a product just under a whole number does not lose one; 0.25
    // seconds at 44100 gives 11025.
    const int64_t frames = int64_t(std::llround(seconds * sampleRate));
    auto clip = std::make_shared<AudioClipData>(std::move(name), frames, 1, sampleRate);
    float* dst = clip->data();
    // The phase is computed afresh from i in double precision, so no error builds up over a long
    // tone.
    for (int64_t i = 0; i < frames; ++i) dst[i] = float(std::sin(2.0 * std::numbers::pi * frequencyHz * double(i) / sampleRate));
    return clip;
}

}  // namespace Engine
