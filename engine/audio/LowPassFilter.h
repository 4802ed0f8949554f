#pragma once
// A second-order low-pass (biquad) for interleaved stereo, the filter a mixer group can carry.
// Coefficients are recomputed only when the cut-off or resonance changes; Process never allocates.

namespace Engine {

class LowPassFilter {
public:
    // cutoffHz is clamped to 10 Hz .. 0.49 of the sample rate; resonance is the filter's Q (1 by default).
    void Configure(float sampleRateHz, float cutoffHz, float resonance);
    // Filters frames of interleaved stereo in place. Audio thread (or the headless main thread).
    void Process(float* stereo, int frames);
    void Reset();

    float cutoffHz() const { return _cutoffHz; }

private:
    float _sampleRateHz = 0.0f;
    float _cutoffHz = -1.0f;
    float _resonance = -1.0f;
    float _b0 = 1.0f, _b1 = 0.0f, _b2 = 0.0f, _a1 = 0.0f, _a2 = 0.0f;
    float _z1[2] = {0.0f, 0.0f};
    float _z2[2] = {0.0f, 0.0f};
};

}  // namespace Engine
