// The pack as a whole: the galaxy's four sun systems of three planets of six puzzles each agree
// with the puzzle sources, in order and by id; the planets the game loads are the world's planets
// with exactly the generated puzzles in their slots; every kind of cell and note player turns up
// somewhere; the solver's table holds every puzzle at gold; and the puzzles grow harder from one
// system to the next. Each planet's puzzles played in the game are in PuzzlePackTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "PackCheck.h"
#include "PuzzleSource.h"
#include "PuzzleTemplate.h"
#include "Solver.h"
#include "foundation/UniqueId.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using PuzzleTools::CellKind;
using PuzzleTools::NoteModel;
using PuzzleTools::PlanetSource;
using PuzzleTools::PuzzleSource;

// Two trees are compared throughout: the sources under kSource and the pack the build wrote under
// kPack.
const fs::path kSource = fs::path(ZEPHYN_SOURCE_DIR) / "content";
const fs::path kPack = ZEPHYN_CONTENT_DIR;

// Parsing runs with exceptions off, so a missing or malformed file gives a discarded value. That
// value is not an object, which is why callers assert is_object before they use at(), which would
// throw.
json Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return json::parse(in, nullptr, false);
}

// Reads the puzzle sources once for the whole suite and shares them between the tests, which do
// not change them. The list is held by pointer so that its lifetime ends in TearDownTestSuite and
// not at program exit.
class WholePack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { planets = new std::vector<PlanetSource>(PuzzleTools::ReadPuzzleSources(kSource)); }
    static void TearDownTestSuite() {
        delete planets;
        planets = nullptr;
    }
    static std::vector<PlanetSource>* planets;
};

std::vector<PlanetSource>* WholePack::planets = nullptr;

TEST_F(WholePack, TheGalaxysFourSystemsOfThreePlanetsOfSixPuzzlesAreTheSourcesInOrder) {
    const json galaxy = Read(kPack / "world/galaxy/MainGalaxy.asset.json");
    ASSERT_TRUE(galaxy.is_object());
    const json& systems = galaxy.at("sunSystems");
    ASSERT_EQ(systems.size(), 4u) << "the cache keeps three systems, so a full play evicts one";

    std::vector<std::string> sourceSystems;
    // Notes a system's name when it differs from the one before. A system whose planets were not
    // listed together would be noted twice and break the count of four below.
    for (const PlanetSource& p : *planets)
        if (sourceSystems.empty() || sourceSystems.back() != p.system) sourceSystems.push_back(p.system);
    ASSERT_EQ(sourceSystems.size(), 4u);
    ASSERT_EQ(planets->size(), 12u);

    // Ids gathered over the whole galaxy. The second value that insert returns is false for a
    // repeat, so an id used twice fails even when the two uses are in different systems.
    std::set<std::string> planetIds, shortIds, puzzleIds, systemIds;
    size_t puzzles = 0;
    for (size_t s = 0; s < systems.size(); ++s) {
        // A galaxy entry holds two paths relative to the pack: the system's data, with its name
        // and id, and its prefab, which lists the planets.
        const json data = Read(kPack / systems[s].at("sunSystemDataObject").get<std::string>());
        const json prefab = Read(kPack / systems[s].at("sunSystem").get<std::string>());
        ASSERT_TRUE(data.is_object() && prefab.is_object()) << s;
        EXPECT_EQ(data.at("name"), sourceSystems[s]) << "the sources list the systems in the galaxy's order";
        const std::string systemID = data.at("systemID");
        EXPECT_TRUE(PuzzleTools::IsContentId(systemID)) << systemID;
        EXPECT_TRUE(systemIds.insert(systemID).second) << systemID;
        // The first system's id is pinned to a literal, so a newly generated id fails here even if
        // it is well formed and unique.
        if (s == 0) {
            EXPECT_EQ(systemID, "01SunSystemKalimba_ba2d0fd9-7bb8-475f-8644-e06900da6464");
        }

        // Stays null when the prefab's first object has no SunSystem component. A null value has
        // size 0, so the assertion below then fails cleanly.
        json planetPaths;
        for (const json& c : prefab.at("objects")[0].at("components"))
            if (c.value("type", "") == "Zephyn.SunSystem") planetPaths = c.at("planetsInSystemReferences");
        ASSERT_EQ(planetPaths.size(), 3u) << sourceSystems[s];
        for (size_t k = 0; k < 3; ++k) {
            // The sources are one flat list of planets, three to a system: planet 1 of system 2 is
            // entry 2 * 3 + 1 = 7. The earlier check for 12 planets keeps this index in range.
            const PlanetSource& source = (*planets)[s * 3 + k];
            EXPECT_EQ(source.system, sourceSystems[s]);
            EXPECT_EQ(planetPaths[k], PuzzleTools::PlanetTemplatePath(source)) << "the system's planet " << k;
            const json planetData = Read(kPack / ("world/planets/" + source.name + ".asset.json"));
            ASSERT_TRUE(planetData.is_object()) << source.name;
            EXPECT_EQ(planetData.at("planetID"), source.planetID) << source.name;
            EXPECT_TRUE(planetIds.insert(source.planetID).second) << source.planetID;
            // Different full ids can still share a short id, so these are checked for repeats
            // separately.
            EXPECT_TRUE(shortIds.insert(UniqueId::ShortIdOf(source.planetID)).second)
                << source.planetID << ": its short id names the planet's jam file";
            // Both sizes are asserted before the loop indexes six entries on each side.
            ASSERT_EQ(source.puzzles.size(), 6u) << source.name;
            ASSERT_EQ(planetData.at("planetPuzzles").size(), 6u) << source.name;
            for (size_t i = 0; i < 6; ++i) {
                const std::string id = source.PuzzleID(source.puzzles[i]);
                EXPECT_EQ(planetData.at("planetPuzzles")[i], id) << "the planet lists its puzzles in slot order";
                EXPECT_TRUE(puzzleIds.insert(id).second) << id;
                ++puzzles;
            }
        }
    }
    // 4 systems * 3 planets * 6 puzzles.
    EXPECT_EQ(puzzles, 72u);
}

TEST_F(WholePack, ThePlanetsTheGameLoadsAreTheWorldsPlanetsWithTheGeneratedPuzzlesInEverySlot) {
    for (const PlanetSource& source : *planets) {
        const std::string path = PuzzleTools::PlanetTemplatePath(source);
        // The base is the hand-kept planet from the source tree. An ordered_json keeps its keys in
        // file order, and comparing two of them takes that order into account.
        const nlohmann::ordered_json base = nlohmann::ordered_json::parse(std::ifstream(kSource / path), nullptr, false);
        ASSERT_FALSE(base.is_discarded()) << path;
        // Runs the generator again in memory, so a build tree left over from older sources or an
        // older generator shows up as a difference.
        const nlohmann::ordered_json expected = PuzzleTools::PlanetTemplate(source, base, path);
        const nlohmann::ordered_json shipped = nlohmann::ordered_json::parse(std::ifstream(kPack / path), nullptr, false);
        EXPECT_EQ(shipped, expected) << path << " in the build tree is the generator's";

        const auto& children = shipped.at("objects")[0].at("children");
        size_t placed = 0;
        for (const auto& child : children) {
            // Children that are not named after one of this planet's puzzles are skipped,
            // including those with no name at all.
            if (!source.FindPuzzle(child.value("name", ""))) continue;
            ++placed;
            EXPECT_FALSE(child.contains("prefab")) << child["name"] << ": still the empty slot";
            bool hasController = false;
            for (const auto& c : child.at("components")) hasController = hasController || c.at("type") == "Zephyn.PuzzleController";
            EXPECT_TRUE(hasController) << child["name"];
        }
        // The loop passes over what it does not recognise, so a puzzle without a slot would go
        // unnoticed there. This count catches it.
        EXPECT_EQ(placed, source.puzzles.size()) << source.name << ": one slot per puzzle";
    }
}

TEST_F(WholePack, EveryKindOfCellAndNotePlayerIsInSomePuzzleAndOnlyTheFirstPlanetHasTheIntro) {
    // Number of finds per label. Reading a label that was never counted gives 0, so a spelling
    // that differs between the counting and the list below fails as a missing kind.
    std::map<std::string, int> seen;
    for (const PlanetSource& planet : *planets) {
        for (const PuzzleSource& p : planet.puzzles) {
            for (const PuzzleTools::Cell& c : p.cells) {
                if (c.kind == CellKind::Closed) ++seen["closed"];
                if (c.kind == CellKind::Emitter) ++seen["emitter"];
                if (c.kind == CellKind::Teleport) ++seen["teleport"];
                if (c.kind == CellKind::Connection) ++seen["connection"];
                if (c.kind == CellKind::Ice) ++seen["ice block"];
                if (c.kind == CellKind::Bumpy) ++seen["bumpy block"];
                if (c.kind == CellKind::PushBlock) ++seen["push block"];
                if (c.kind == CellKind::Fragment) ++seen["fragment"];
                if (c.kind == CellKind::FragmentButton) ++seen["fragment button"];
                // Both toggle states share one label, while the two beat states below are counted
                // apart and must both occur.
                if (c.kind == CellKind::ToggleOpen || c.kind == CellKind::ToggleClosed) ++seen["toggle cell"];
                if (c.kind == CellKind::BeatOpen) ++seen["beat cell"];
                if (c.kind == CellKind::BeatClosed) ++seen["reversed beat cell"];
                if (c.kind == CellKind::Obstacle) ++seen["moving obstacle"];
            }
            // A dash counts as a hole only in a puzzle without connections. The count goes up once
            // per row, however many dashes the row has.
            for (const std::string& row : p.rows)
                if (row.find('-') != std::string::npos && p.connections.empty()) ++seen["hole"];
            if (!p.HasLoopPoint()) ++seen["no start"];
            if (p.intro) {
                ++seen["intro"];
                // Compares addresses, so it asks for the very first entry of the shared list. This
                // works because the loop takes the planets by reference.
                EXPECT_EQ(&planet, &planets->front()) << p.name << ": the intro drops the player on the first planet";
            }
            if (p.BeatDouble()) ++seen["double-tempo beat"];
            // Adds the flag as 0 or 1, so obstacles at normal tempo leave the count as it is.
            for (const PuzzleTools::ObstacleSetting& o : p.obstacles) seen["double-tempo obstacle"] += o.doubleTempo;
            switch (p.notes.kind) {
                // Sequences fall under two labels: a nonzero selectStyle counts as random notes,
                // zero as notes in sequence.
                case NoteModel::Kind::Sequence: ++seen[p.notes.selectStyle ? "random notes" : "notes in sequence"]; break;
                case NoteModel::Kind::Chords: ++seen["chords"]; break;
                case NoteModel::Kind::Percussion: ++seen["percussion"]; break;
            }
            if (p.notes.playbackRate != 80) ++seen["own note grid"];
        }
        // Groups of any size other than two or three are not counted.
        for (const auto& group : PuzzleTools::PuzzleGroups(planet)) {
            if (group.size() == 2) ++seen["pair"];
            if (group.size() == 3) ++seen["chain of three"];
        }
    }
    for (const char* kind : {"closed", "emitter", "teleport", "connection", "hole", "no start", "notes in sequence",
                             "random notes", "chords", "percussion", "own note grid", "pair", "chain of three",
                             "ice block", "bumpy block", "toggle cell", "push block", "fragment", "fragment button", "beat cell",
                             "reversed beat cell", "double-tempo beat", "moving obstacle", "double-tempo obstacle"})
        EXPECT_GT(seen[kind], 0) << "no puzzle has " << kind;
    // Kept out of the list above because one is also the upper limit here.
    EXPECT_EQ(seen["intro"], 1);
}

// A block kind is met alone, in an earlier puzzle of the galaxy, before any puzzle mixes it with
// another kind.
TEST_F(WholePack, EveryBlockKindComesAloneBeforeItIsMixedWithAnother) {
    // Carried across planets, so a kind met alone on one planet may be mixed on a later one. The
    // result depends on the sources being in galaxy order.
    std::set<CellKind> metAlone;
    for (const PlanetSource& planet : *planets)
        for (const PuzzleSource& p : planet.puzzles) {
            // The block kinds of one puzzle. The two toggle states are stored as one kind and so
            // are the two beat states, so a puzzle with open and closed toggles still has a single
            // kind. Cells such as teleports, emitters and fragment buttons are left out.
            std::set<CellKind> kinds;
            for (const PuzzleTools::Cell& c : p.cells)
                if (c.kind == CellKind::Ice || c.kind == CellKind::Bumpy || c.kind == CellKind::PushBlock)
                    kinds.insert(c.kind);
                else if (c.kind == CellKind::ToggleOpen || c.kind == CellKind::ToggleClosed)
                    kinds.insert(CellKind::ToggleOpen);
                else if (c.kind == CellKind::BeatOpen || c.kind == CellKind::BeatClosed)
                    kinds.insert(CellKind::BeatOpen);
                else if (c.kind == CellKind::Obstacle || c.kind == CellKind::Fragment)
                    kinds.insert(c.kind);
            // Checked before this puzzle can add anything. If ice has been met alone and the next
            // puzzle has ice and bumpy blocks, bumpy fails, and the mixed puzzle does not count as
            // having introduced it.
            if (kinds.size() > 1) {
                for (CellKind k : kinds) EXPECT_TRUE(metAlone.count(k)) << p.name << " mixes a block kind not met alone before";
            }
            if (kinds.size() == 1) metAlone.insert(*kinds.begin());
        }
}

// The solver's table as the build wrote it: puzzle id, slides to gold, states searched.
std::map<std::string, int> SlidesToGold() {
    // A file that cannot be opened gives an empty map, which then fails at the first puzzle looked
    // up.
    std::ifstream in(kPack / "puzzles/solver-table.txt");
    std::map<std::string, int> out;
    // Lines of another shape, such as a heading, do not match and are skipped. A dash in place of
    // the slides is stored as -1, so that it stays apart from a real count. The number of states
    // and any text after it are matched but not kept.
    const std::regex row(R"(^(\S+)\s+(\d+|-)\s+(\d+)(\s.*)?$)");
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, m, row)) out[m[1]] = m[2] == "-" ? -1 : std::stoi(m[2]);
    return out;
}

TEST_F(WholePack, TheSolversTableHoldsEveryPuzzleAtGoldAndTheSystemsGrowHarder) {
    const std::map<std::string, int> table = SlidesToGold();
    // Systems in galaxy order. The map below sorts by name, so looping over it would compare the
    // means in the wrong order.
    std::vector<std::string> order;
    // For each system, the sum of slides to gold and the number of puzzles in that sum.
    std::map<std::string, std::pair<int, int>> bySystem;
    for (const PlanetSource& planet : *planets) {
        if (order.empty() || order.back() != planet.system) order.push_back(planet.system);
        for (const PuzzleSource& p : planet.puzzles) {
            const auto it = table.find(planet.PuzzleID(p));
            ASSERT_NE(it, table.end()) << planet.PuzzleID(p) << " is in the table";
            // Refuses both the -1 of a puzzle without a solution and a puzzle that is already at
            // gold with 0 slides.
            EXPECT_GT(it->second, 0) << planet.PuzzleID(p) << " reaches gold";
            bySystem[planet.system].first += it->second;
            bySystem[planet.system].second += 1;
        }
    }
    // Every puzzle has been found by now, so a different size means the table has rows for puzzles
    // the sources do not hold.
    EXPECT_EQ(table.size(), 72u);
    // The mean length of a gold solution rises from each system to the next.
    double previous = 0.0;
    for (const std::string& system : order) {
        // The cast comes before the division. In whole numbers 7 / 2 would be 3, and a small rise
        // between systems could vanish.
        const double mean = double(bySystem[system].first) / bySystem[system].second;
        // Strictly greater, so two systems with the same mean fail as well.
        EXPECT_GT(mean, previous) << system;
        previous = mean;
    }
}

}  // namespace
