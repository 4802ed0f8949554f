/*
 * Holds the PCM buffer's checks, bounded writes and resampling. The constructor refuses bad sizes
 * before it allocates, so the other methods can divide by the frequency and index by channel.
 */
#include "engine/audio/AudioClipData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"

namespace Engine {

AudioClipData::AudioClipData(std::string name, int64_t frames, int channels, int frequency)
    : _name(std::move(name)), _frames(frames), _channels(channels), _frequency(frequency) {
    if (frames < 0) throw ArgumentOutOfRangeException("frames");
    if (channels < 1 || channels > 2) throw ArgumentOutOfRangeException("channels");
    if (frequency <= 0) throw ArgumentOutOfRangeException("frequency");
    _pcm.assign(size_t(frames * channels), 0.0f);
}

bool AudioClipData::SetData(const float* interleaved, int64_t frames, int64_t offsetFrames) {
    // Refuses the whole write when a part would not fit, so the buffer is never half updated.
    if (offsetFrames < 0 || frames < 0 || offsetFrames + frames > _frames) return false;
    std::copy(interleaved, interleaved + frames * _channels, _pcm.begin() + offsetFrames * _channels);
    return true;
}

std::shared_ptr<AudioClipData> AudioClipData::ResampledTo(int frequency) const {
    if (frequency <= 0) throw ArgumentOutOfRangeException("frequency");
    // One second at 44100 Hz becomes 48000 frames at 48000 Hz, with a step of 0.91875: output
    // frame 2 reads position 1.8375, which blends source frames 1 and 2 with t = 0.8375.
    const int64_t outFrames = int64_t(std::llround(double(_frames) * frequency / _frequency));
    auto out = std::make_shared<AudioClipData>(_name, outFrames, _channels, frequency);
    const double step = double(_frequency) / frequency;
    float* dst = out->data();
    for (int64_t i = 0; i < outFrames; ++i) {
        const double pos = i * step;
        const int64_t a = int64_t(pos);
        const float t = float(pos - double(a));
        for (int c = 0; c < _channels; ++c) {
            const float s0 = a < _frames ? Sample(a, c) : 0.0f;
            // Past the last frame the source counts as silence, which also keeps Sample inside the
            // buffer.
            const float s1 = a + 1 < _frames ? Sample(a + 1, c) : 0.0f;
            dst[i * _channels + c] = s0 + (s1 - s0) * t;
        }
    }
    return out;
}

}  // namespace Engine
