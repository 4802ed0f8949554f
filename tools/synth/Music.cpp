/*
 * Turns a pattern asset and strings of step characters into one buffer of samples. ReadPattern
 * yields a root and scale per bar, ReadTrack a voice with its cells; both report bad input through
 * Node::Fail, so RenderMusic takes its data as checked. RenderMusic walks each track step by step,
 * gets pitches from ScaledNote and mixes each note in at its onset. Tracks only point at their
 * patches, which must outlive them.
 */
#include "Music.h"

#include <cmath>
#include <map>
#include <tuple>

#include "Dsp.h"
#include "Mix.h"

namespace Synth {

// With the scale 0 2 4 5 7 9 11 and root 0, degree 8 gives index 1 and octave 1, so 14. Degree -1
// gives index 6 but octave 0, so 11 rather than -1.
int ScaledNote(const HarmonyStep& step, int degree) {
    const int n = int(step.scale.size());
    if (n == 0) return 0;
    const int index = ((degree % n) + n) % n;
    const int octave = degree / n;
    return step.scale[size_t(index)] + octave * 12 + step.root;
}

// bpm is a divisor and must be positive. At 100 the result is the float nearest 0.6, widened
// unchanged.
double QuarterSeconds(int bpm) {
    const float quarter = (60000.0f / float(bpm)) / 1000.0f;
    return double(quarter);
}

// Rounded once over the whole length, so bars do not add up rounding errors: 4 bars at 100 bpm and
// 48000 Hz are 460800 frames.
size_t BarFrames(int bars, int bpm, int rate) { return size_t(std::llround(double(bars) * 4.0 * QuarterSeconds(bpm) * rate)); }

std::string ContentPath(const Node& node, const std::string& suffix) {
    const std::string& path = node.Text();
    // The path must be longer than the suffix, so path.front() below is never reached with an
    // empty one.
    const bool ends = path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (!ends || path.front() == '/' || path.find("..") != std::string::npos || path.find('\\') != std::string::npos)
        node.Fail("\"" + path + "\" is not a content path of a " + suffix + " file");
    return path;
}

std::vector<HarmonyStep> ReadPattern(const std::filesystem::path& contentRoot, const Node& pathNode) {
    const std::string path = ContentPath(pathNode, ".asset.json");
    if (!std::filesystem::is_regular_file(contentRoot / path)) pathNode.Fail("no pattern asset \"" + path + "\" in the content folder");
    Document pattern(contentRoot / path, pathNode.file() + " -> " + path);
    const Node root = pattern.Root();
    if (root["type"].Text() != "Zephyn.AudioSystem.PatternObject") root["type"].Fail("expected a Zephyn.AudioSystem.PatternObject");
    std::vector<HarmonyStep> steps;
    for (const Node& s : root["patternSteps"].Elements()) {
        HarmonyStep step;
        step.root = s["rootNote"].Int(-24, 24);
        const Node scaleNode = s["scale"];
        const std::string scalePath = ContentPath(scaleNode, ".asset.json");
        if (!std::filesystem::is_regular_file(contentRoot / scalePath)) scaleNode.Fail("no scale asset \"" + scalePath + "\" in the content folder");
        Document scale(contentRoot / scalePath, pathNode.file() + " -> " + scalePath);
        const Node sroot = scale.Root();
        if (sroot["type"].Text() != "Zephyn.AudioSystem.ScaleObject") sroot["type"].Fail("expected a Zephyn.AudioSystem.ScaleObject");
        const Node notes = sroot["notes"];
        for (const Node& note : notes.Elements()) {
            const int v = note.Int(0, 11);
            // Strictly rising also rules out duplicates: 0 4 4 fails at the second 4.
            if (!step.scale.empty() && v <= step.scale.back()) note.Fail("scale notes must rise within one octave");
            step.scale.push_back(v);
        }
        if (step.scale.empty()) notes.Fail("a scale needs notes");
        steps.push_back(std::move(step));
    }
    // RenderMusic takes the bar number modulo the harmony's size, which must not be zero.
    if (steps.empty()) root["patternSteps"].Fail("a pattern needs at least one step");
    return steps;
}

namespace {
std::vector<Cell> ReadCells(const Node& node, bool melodic, int bars) {
    std::vector<Cell> cells;
    for (char c : node.Text()) {
        if (c == ' ' || c == '|') continue;
        Cell cell;
        if (c == '.') {
            cell.kind = Cell::Kind::Rest;
        } else if (c == 'x' || c == 'X' || c == 'o') {
            cell.kind = Cell::Kind::Hit;
            // Relative to the track, whose gain RenderMusic adds: an 'o' on a track at -6 dB plays
            // at -15 dB.
            cell.gainDb = c == 'X' ? 4.0 : c == 'o' ? -9.0 : 0.0;
        } else if (melodic && c >= '0' && c <= '9') {
            cell.kind = Cell::Kind::Degree;
            cell.degree = c - '0';
        } else {
            node.Fail(std::string("unknown step '") + c + (melodic ? "' (. x X o 0-9)" : "' (. x X o)"));
        }
        cells.push_back(cell);
    }
    const int steps = int(cells.size());
    // The order of the tests matters: 0 or 8 steps are refused before steps / 16 could become a
    // zero divisor. For 4 bars, 32 steps pass as a phrase played twice, while 48 fail because 4 %
    // 3 is 1.
    if (steps == 0 || steps % 16 != 0 || bars % (steps / 16) != 0)
        node.Fail("needs 16 steps a bar, for a number of bars that divides " + std::to_string(bars) + " (has " + std::to_string(steps) + ")");
    return cells;
}
}  // namespace

// The voice is settled first, because both the chord check and the characters ReadCells accepts
// depend on t.melodic.
Track ReadTrack(const Node& n, const std::map<std::string, Patch>& patches, const std::map<std::string, InstrumentVoice>& instruments,
                int bars) {
    n.OnlyKeys({"patch", "instrument", "pitch", "base", "octave", "gain", "hold", "chord", "steps"});
    Track t;
    if (auto inst = n.Optional("instrument")) {
        if (n.Has("patch") || n.Has("pitch") || n.Has("base")) n.Fail("an instrument track takes its patch and pitch from the instrument");
        auto it = instruments.find(inst->Text());
        if (it == instruments.end()) inst->Fail("no instrument \"" + inst->Text() + "\"");
        t.patch = it->second.patch;
        t.melodic = true;
        t.pitch = it->second.basePitch;
    } else {
        const Node p = n["patch"];
        auto it = patches.find(p.Text());
        if (it == patches.end()) p.Fail("no patch \"" + p.Text() + "\"");
        t.patch = &it->second;
        // Equal answers mean that both keys are present or both missing; exactly one is wanted.
        if (n.Has("pitch") == n.Has("base")) n.Fail("a track has a \"pitch\" (hits) or a \"base\" (scale degrees)");
        t.melodic = n.Has("base");
        t.pitch = t.melodic ? n["base"].Int(0, 127) : n["pitch"].Number(0.0, 127.0);
    }
    t.octave = n.IntOr("octave", 0, -4, 4);
    t.gainDb = n.NumberOr("gain", 0.0, -60.0, 12.0);
    t.holdSteps = n.IntOr("hold", 0, 0, 256);
    if (auto c = n.Optional("chord")) {
        if (!t.melodic) c->Fail("only a track of scale degrees plays chords");
        for (const Node& d : c->Elements()) t.chord.push_back(d.Int(-14, 21));
    }
    // A missing or empty chord becomes degree 0, so a hit on a melodic track still sounds one note
    // of the bar's harmony.
    if (t.chord.empty()) t.chord = {0};
    t.cells = ReadCells(n["steps"], t.melodic, bars);
    return t;
}

std::vector<double> RenderMusic(const Music& m, int rate, bool exactLength, uint64_t seed) {
    const double stepSeconds = QuarterSeconds(m.tempo) / 4.0;
    const int totalSteps = m.bars * 16;
    std::vector<double> out(exactLength ? BarFrames(m.bars, m.tempo, rate) : 0, 0.0);
    // A loop repeats the same few notes: three takes of each alternate, rendered once.
    std::map<std::tuple<const Patch*, double, int, int>, std::vector<double>> takes;

    for (size_t ti = 0; ti < m.tracks.size(); ++ti) {
        const Track& t = m.tracks[ti];
        const double hold = t.holdSteps > 0 ? t.holdSteps * stepSeconds : -1.0;
        for (int s = 0; s < totalSteps; ++s) {
            // Cells and harmony wrap independently, the harmony moving on every 16 steps: with 32
            // cells and 4 harmony steps, step 35 plays cell 3 over harmony index 2.
            const Cell& cell = t.cells[size_t(s) % t.cells.size()];
            if (cell.kind == Cell::Kind::Rest) continue;
            const HarmonyStep& harmony = m.harmony[size_t(s / 16) % m.harmony.size()];
            std::vector<double> pitches;
            if (!t.melodic)
                pitches.push_back(t.pitch);
            else if (cell.kind == Cell::Kind::Degree)
                pitches.push_back(t.pitch + ScaledNote(harmony, cell.degree) + 12 * t.octave);
            else
                for (int d : t.chord) pitches.push_back(t.pitch + ScaledNote(harmony, d) + 12 * t.octave);

            // Computed from the step number rather than summed, so rounding does not drift: at 100
            // bpm and 48000 Hz, step 5 starts at frame 36000.
            const size_t onset = size_t(std::llround(double(s) * stepSeconds * rate));
            const double gain = DbToGain(t.gainDb + cell.gainDb);
            for (double pitch : pitches) {
                // The take follows the step number, not a count of notes: hits on steps 0, 4, 8
                // and 12 use takes 0, 1, 2 and 0.
                const int take = s % 3;
                auto key = std::make_tuple(t.patch, pitch, t.holdSteps, take);
                auto it = takes.find(key);
                if (it == takes.end()) {
                    // Built from the patch's name rather than the address in the key, so the seed
                    // is the same from run to run. The hold is left out: one pitch held for two
                    // lengths is rendered twice from the same seed.
                    const uint64_t noteSeed = HashText(t.patch->name + "/" + std::to_string(pitch) + "/" + std::to_string(take), seed);
                    it = takes.emplace(key, RenderNote(*t.patch, pitch, hold, noteSeed, rate)).first;
                }
                // AddAt drops what lies past the buffer, so an open-ended piece must grow before
                // the note is added.
                if (!exactLength && out.size() < onset + it->second.size()) out.resize(onset + it->second.size(), 0.0);
                AddAt(out, it->second, onset, gain);
            }
        }
    }
    // Notes still ringing at a loop's end are cut there; the next pass of the loop starts anew.
    if (exactLength) FadeOut(out, size_t(rate / 200));
    return out;
}

}  // namespace Synth
