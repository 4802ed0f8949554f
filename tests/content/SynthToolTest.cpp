// The audio synthesiser as the build runs it: the same sources give the same bytes, bad sources are
// refused with one line naming the file and the field, and files it no longer makes are removed.
#include <functional>
#include <set>
#include <vector>

#include "SynthFixture.h"

using namespace SynthTest;
using nlohmann::json;

namespace {

// Gives the manifest's lines in file order, without blank ones. The order is kept, so comparing
// two results as vectors also catches two runs that list the same files in a different order.
std::vector<std::string> ManifestOf(const fs::path& contentOut) {
    std::vector<std::string> files;
    std::istringstream lines(ReadFile(contentOut / "audio/synth-manifest.txt"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) files.push_back(line);
    return files;
}

}  // namespace

TEST(SynthTool, TheSamePackComesOutByteForByteWhateverTheThreadCount) {
    TempFolder tmp;
    // The real pack's sources are used here instead of MinimalSources, so the check covers the
    // amount of work the build itself gives the tool.
    const fs::path source = fs::path(ZEPHYN_SOURCE_DIR) / "content";
    // The runs differ in their last argument, 4 against 2, and write to separate folders, so the
    // second cannot pick up files of the first. A failed run ends the test here, since there would
    // be no output worth comparing.
    ASSERT_EQ(RunSynth(source, tmp.path() / "a", 4).exitCode, 0);
    ASSERT_EQ(RunSynth(source, tmp.path() / "b", 2).exitCode, 0);

    const std::vector<std::string> files = ManifestOf(tmp.path() / "a");
    // Without this floor, two empty manifests would be equal and the loop below would pass without
    // looking at a single file.
    ASSERT_GT(files.size(), 100u);
    EXPECT_EQ(ManifestOf(tmp.path() / "b"), files);
    // The build tree holds what the build's own run wrote; it must be this same pack.
    EXPECT_EQ(ManifestOf(ZEPHYN_CONTENT_DIR), files);
    // Counts the files that differ, so that a broadly broken pack does not flood the log: the
    // sixth one is still reported, then the loop ends.
    int differing = 0;
    for (const std::string& f : files) {
        const std::string a = ReadFile(tmp.path() / "a" / f);
        // Two empty files compare as equal, so emptiness needs a check of its own.
        EXPECT_FALSE(a.empty()) << f;
        // Run a is held against both run b and the build's pack. The message is the same for
        // either mismatch, so it does not tell which of the two was off.
        if (a != ReadFile(tmp.path() / "b" / f) || a != ReadFile(fs::path(ZEPHYN_CONTENT_DIR) / f)) {
            ADD_FAILURE() << f << " differs between runs";
            if (++differing > 5) break;
        }
    }
}

TEST(SynthTool, BadSourcesAreRefusedWithTheFileAndFieldAndNothingIsWritten) {
    // One way to spoil the sources. breakIt edits them in place, and message is a part of the
    // expected error, so it may leave out the file name or the end of the line.
    struct Case {
        const char* what;
        std::function<void(Sources&)> breakIt;
        std::string message;
    };
    // The return type is spelled out as a reference because a lambda would otherwise return a
    // copy, and the edits in the cases would never reach the sources.
    auto planet = [](Sources& s) -> json& { return s["audio/sources/music.json"]["planets"][0]; };
    // The semitone messages show how a degree is placed: root plus the degree's place in the
    // scale, with 0 to 11 as the range of 12 samples. Degree 5 over root 0 gives 12, one too far.
    // Degrees 0 and 9 are reported at degree 5, so the values between the two ends count as well.
    // Degree 3 sits 7 semitones up: it fits over root 0, but over the added root 5 it gives 5 + 7
    // = 12.
    const std::vector<Case> cases = {
        {"puzzle degrees beyond the instrument's samples", [&](Sources& s) { planet(s)["degrees"] = {0, 9}; },
         "content/audio/sources/music.json: /planets/0/degrees: degree 5 over root 0 is semitone 12, outside the 12 samples of Tone"},
        {"jam keys beyond the samples", [&](Sources& s) { planet(s)["jam"]["notes"] = {0, 1, 2, 3, 4, 5}; },
         "/planets/0/jam/notes: degree 5 over root 0 is semitone 12, outside the 12 samples of Tone"},
        {"degrees that fit one bar's root but not the next one's",
         [&](Sources& s) { s["audio/patterns/Mini.asset.json"]["patternSteps"].push_back({{"rootNote", 5}, {"scale", "audio/scales/Pent.asset.json"}}); },
         "/planets/0/degrees: degree 3 over root 5 is semitone 12"},
        {"too few keys for the gamepad", [&](Sources& s) { planet(s)["jam"]["notes"] = {0, 1, 2}; },
         "/planets/0/jam/notes: needs 4 to 8 entries for the gamepad layout"},
        {"a percussion kit the gamepad cannot play",
         [&](Sources& s) {
             // Dropping the pad at index 1 takes the kit out of the 2 to 8 range. The jam must
             // then be pointed at this kit for the error to appear under the jam's own path.
             s["audio/sources/instruments.json"]["kits"]["Kit"]["pads"].erase(1);
             planet(s)["jam"] = {{"name", "MiniDrums"}, {"kind", "percussion"}, {"kit", "Kit"}};
         },
         "/planets/0/jam/kit: a jam kit needs 2 to 8 pads"},
        {"an effect on a parameter the mixer lacks",
         [&](Sources& s) {
             // The rest of this jam has the right shape, with one rest value and four presets of
             // one value, so the parameter's name is what gets refused.
             planet(s)["jam"] = json::parse(R"({"name": "MiniFx", "kind": "effect", "parameters": ["Wobble"], "rest": [0],
                                                "presets": [[1], [2], [3], [4]]})");
         },
         "/planets/0/jam/parameters/0: the mixer exposes no parameter \"Wobble\""},
        {"an effect without a preset per pad",
         [&](Sources& s) {
             planet(s)["jam"] = json::parse(R"({"name": "MiniFx", "kind": "effect", "parameters": ["LPF Freq"], "rest": [22000],
                                                "presets": [[500], [1000], [2000]]})");
         },
         "/planets/0/jam/presets: an effect has 4 presets, one per pad"},
        {"a cut-off outside what the filter takes",
         [&](Sources& s) {
             // The path in the message counts from zero, first the preset and then the parameter:
             // 30000 is in the third preset, hence presets/2/0.
             planet(s)["jam"] = json::parse(R"({"name": "MiniFx", "kind": "effect", "parameters": ["LPF Freq"], "rest": [22000],
                                                "presets": [[500], [1000], [30000], [4000]]})");
         },
         "/planets/0/jam/presets/2/0: must be a number from 10 to 22000"},
        {"a jam loop shorter than a bar", [&](Sources& s) { planet(s)["jam"]["loopLength"] = 0; },
         "/planets/0/jam/loopLength: must be a whole number from 1 to 8"},
        {"a jam volume range the wrong way round", [&](Sources& s) { planet(s)["jam"]["volumeRange"] = {0.9, 0.6}; },
         "/planets/0/jam/volumeRange: the lowest volume is above the highest"},
        {"an unknown patch", [&](Sources& s) { planet(s)["loops"]["introBeat"]["tracks"][0]["patch"] = "Nope"; },
         "/planets/0/loops/introBeat/tracks/0/patch: no patch \"Nope\""},
        {"a bad step", [&](Sources& s) { planet(s)["loops"]["introBeat"]["tracks"][0]["steps"] = "x..q............"; },
         "/planets/0/loops/introBeat/tracks/0/steps: unknown step 'q'"},
        {"steps that are no whole bar", [&](Sources& s) { planet(s)["loops"]["introBeat"]["tracks"][0]["steps"] = "x...x..."; },
         "/planets/0/loops/introBeat/tracks/0/steps: needs 16 steps a bar"},
        {"a tempo out of range", [&](Sources& s) { planet(s)["tempo"] = 0; },
         "/planets/0/tempo: must be a whole number from 40 to 240"},
        {"a missing pattern", [&](Sources& s) { planet(s)["pattern"] = "audio/patterns/Gone.asset.json"; },
         "/planets/0/pattern: no pattern asset \"audio/patterns/Gone.asset.json\""},
        {"a misspelt key", [&](Sources& s) { s["audio/sources/patches.json"]["patches"]["Tone"]["lenght"] = 1; },
         "content/audio/sources/patches.json: /patches/Tone/lenght: unknown key \"lenght\""},
        {"a cue on a snapshot the mixer lacks", [&](Sources& s) { s["audio/sources/sounds.json"]["cues"]["Mix"]["snapshot"] = "Loud"; },
         "content/audio/sources/sounds.json: /cues/Mix/snapshot: the mixer has no snapshot \"Loud\""},
        {"a cue on a missing sound", [&](Sources& s) { s["audio/sources/sounds.json"]["cues"]["Beep"]["oneShot"] = "Boop"; },
         "/cues/Beep/oneShot: no sound \"Boop\""},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        // Built afresh for each case, so the damage of one case does not carry over into the next.
        Sources sources = MinimalSources();
        c.breakIt(sources);
        const RunResult r = RunSynth(WriteSources(tmp.path(), sources), tmp.path() / "out");
        EXPECT_EQ(r.exitCode, 1);
        // A search for a part of the text, because most cases leave out the file name that stands
        // before the field.
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        // Counting line ends proves that one mistake gives one line, with no follow-up errors
        // after it.
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << "one line: " << r.errors;
        // Even the folder must be absent, so the sources have to be checked before the output
        // folder is made.
        EXPECT_FALSE(fs::exists(tmp.path() / "out")) << "nothing is written from a refused pack";
    }
}

TEST(SynthTool, ARerunRemovesWhatItNoLongerMakesAndNothingElse) {
    TempFolder tmp;
    Sources sources = MinimalSources();
    const fs::path content = WriteSources(tmp.path(), sources);
    const fs::path out = tmp.path() / "out";
    ASSERT_EQ(RunSynth(content, out).exitCode, 0);
    ASSERT_TRUE(fs::exists(out / "audio/samples/sounds/Beep.wav"));
    ASSERT_TRUE(fs::exists(out / "audio/cues/Beep.asset.json"));
    // Added between the two runs, in the tool's own output tree, so the second run meets a file
    // that the first did not make.
    WriteFile(out / "audio/Handmade.asset.json", "{}");

    // The sound and its cue have to go together: a cue that names a missing sound is refused, and
    // the rerun would then stop with exit code 1.
    sources["audio/sources/sounds.json"]["sounds"].erase("Beep");
    sources["audio/sources/sounds.json"]["cues"].erase("Beep");
    // Writes into the same folder as before, so content still points at the sources, now without
    // Beep.
    WriteSources(tmp.path(), sources);
    ASSERT_EQ(RunSynth(content, out).exitCode, 0);
    // One sound left three files behind, the sample, the sound asset and the cue, and the rerun
    // has to clear them from three folders.
    EXPECT_FALSE(fs::exists(out / "audio/samples/sounds/Beep.wav"));
    EXPECT_FALSE(fs::exists(out / "audio/sounds/Beep.asset.json"));
    EXPECT_FALSE(fs::exists(out / "audio/cues/Beep.asset.json"));
    // Mix is still in the sources, so its cue must survive beside the removed one in the same
    // folder.
    EXPECT_TRUE(fs::exists(out / "audio/cues/Mix.asset.json"));
    EXPECT_TRUE(fs::exists(out / "audio/Handmade.asset.json")) << "files the tool did not write are left alone";
}
