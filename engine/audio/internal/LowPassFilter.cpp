/*
 * Low-passes planar stereo in place with two integrator states per channel, which carry over from
 * one Process call to the next. Configure sets the cut-off and damping at once and has to come
 * before SetTarget, whose glide ratio divides by the current _g. SetTarget only stores the target
 * and the per-frame steps; Process walks them and recomputes the coefficients. Reset empties the
 * integrators and leaves settings and glide alone.
 */
#include "engine/audio/internal/LowPassFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {
double Warp(double cutoffHz, double sampleRateHz) { return std::tan(std::numbers::pi * cutoffHz / sampleRateHz); }
}  // namespace

// Works in double and narrows only the results, so a small g keeps its precision in g * g * a1.
void LowPassFilter::Coefficients(double g, double k) {
    const double a1 = 1.0 / (1.0 + g * (g + k));
    _a1 = float(a1);
    _a2 = float(g * a1);
    _a3 = float(g * g * a1);
}

void LowPassFilter::Configure(float sampleRateHz, float cutoffHz, float resonance) {
    _sampleRateHz = sampleRateHz;
    // tan grows without bound towards half the sample rate, so the cut-off stops at 0.49 of it:
    // 23520 Hz at 48000.
    _cutoffHz = std::clamp(std::isfinite(cutoffHz) ? cutoffHz : 22000.0f, 10.0f, 0.49f * sampleRateHz);
    _resonance = std::max(std::isfinite(resonance) ? resonance : 1.0f, 0.1f);
    _glideRemaining = 0;
    _g = Warp(_cutoffHz, _sampleRateHz);
    _k = 1.0 / _resonance;
    Coefficients(_g, _k);
}

void LowPassFilter::SetTarget(float cutoffHz, float resonance) {
    if (!std::isfinite(cutoffHz) || !std::isfinite(resonance)) return;
    cutoffHz = std::clamp(cutoffHz, 10.0f, 0.49f * _sampleRateHz);
    resonance = std::max(resonance, 0.1f);
    // Compares with the target, not the current value, so repeating a setting mid-glide does not
    // restart the glide.
    if (cutoffHz == _cutoffHz && resonance == _resonance) return;
    _cutoffHz = cutoffHz;
    _resonance = resonance;
    // At 48000 Hz this is 480 frames; at least one keeps the divisions below defined.
    const int frames = std::max(1, int(std::lround(kGlideSeconds * _sampleRateHz)));
    // The warped cut-off glides geometrically (evenly in pitch), the damping linearly.
    _gRatio = std::pow(Warp(cutoffHz, _sampleRateHz) / _g, 1.0 / frames);
    _kStep = (1.0 / resonance - _k) / frames;
    _glideRemaining = frames;
}

// Undoes Warp on the current _g.
float LowPassFilter::cutoffHz() const { return float(std::atan(_g) * _sampleRateHz / std::numbers::pi); }

void LowPassFilter::Process(float* left, float* right, int frames) {
    float l1 = _ic1[0], l2 = _ic2[0], r1 = _ic1[1], r2 = _ic2[1];
    int i = 0;
    while (i < frames) {
        // While gliding the coefficients move every frame; afterwards they hold for the rest.
        const int run = _glideRemaining > 0 ? 1 : frames - i;
        if (_glideRemaining > 0) {
            _g *= _gRatio;
            _k += _kStep;
            // The last step lands on the exact target, dropping the rounding error gathered over
            // the glide.
            if (--_glideRemaining == 0) {
                _g = Warp(_cutoffHz, _sampleRateHz);
                _k = 1.0 / _resonance;
            }
            Coefficients(_g, _k);
        }
        const float a1 = _a1, a2 = _a2, a3 = _a3;
        for (const int end = i + run; i < end; ++i) {
            const float lv3 = left[i] - l2;
            const float lv1 = a1 * l1 + a2 * lv3;
            const float lv2 = l2 + a2 * l1 + a3 * lv3;
            l1 = 2.0f * lv1 - l1;
            l2 = 2.0f * lv2 - l2;
            left[i] = lv2;
            const float rv3 = right[i] - r2;
            const float rv1 = a1 * r1 + a2 * rv3;
            const float rv2 = r2 + a2 * r1 + a3 * rv3;
            r1 = 2.0f * rv1 - r1;
            r2 = 2.0f * rv2 - r2;
            right[i] = rv2;
        }
    }
    // Keep denormals out of the feedback path once the input falls silent, and never let a
    // non-finite value live on in the state.
    auto clean = [](float v) { return std::isfinite(v) && std::fabs(v) >= 1e-20f ? v : 0.0f; };
    _ic1[0] = clean(l1);
    _ic2[0] = clean(l2);
    _ic1[1] = clean(r1);
    _ic2[1] = clean(r2);
}

void LowPassFilter::Reset() {
    _ic1[0] = _ic1[1] = _ic2[0] = _ic2[1] = 0.0f;
}

}  // namespace Engine
