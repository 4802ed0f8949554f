#pragma once
// The small signal blocks the voices are made of. Everything is double precision and seeded, so a
// patch rendered twice gives the same samples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

namespace Synth {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// FNV-1a: seeds noise from names, so the same note of the same patch always gets the same noise.
inline uint64_t HashText(std::string_view text, uint64_t seed = 14695981039346656037ull) {
    uint64_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// xorshift64*: white noise in [-1, 1).
class Noise {
public:
    explicit Noise(uint64_t seed) : _state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    double Next() {
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        const uint64_t r = _state * 2685821657736338717ull;
        return double(r >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    uint64_t _state;
};

// One-pole low-pass; High() is the complementary high-pass of the same input.
class OnePole {
public:
    OnePole(double cutoffHz, double rate) { SetCutoff(cutoffHz, rate); }
    void SetCutoff(double cutoffHz, double rate) {
        const double fc = std::min(cutoffHz, rate * 0.49);
        _a = fc <= 0.0 ? 0.0 : 1.0 - std::exp(-kTwoPi * fc / rate);
    }
    double Low(double x) {
        _y += _a * (x - _y);
        return _y;
    }
    double High(double x) { return x - Low(x); }

private:
    double _a = 1.0;
    double _y = 0.0;
};

// Topology-preserving state-variable filter: low, band and high outputs of one input.
class StateVariable {
public:
    struct Out {
        double low, band, high;
    };
    void Set(double cutoffHz, double q, double rate) {
        const double fc = std::clamp(cutoffHz, 10.0, rate * 0.45);
        _g = std::tan(std::numbers::pi * fc / rate);
        _k = 1.0 / std::max(q, 0.05);
    }
    Out Process(double x) {
        const double h = (x - (_k + _g) * _s1 - _s2) / (1.0 + _g * (_k + _g));
        const double b = _g * h + _s1;
        const double l = _g * b + _s2;
        _s1 = _g * h + b;
        _s2 = _g * b + l;
        return {l, b, h};
    }

private:
    double _g = 0.0, _k = 1.0, _s1 = 0.0, _s2 = 0.0;
};

}  // namespace Synth
