/*
 * Configure turns cut-off and resonance into the coefficients that Process runs with, while
 * Process carries each channel's history from block to block in _z1 and _z2 until Reset clears it.
 */
#include "engine/audio/LowPassFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

void LowPassFilter::Configure(float sampleRateHz, float cutoffHz, float resonance) {
    const float nyquistGuard = 0.49f * sampleRateHz;
    cutoffHz = std::clamp(cutoffHz, 10.0f, nyquistGuard);
    resonance = std::max(resonance, 0.1f);
    // Compared after clamping, so requests that clamp alike cost nothing: 5 Hz and 8 Hz both
    // become 10 Hz.
    if (sampleRateHz == _sampleRateHz && cutoffHz == _cutoffHz && resonance == _resonance) return;
    _sampleRateHz = sampleRateHz;
    _cutoffHz = cutoffHz;
    _resonance = resonance;
    const double w0 = 2.0 * std::numbers::pi * cutoffHz / sampleRateHz;
    const double alpha = std::sin(w0) / (2.0 * resonance);
    const double cosw = std::cos(w0);
    // Dividing by a0 lets Process skip that factor per sample. The coefficients give a constant
    // input a gain of 1, so changing the cut-off does not change the level of the lowest
    // frequencies.
    const double a0 = 1.0 + alpha;
    _b0 = float((1.0 - cosw) * 0.5 / a0);
    _b1 = float((1.0 - cosw) / a0);
    _b2 = _b0;
    _a1 = float(-2.0 * cosw / a0);
    _a2 = float((1.0 - alpha) / a0);
}

void LowPassFilter::Process(float* stereo, int frames) {
    // Transposed direct form II: two state values per channel, stable under parameter changes.
    for (int c = 0; c < 2; ++c) {
        float z1 = _z1[c], z2 = _z2[c];
        for (int i = 0; i < frames; ++i) {
            const float x = stereo[2 * i + c];
            const float y = _b0 * x + z1;
            z1 = _b1 * x - _a1 * y + z2;
            z2 = _b2 * x - _a2 * y;
            stereo[2 * i + c] = y;
        }
        // Keep denormals out of the feedback path once the input falls silent.
        _z1[c] = std::fabs(z1) < 1e-20f ? 0.0f : z1;
        _z2[c] = std::fabs(z2) < 1e-20f ? 0.0f : z2;
    }
}

// Clears only the history; the coefficients stay.
void LowPassFilter::Reset() {
    _z1[0] = _z1[1] = _z2[0] = _z2[1] = 0.0f;
}

}  // namespace Engine
