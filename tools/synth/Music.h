#pragma once
// Step-sequenced music: tracks of sixteenth-note steps over a harmony of one root and scale per bar,
// at a tempo timed exactly as the game's clock times it. Planet loops, signatures and the credits
// tune are made this way.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Patch.h"
#include "Source.h"

namespace Synth {

struct HarmonyStep {
    int root = 0;
    std::vector<int> scale;  // semitone offsets within one octave, ascending
};

// A scale degree as the game's conductor turns it into a semitone number: the index wraps
// non-negative while the octave truncates toward zero.
int ScaledNote(const HarmonyStep& step, int degree);

// Seconds of a quarter note at bpm, rounded through single precision as the game's clock does.
double QuarterSeconds(int bpm);
// Frames of a whole number of bars (4/4) at bpm.
size_t BarFrames(int bars, int bpm, int rate);

struct Cell {
    enum class Kind { Rest, Degree, Hit };
    Kind kind = Kind::Rest;
    int degree = 0;
    double gainDb = 0.0;
};

struct Track {
    const Patch* patch = nullptr;
    bool melodic = false;
    double pitch = 60.0;  // drums: the MIDI pitch of every hit; melodic: semitone 0
    int octave = 0;
    double gainDb = 0.0;
    int holdSteps = 0;        // 0: the patch's natural length
    std::vector<int> chord;   // degrees a hit plays on a melodic track
    std::vector<Cell> cells;  // repeated over the piece
};

struct Music {
    int tempo = 100;
    int bars = 4;
    std::vector<HarmonyStep> harmony;
    std::vector<Track> tracks;
};

// A relative path inside the content folder to a file ending in suffix.
std::string ContentPath(const Node& node, const std::string& suffix);

// Reads the harmony of a pattern asset (and the scale assets it names) from the content folder.
std::vector<HarmonyStep> ReadPattern(const std::filesystem::path& contentRoot, const Node& pathNode);

// A track of a music source. instruments maps an instrument name to its patch and base pitch.
struct InstrumentVoice {
    const Patch* patch;
    int basePitch;
};
Track ReadTrack(const Node& node, const std::map<std::string, Patch>& patches,
                const std::map<std::string, InstrumentVoice>& instruments, int bars);

// exactLength: the piece lasts exactly its bars (a loop); otherwise until its last note has rung out.
std::vector<double> RenderMusic(const Music& music, int rate, bool exactLength, uint64_t seed);

}  // namespace Synth
