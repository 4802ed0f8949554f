#pragma once
// Buffer helpers shared by the instrument, loop and sound renderers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "Dsp.h"

namespace Synth {

inline double Peak(const std::vector<double>& s) {
    double p = 0.0;
    for (double v : s) p = std::max(p, std::abs(v));
    return p;
}

// Adds src at frame offset, scaled; what falls past the end of dst is dropped.
inline void AddAt(std::vector<double>& dst, const std::vector<double>& src, size_t offset, double gain) {
    for (size_t i = 0; i < src.size() && offset + i < dst.size(); ++i) dst[offset + i] += src[i] * gain;
}

inline void Scale(std::vector<double>& s, double gain) {
    for (double& v : s) v *= gain;
}

// Scales to a peak of peakDb (dBFS); silence stays silent.
inline void Normalize(std::vector<double>& s, double peakDb) {
    const double p = Peak(s);
    if (p > 0.0) Scale(s, DbToGain(peakDb) / p);
}

// Scales so the note as first heard (its opening 0.3 s) has an RMS level of loudnessDb, unless
// that would lift its peak over ceilingDb: instruments of different attack then sit evenly.
inline void NormalizeLoudness(std::vector<double>& s, int rate, double loudnessDb, double ceilingDb) {
    const size_t window = std::min(s.size(), size_t(0.3 * rate));
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i) sum += s[i] * s[i];
    const double rms = window ? std::sqrt(sum / double(window)) : 0.0;
    const double peak = Peak(s);
    if (rms <= 0.0 || peak <= 0.0) return;
    Scale(s, std::min(DbToGain(loudnessDb) / rms, DbToGain(ceilingDb) / peak));
}

// A linear fade over the last frames, so a cut end does not click.
inline void FadeOut(std::vector<double>& s, size_t frames) {
    frames = std::min(frames, s.size());
    for (size_t i = 0; i < frames; ++i) s[s.size() - 1 - i] *= double(i) / double(frames);
}

// Drops the tail once it stays 60 dB under the peak, then fades the new end: one-shots end when
// they are heard to end, not when their envelope says.
inline void TrimTail(std::vector<double>& s, int rate) {
    const double floor = Peak(s) * 1e-3;
    size_t end = s.size();
    while (end > 1 && std::abs(s[end - 1]) < floor) --end;
    s.resize(std::min(s.size(), end + size_t(rate / 100)));
    FadeOut(s, std::min(s.size() / 4, size_t(rate / 200)));
}

// Folds the frames past loopFrames back over the start with an equal-power crossfade, so the
// sound continues across its own seam when it repeats.
inline void SeamLoop(std::vector<double>& s, size_t loopFrames) {
    if (s.size() <= loopFrames) {
        s.resize(loopFrames, 0.0);
        return;
    }
    const size_t fade = std::min(s.size() - loopFrames, loopFrames);
    for (size_t i = 0; i < fade; ++i) {
        const double w = double(i) / double(fade) * (kTwoPi / 4.0);
        s[i] = s[i] * std::sin(w) + s[loopFrames + i] * std::cos(w);
    }
    s.resize(loopFrames);
}

}  // namespace Synth
