#pragma once
// Decoded PCM of one clip: interleaved float frames at the clip's own frequency. Immutable once it is
// handed to the mixer; the mixer reads it from the audio thread through a raw pointer while the game
// side keeps it alive.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClipData {
public:
    // channels is 1 or 2; frequency in Hz. Frames start silent.
    AudioClipData(std::string name, int64_t frames, int channels, int frequency);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    // Length in frames ("samples" per channel), at the clip's frequency.
    int64_t samples() const { return _frames; }
    double length() const { return _frequency > 0 ? double(_frames) / double(_frequency) : 0.0; }

    const float* data() const { return _pcm.data(); }
    float* data() { return _pcm.data(); }
    // Value of frame `frame`, channel `channel`; no bounds check beyond debug asserts.
    float Sample(int64_t frame, int channel) const { return _pcm[size_t(frame * _channels + channel)]; }

    // Copies interleaved frames starting at frame offsetFrames; false when they do not fit.
    bool SetData(const float* interleaved, int64_t frames, int64_t offsetFrames = 0);

    // A copy at another frequency, linearly interpolated; the length in seconds is kept.
    std::shared_ptr<AudioClipData> ResampledTo(int frequency) const;

private:
    std::string _name;
    int64_t _frames = 0;
    int _channels = 1;
    int _frequency = 48000;
    std::vector<float> _pcm;
};

using AudioClipDataPtr = std::shared_ptr<const AudioClipData>;

}  // namespace Engine
