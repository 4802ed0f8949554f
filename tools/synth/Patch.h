#pragma once
// A patch: one voice's recipe (additive partials, two-operator FM, a plucked string, a noise drum,
// a swept-noise whoosh or a slowly breathing drone) with its envelope. RenderNote turns a patch and
// a pitch into samples.
#include <cstdint>
#include <string>
#include <vector>

#include "Source.h"

namespace Synth {

struct Envelope {
    double attack = 0.002;  // seconds of the linear rise
    double decay = 0.0;     // time constant of the fall to sustain; 0: no fall
    double sustain = 1.0;   // level the decay falls to
    double release = 0.05;  // seconds of the linear fade after the hold
};

struct Partial {
    double ratio = 1.0;  // of the note's frequency
    double amp = 1.0;
    double tau = 0.0;  // decay time constant in seconds; 0: none
    // Drones: a slow swell of the partial's level.
    double lfoRate = 0.0;   // Hz
    double lfoDepth = 0.0;  // 0..1
};

struct Patch {
    enum class Kind { Additive, Fm, Pluck, Drum, Whoosh, Drone };

    std::string name;
    Kind kind = Kind::Additive;
    Envelope env;
    double length = 1.0;      // natural length in seconds: hold + release when a note gives no hold
    double gainDb = 0.0;      // level of the patch against others in a mix
    double decayTrack = 0.0;  // decays shorten by (f / middle C)^-decayTrack: high notes die sooner
    double glideSemitones = 0.0, glideTime = 0.0;
    double vibratoRate = 0.0, vibratoCents = 0.0;
    // A noise tick at the start (mallets, picks).
    double clickAmp = 0.0, clickDecay = 0.004, clickLowpass = 6000.0;

    std::vector<Partial> partials;  // additive, drone
    double detuneCents = 0.0;       // additive: two extra copies this far either side

    double carrierRatio = 1.0, modRatio = 1.0, index = 0.0, indexDecay = 0.0, indexSustain = 0.0;  // fm
    double mod2Ratio = 0.0, mod2Index = 0.0, mod2Decay = 0.0;

    double brightness = 0.5, t60 = 1.5;  // pluck

    // Drum: a falling tone and a burst of filtered noise.
    double toneAmp = 0.0, toneFrom = 100.0, toneTo = 50.0, toneSweep = 0.05, toneDecay = 0.2;
    bool pitched = false;  // tone frequencies follow the note (middle C plays them as written)
    double noiseAmp = 0.0, noiseDecay = 0.05, noiseHighpass = 20.0, noiseLowpass = 20000.0;
    int noiseBursts = 1;
    double noiseSpacing = 0.0;

    double sweepFrom = 400.0, sweepTo = 4000.0, sweepQ = 2.0;  // whoosh: band-pass noise gliding between
};

// Reads one patch of a patches file.
Patch ReadPatch(const std::string& name, const Node& node);

// Samples of one note at rate. holdSeconds < 0 takes the patch's natural length. loopSeconds > 0
// (drones) rounds frequencies and swells to whole cycles of that length, so the note loops seamlessly.
std::vector<double> RenderNote(const Patch& patch, double midiPitch, double holdSeconds, uint64_t seed, int rate,
                               double loopSeconds = 0.0);

}  // namespace Synth
