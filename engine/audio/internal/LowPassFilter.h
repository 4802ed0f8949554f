#pragma once
// A second-order low-pass for stereo, the filter a mixer group can carry. It is a
// state-variable filter (trapezoidal integrators), whose state stays bounded while its coefficients
// move; every change of setting glides over kGlideSeconds, so a jump from wide open to 10 Hz neither
// clicks nor rings. Process never allocates.

namespace Engine {

class LowPassFilter {
public:
    static constexpr float kGlideSeconds = 0.01f;

    // Takes these settings at once, with no glide: for a filter that has not run yet. cutoffHz is
    // clamped to 10 Hz .. 0.49 of the sample rate; resonance is the filter's Q (at least 0.1).
    void Configure(float sampleRateHz, float cutoffHz, float resonance);
    // Glides to these settings from the next Process on. Non-finite values are ignored (the mixer
    // refuses them before they get here; this keeps the filter sound even so).
    void SetTarget(float cutoffHz, float resonance);
    // Filters frames of planar stereo (left and right apart) in place. Audio thread (or the main thread offline). A
    // state that went non-finite (from non-finite input) is cleared at the end of the call.
    void Process(float* left, float* right, int frames);
    void Reset();

    // The cut-off in Hz the filter is at now (mid-glide, where the glide has got to).
    float cutoffHz() const;

private:
    void Coefficients(double g, double k);

    float _sampleRateHz = 48000.0f;
    float _cutoffHz = 22000.0f, _resonance = 1.0f;  // the target, clamped
    double _g = 0.0, _k = 1.0;                        // now
    double _gRatio = 1.0, _kStep = 0.0;               // per frame while gliding
    int _glideRemaining = 0;
    float _a1 = 1.0f, _a2 = 0.0f, _a3 = 0.0f;
    float _ic1[2] = {0.0f, 0.0f};
    float _ic2[2] = {0.0f, 0.0f};
};

}  // namespace Engine
