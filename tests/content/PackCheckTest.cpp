// The content checker as the build runs it: a small pack that passes every rule, and that pack
// broken in one place per rule, each refused with one line naming the file and the field, and the
// build's stamp left unwritten. Then the real pack, which passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SynthFixture.h"

namespace {

namespace fs = std::filesystem;
using SynthTest::ReadFile;
using SynthTest::TempFolder;
using SynthTest::WriteFile;

const fs::path kFixture = fs::path(ZEPHYN_SOURCE_DIR) / "tests" / "content" / "fixtures" / "check";

struct CheckRun {
    int exitCode = -1;
    std::string errors;
    bool stamped = false;
};

CheckRun RunCheck(const fs::path& source, const fs::path& pack, const fs::path& scratch) {
    const fs::path err = scratch / "check.stderr", stamp = scratch / "check.stamp";
    fs::remove(stamp);
    const std::string command = std::string("\"") + ZEPHYN_CHECK_TOOL + "\" --source \"" + source.string() + "\" --pack \"" +
                                pack.string() + "\" --stamp \"" + stamp.string() + "\" >/dev/null 2>\"" + err.string() + "\"";
    const int status = std::system(command.c_str());
    CheckRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errors = ReadFile(err);
    r.stamped = fs::exists(stamp);
    return r;
}

// The fixture copied into a scratch folder, with one edit: the first find in file becomes replace,
// or, with find empty, file is written with replace as its text.
struct Edit {
    const char* name;
    const char* file;
    std::string find;
    std::string replace;
    const char* expected;
    // Problems the edit makes: a partner that is not there also leaves its own side unanswered.
    int problems = 1;
};

void PrintTo(const Edit& e, std::ostream* os) { *os << e.name; }

class PackCheck : public ::testing::TestWithParam<Edit> {
protected:
    void SetUp() override { fs::copy(kFixture, temp.path() / "pack-check", fs::copy_options::recursive); }
    fs::path Root() const { return temp.path() / "pack-check"; }
    CheckRun Run() { return RunCheck(Root() / "content", Root() / "pack", temp.path()); }
    TempFolder temp;
};

TEST_F(PackCheck, TheFixturePassesAndTheStampIsWritten) {
    const CheckRun r = Run();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_TRUE(r.stamped);
}

TEST_P(PackCheck, RefusesTheBrokenPackWithOneLineNamingTheFileAndTheField) {
    const Edit& e = GetParam();
    const fs::path file = Root() / e.file;
    if (e.find.empty()) {
        WriteFile(file, e.replace);
    } else {
        std::string text = ReadFile(file);
        const size_t at = text.find(e.find);
        ASSERT_NE(at, std::string::npos) << e.find << " is in " << e.file;
        text.replace(at, e.find.size(), e.replace);
        WriteFile(file, text);
    }
    const CheckRun r = Run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.stamped);
    EXPECT_NE(r.errors.find(e.expected), std::string::npos) << r.errors;
    // One line per problem and the closing count, nothing else.
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), e.problems + 1) << r.errors;
}

const std::string kAlpha = "content/puzzles/Sys/Alpha.txt";
const std::string kAlphaShown = "content/puzzles/Sys/Alpha.txt";

INSTANTIATE_TEST_SUITE_P(
    Rules, PackCheck,
    ::testing::Values(
        // Every reference resolves: asset paths, in-file ids, mixer parts, localised entries, the
        // planet's list of puzzles.
        Edit{"AssetPath", "pack/world/Alpha.prefab.json", "\"audio/Alpha.asset.json\"", "\"audio/Gone.asset.json\"",
             "world/Alpha.prefab.json (generated): /objects/0/components/1/patternObject: \"audio/Gone.asset.json\" is not "
             "in the pack"},
        Edit{"InFileId", "pack/world/Alpha.prefab.json", "\"ref\": 2", "\"ref\": 9",
             "/objects/0/components/1/uniqueId: no object with id 9 in this file"},
        Edit{"MixerPart", "pack/world/Alpha.prefab.json", "#Puzzle 1", "#Puzzle 7",
             "/objects/0/components/1/group: the mixer audio/Mix.mixer.json has no group or snapshot \"Puzzle 7\""},
        Edit{"LocalisedEntry", "pack/world/Alpha.asset.json", "\"entry\": \"Title\"", "\"entry\": \"Tilte\"",
             "world/Alpha.asset.json (generated): /planetDescription: the table UI has no entry \"Tilte\""},
        Edit{"PlanetPuzzleList", "pack/world/Alpha.asset.json", "Alpha_Puzzle3\"", "Alpha_Puzzle9\"",
             "/planetPuzzles/3: \"PlanetAlpha_11111111-2222-4333-8444-555555555555-Alpha_Puzzle9\" is no puzzle of "
             "content/puzzles/Sys/Alpha.txt"},
        // Ids have their form and are unique; so are the planets' short ids.
        Edit{"IdForm", "pack/world/System.asset.json", "eeeeeeeeeeee", "EEEEEEEEEEEE",
             "world/System.asset.json (generated): /systemID: \"01SunSystemSys_aaaaaaaa-bbbb-4ccc-8ddd-EEEEEEEEEEEE\" is "
             "not a name, \"_\" and a lower-case UUID"},
        Edit{"ShortId", "pack/world/Beta.asset.json", "",
             R"({"type": "Zephyn.PlanetDataObject", "planetID": "PlanetAlpha_11111111-9999-4333-8444-555555555555"})",
             "world/Beta.asset.json (generated): /planetID: the short id of planet "
             "\"PlanetAlpha_11111111-9999-4333-8444-555555555555\", \"Alpha_11111111\" is also used at "
             "world/Alpha.asset.json (generated): /planetID"},
        Edit{"UniqueId", "pack/world/Beta.prefab.json", "",
             R"({"objects": [{"id": 1, "components": [{"type": "UniqueId", "id": 2, "uniqueId":
                 "PlanetAlpha_11111111-2222-4333-8444-555555555555"}]}]})",
             "world/Beta.prefab.json (generated): /objects/0/components/0/uniqueId: the id "
             "\"PlanetAlpha_11111111-2222-4333-8444-555555555555\" is also used at world/Alpha.prefab.json"},
        // Teleports come in pairs.
        Edit{"TeleportPair", kAlpha.c_str(), "S.T.", "STT.",
             "content/puzzles/Sys/Alpha.txt:9: puzzle Alpha_Puzzle0: map: 3 teleport cells 'T'; a grid holds none or one "
             "pair"},
        // Connection partners are mutual, on the grid, and leave it with a valid exit direction.
        Edit{"ConnectionMutual", kAlpha.c_str(), "connect b Alpha_Puzzle1 b exit right", "connect b Alpha_Puzzle1 a exit right",
             "content/puzzles/Sys/Alpha.txt:33: puzzle Alpha_Puzzle2: connect b: not mutual: Alpha_Puzzle1's 'a' leads to "
             "Alpha_Puzzle2 'a'", 2},
        Edit{"ConnectionPartner", kAlpha.c_str(), "connect a Alpha_Puzzle2 a exit left", "connect a Alpha_Puzzle7 a exit left",
             "content/puzzles/Sys/Alpha.txt:22: puzzle Alpha_Puzzle1: connect a: the partner puzzle Alpha_Puzzle7 is not a "
             "puzzle of Alpha", 2},
        Edit{"ConnectionExit", kAlpha.c_str(), "connect a Alpha_Puzzle2 a exit left", "connect a Alpha_Puzzle2 a exit up",
             "content/puzzles/Sys/Alpha.txt:22: puzzle Alpha_Puzzle1: connect a: exit up leads from (4, 2) into no open "
             "cell of the grid"},
        Edit{"ConnectionEdge", kAlpha.c_str(), "S...a\n.#...", "S..a.\n.#...",
             "content/puzzles/Sys/Alpha.txt:22: puzzle Alpha_Puzzle1: connect a: exit left: the cell behind the connection, "
             "(4, 2), is part of the grid"},
        // Push-block cubes stand on lines of the field.
        Edit{"PushCell", kAlpha.c_str(), "-P-\n", "---P\n",
             "content/puzzles/Sys/Alpha.txt:38: puzzle Alpha_Puzzle3: map: push-block cube at (3, 2) stands off a corner"},
        Edit{"PushFarEdge", kAlpha.c_str(), "SB.\nend", "S-.\nend",
             "content/puzzles/Sys/Alpha.txt:38: puzzle Alpha_Puzzle3: map: push-block cube at (1, 2): its line has no cell "
             "at the far edge, (1, 0), to be pushed out as the next push block"},
        // Ice and bumpy blocks have room to move.
        Edit{"IceRoom", kAlpha.c_str(), "EI..b", "EI#.b",
             "content/puzzles/Sys/Alpha.txt:20: puzzle Alpha_Puzzle1: map: ice block at (1, 0) has no cell beside it to "
             "slide into"},
        Edit{"BumpyRoom", kAlpha.c_str(), "SB.\nend", "SB#\nend",
             "content/puzzles/Sys/Alpha.txt:40: puzzle Alpha_Puzzle3: map: bumpy block at (1, 0) has no line with a cell "
             "to push it from and room beyond"},
        // Toggle cells and a switch come together.
        Edit{"ToggleSwitch", kAlpha.c_str(), "end\nswitch\n", "end\n",
             "content/puzzles/Sys/Alpha.txt:39: puzzle Alpha_Puzzle3: map: toggle cell at (2, 1) but no switch"},
        Edit{"SwitchToggles", kAlpha.c_str(), "..O\nSB.", "...\nSB.",
             "content/puzzles/Sys/Alpha.txt:42: puzzle Alpha_Puzzle3: switch: no toggle cell 'O' or 'C' to flip"},
        // A fragment group comes with its one button.
        Edit{"FragmentButton", kAlpha.c_str(), ".#FK", ".#F.",
             "content/puzzles/Sys/Alpha.txt:11: puzzle Alpha_Puzzle0: map: fragment cell at (2, 1) but no fragment "
             "button 'K'"},
        Edit{"FragmentCells", kAlpha.c_str(), ".#FK", ".#.K",
             "content/puzzles/Sys/Alpha.txt:11: puzzle Alpha_Puzzle0: map: fragment button at (3, 1) but no fragment "
             "cell 'F'"},
        Edit{"FragmentSecondButton", kAlpha.c_str(), "T..E", "T.KE",
             "content/puzzles/Sys/Alpha.txt:12: puzzle Alpha_Puzzle0: map: a second fragment button at (2, 0)"},
        // Beat cells can be entered, and "beat double" has beat cells to speed up.
        Edit{"BeatCellReach", kAlpha.c_str(), "b..Q", "b.#Q",
             "content/puzzles/Sys/Alpha.txt:30: puzzle Alpha_Puzzle2: map: beat cell at (3, 0) has no cell beside it that "
             "the path could come from"},
        Edit{"BeatDoubleCells", kAlpha.c_str(), "end\nswitch", "end\nswitch\nbeat double",
             "content/puzzles/Sys/Alpha.txt:43: puzzle Alpha_Puzzle3: beat: no beat cell 'Q' or 'R' to flip on every quarter"},
        // Every moving obstacle has its line, every line its obstacle, and the route has room.
        Edit{"ObstacleLine", kAlpha.c_str(), "obstacle left\n", "\n",
             "content/puzzles/Sys/Alpha.txt:29: puzzle Alpha_Puzzle2: map: moving obstacle at (1, 1) has no \"obstacle\" line"},
        Edit{"ObstacleCell", kAlpha.c_str(), ".ME", "..E",
             "content/puzzles/Sys/Alpha.txt:34: puzzle Alpha_Puzzle2: obstacle: no moving obstacle cell 'M' left for this line"},
        Edit{"ObstacleRoute", kAlpha.c_str(), ".ME", "#ME",
             "content/puzzles/Sys/Alpha.txt:34: puzzle Alpha_Puzzle2: obstacle: the obstacle at (1, 1) has no cell to enter on "
             "its route left and back"},
        // Note players' notes are samples of their instrument under every step of the pattern.
        Edit{"NoteRange", kAlpha.c_str(), "notes sequence 4\n", "notes sequence 4 9\n",
             "content/puzzles/Sys/Alpha.txt:36: puzzle Alpha_Puzzle3: notes: degree 9 over step 0 of audio/Alpha.asset.json "
             "(root 0) is semitone 21, outside the 12 samples of audio/Harp.asset.json"},
        // No slide reaches the 32-cell cap.
        Edit{"SlideCap", kAlpha.c_str(), "-P-\n..O\n", "-P-\n" + std::string(33, '.') + "O\n",
             "content/puzzles/Sys/Alpha.txt:37: puzzle Alpha_Puzzle3: map: a slide from (0, 1) right runs more than 32 "
             "cells; slides stop at 32"},
        // Every localised entry has a text in every locale.
        Edit{"LocaleText", "pack/localization/UI.json", "\"de\": \"Spielen\"", "\"fr\": \"Jouer\"",
             "localization/UI.json (generated): /Play/de: no text in the locale de"}),
    [](const ::testing::TestParamInfo<Edit>& info) { return info.param.name; });

TEST(PackCheckOfThePack, TheGamesPackPasses) {
    TempFolder temp;
    const CheckRun r = RunCheck(fs::path(ZEPHYN_SOURCE_DIR) / "content", ZEPHYN_CONTENT_DIR, temp.path());
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(r.stamped);
}

}  // namespace
