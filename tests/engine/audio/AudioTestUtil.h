#pragma once
// Signals and a rig for driving the mixer offline, frame by frame.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/internal/ClipLoader.h"
#include "engine/audio/internal/MixerCore.h"
#include "engine/audio/internal/OfflineAudioDriver.h"

namespace AudioTest {

constexpr int kRate = 48000;

// One full-scale sample, then silence: its first frame shows exactly where a sound started.
inline std::shared_ptr<Engine::AudioClipData> Click(int frames = 64) {
    std::vector<float> samples(size_t(frames), 0.0f);
    samples[0] = 1.0f;
    return Engine::ClipLoader::FromSamples("click", samples, 1, kRate);
}

inline std::shared_ptr<Engine::AudioClipData> Constant(float value, int frames, int rate = kRate) {
    return Engine::ClipLoader::FromSamples("constant", std::vector<float>(size_t(frames), value), 1, rate);
}

// Frames at which the left channel jumps above half scale from below it.
inline std::vector<int64_t> Onsets(const std::vector<float>& stereo) {
    std::vector<int64_t> onsets;
    for (size_t i = 0; i < stereo.size() / 2; ++i)
        if (stereo[2 * i] > 0.5f && (i == 0 || stereo[2 * (i - 1)] <= 0.5f)) onsets.push_back(int64_t(i));
    return onsets;
}

inline double Rms(const std::vector<float>& stereo, size_t fromFrame, int channel = 0) {
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = fromFrame; i < stereo.size() / 2; ++i, ++count) sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

// A mixer with the offline driver recording everything it renders.
struct Rig {
    explicit Rig(const Engine::MixerDescription& description = {}, const Engine::MixerCoreSettings& settings = {})
        : mixer(description, settings), audio(mixer) {
        audio.SetRecording(true);
    }
    // One game frame: commit, then render dt of audio.
    void Frame(double dt = 1.0 / 60.0) { audio.EndFrame(dt); }
    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    const std::vector<float>& out() const { return audio.recorded(); }
    float Left(int64_t frame) const { return out()[size_t(2 * frame)]; }

    Engine::MixerCore mixer;
    Engine::OfflineAudioDriver audio;
};

}  // namespace AudioTest
