#pragma once
// Level conversions shared by the mixer and game code.
#include <cmath>

namespace Engine {

// The mixer treats this level and anything below it as silence.
inline constexpr float kSilenceDb = -80.0f;

// A linear gain as dB, 20·log10(gain); 0 and below (and anything quieter than -80 dB) give -80 dB.
inline float LinearToDb(float gain) {
    if (!(gain > 0.0f)) return kSilenceDb;
    const float db = 20.0f * std::log10(gain);
    return db < kSilenceDb ? kSilenceDb : db;
}

// The inverse: dB as a linear gain; -80 dB and below are exactly 0 so that a fader at the bottom mutes.
inline float DbToLinear(float db) {
    if (db <= kSilenceDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

}  // namespace Engine
