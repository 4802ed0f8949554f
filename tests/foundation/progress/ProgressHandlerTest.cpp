// The progress store over the save handler: start-up, completions and their writes, the queries
// that write, the save modes and the development records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "puzzle/path/PuzzlePathController.h"
#include "ProgressTestSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/persist/RecordJson.h"

using namespace Engine;
using namespace ProgressTest;
using Zephyn::GameProgressSave;
using Zephyn::PuzzleCompletionStates;
using Zephyn::PuzzlePathController;
using Strings = std::vector<std::string>;

namespace {

// Each call makes a new record that the store does not know yet, with an empty action list, so
// pointer comparisons can tell it from a stored one.
std::shared_ptr<PuzzlePathController::PuzzleSolutionSave> Solution(const std::string& id,
                                                                   PuzzleCompletionStates score, bool complete = true) {
    auto s = std::make_shared<PuzzlePathController::PuzzleSolutionSave>(id);
    s->puzzleScore = score;
    s->isComplete = complete;
    return s;
}

// RegisterInstrumentUnlocked accepts a pointer to this local type, and the name in its one field
// is what the save keeps.
struct JamObject {
    std::string jamObjectName;
};

class ProgressStore : public ProgressFixture {};

TEST_F(ProgressStore, FreshStartHasANewRecordAndWritesNothing) {
    // Unlike a manager that creates itself on demand, the store must be placed; asking for it too
    // early gives null.
    EXPECT_EQ(ProgressHandler::Instance(), nullptr);
    ProgressHandler* store = CreateStore();
    EXPECT_EQ(ProgressHandler::Instance(), store);
    EXPECT_TRUE(store->initialized());
    EXPECT_EQ(store->CurrentSaveFileName(), "ZephynProgress");
    EXPECT_TRUE(store->FirstPlay());
    EXPECT_FALSE(store->DidCompleteIntro() || store->DidCompleteAPuzzle() || store->DidCompleteAPlanet() ||
                 store->DidCompleteASystem());
    EXPECT_EQ(store->GetPlanetsCompletedCount(), 0);
    EXPECT_EQ(store->CompletedPuzzlesCount(), 0);
    // Starting up makes a record in memory only. The file appears with the first change.
    EXPECT_FALSE(std::filesystem::exists(SavePath("ZephynProgress")));
    EXPECT_EQ(Writes(), 0);

    // A second store is switched off and removed; the first stays registered.
    GameObject* second = world.Create("Progress 2");
    ProgressHandler* duplicate = second->AddComponent<ProgressHandler>();
    EXPECT_FALSE(second->activeSelf());
    // The duplicate never loads a save, so it cannot overwrite the first store's progress.
    EXPECT_FALSE(duplicate->initialized());
    EXPECT_EQ(ProgressHandler::Instance(), store);
}

TEST_F(ProgressStore, EveryRegistrationIsStoredAndReadBack) {
    ProgressHandler* store = CreateStore();
    store->RegisterCompletedIntro();
    store->RegisterFirstPlayComplete();
    store->RegisterFirstPuzzleComplete();
    store->RegisterPlanetCompleted("planet-b");
    store->RegisterPlanetCompleted("planet-a");
    store->RegisterPlanetCompletedFully("planet-b");
    store->RegisterSunSystemCompleted("system-1");
    JamObject kalimba{"Kalimba"}, drums{"Drums"}, bells{"Bells"};
    store->RegisterInstrumentUnlocked(&kalimba);
    store->RegisterInstrumentUnlocked(&drums);
    store->RegisterInstrumentUnlocked(&bells);
    // Null is accepted and ignored. The cast gives it the object type that a plain nullptr lacks.
    store->RegisterInstrumentUnlocked(static_cast<JamObject*>(nullptr));
    store->RegisterCutsceneUnlocked("planet-b");
    store->RegisterPuzzleComplete(Solution("planet-b-1", PuzzleCompletionStates::Gold));
    // Thirteen registrations were made, and each one writes the save at once, except the null
    // instrument: 12 writes.
    EXPECT_EQ(Writes(), 12);
    EXPECT_EQ(world.logs().Count("#SaveSystem# saving to file ZephynProgress.qzv"), 12);
    for (const char* line : {"#SaveSystem# Register planet completed", "#SaveSystem# Register planet completed fully",
                             "#SaveSystem# Register sun system completed", "adding cutscene planet-b"})
        EXPECT_GE(world.logs().Count(line), 1) << line;

    // The instrument list keeps the order of unlocking.
    EXPECT_EQ(StoredJson(),
              R"({"fileVersion":3,"didCompleteIntro":true,"firstPlay":false,"didCompleteAPuzzle":true,)"
              R"("didCompleteAPlanet":true,"didCompleteASystem":true,"completedSunSystems":["system-1"],)"
              R"("completedPlanets":["planet-b","planet-a"],"fullyCompletedPlanets":["planet-b"],)"
              R"("unlockedInstruments":["Kalimba","Drums","Bells"],"unlockedCutScenes":["planet-b"],)"
              R"("puzzleSolutions":[{"puzzleID":"planet-b-1","puzzleSolutionActions":[],"isComplete":true,)"
              R"("puzzleScore":2}]})");

    // The new store reads the file just written, so the answers below come from disk and not from
    // the old store's memory.
    store = Restart(store);
    EXPECT_TRUE(store->DidCompleteIntro());
    EXPECT_FALSE(store->FirstPlay());
    EXPECT_TRUE(store->DidCompleteAPuzzle() && store->DidCompleteAPlanet() && store->DidCompleteASystem());
    EXPECT_TRUE(store->GetIsPlanetCompleted("planet-a"));
    EXPECT_FALSE(store->GetIsPlanetFullyCompleted("planet-a"));
    EXPECT_TRUE(store->GetIsPlanetFullyCompleted("planet-b"));
    EXPECT_EQ(store->GetCompletedPlanets(), (Strings{"planet-b", "planet-a"}));
    EXPECT_TRUE(store->GetIsInstrumentUnlocked("Drums"));
    EXPECT_FALSE(store->GetIsInstrumentUnlocked("Harp"));
    EXPECT_TRUE(store->GetIsCutSceneUnlocked("planet-b"));
    EXPECT_EQ(store->GetPuzzleProgress("planet-b-1"), PuzzleCompletionStates::Gold);
    EXPECT_EQ(store->CompletedPuzzlesCount(), 1);
    EXPECT_TRUE(store->SunSystemIsCompleted("system-1"));
}

TEST_F(ProgressStore, RepeatedCompletionsWriteNothingButSomeSetTheirFlag) {
    ProgressHandler* store = CreateStore();
    store->RegisterPlanetCompleted("p");
    store->RegisterPlanetCompletedFully("p");
    store->RegisterSunSystemCompleted("s");
    store->RegisterCutsceneUnlocked("c");
    JamObject harp{"Harp"};
    store->RegisterInstrumentUnlocked(&harp);
    store->RegisterFirstPlayComplete();
    // The count taken here is the baseline; none of the repeated calls below may raise it.
    const int writes = Writes();

    GameProgressSave& save = store->GameProgress();
    // The flags are cleared by hand while the lists still hold the entries, which shows that a
    // repeated call sets its flag even when it adds nothing.
    save.didCompleteAPlanet = false;
    save.didCompleteASystem = false;
    store->RegisterPlanetCompleted("p");
    store->RegisterSunSystemCompleted("s");
    store->RegisterPlanetCompletedFully("p");
    store->RegisterCutsceneUnlocked("c");
    store->RegisterInstrumentUnlocked(&harp);
    store->RegisterFirstPlayComplete();
    // No write happens even though two flags changed, so those changes stay in memory until
    // something else saves.
    EXPECT_EQ(Writes(), writes);
    EXPECT_TRUE(save.didCompleteAPlanet);
    EXPECT_TRUE(save.didCompleteASystem);
    EXPECT_EQ(save.completedPlanets, Strings{"p"});
    EXPECT_EQ(world.logs().Count("adding cutscene c"), 1);
    // Comparing the data pointers shows that the getter returns the record's own list and not a
    // copy, so a caller sees later changes to it.
    EXPECT_EQ(store->GetCompletedPlanets().data(), save.completedPlanets.data()) << "the live list";
}

TEST_F(ProgressStore, PuzzleQueriesStoreAnEmptySolutionForAnUnknownId) {
    ProgressHandler* store = CreateStore();
    // Asking about an unknown puzzle is not a pure read: it logs, adds an empty record with score
    // None, and saves. Code that only wants to look should expect a file write.
    EXPECT_EQ(store->GetPuzzleProgress("A-Puzzle 1"), PuzzleCompletionStates::None);
    EXPECT_EQ(world.logs().Count("#SaveSystem#unable to find save for A-Puzzle 1"), 1);
    EXPECT_EQ(Writes(), 1);
    EXPECT_NE(StoredJson().find(R"("puzzleSolutions":[{"puzzleID":"A-Puzzle 1","puzzleSolutionActions":[],)"
                                R"("isComplete":false,"puzzleScore":0}])"),
              std::string::npos);

    // Known now: the same record, nothing written.
    auto held = store->LoadPuzzleSolutionSave("A-Puzzle 1");
    EXPECT_EQ(held, store->LoadPuzzleSolutionSave("A-Puzzle 1"));
    EXPECT_EQ(Writes(), 1);

    // Completing replaces in place; the list does not grow. Null entries are skipped by every scan.
    store->GameProgress().puzzleSolutions.insert(store->GameProgress().puzzleSolutions.begin(), nullptr);
    // The list is now null, puzzle 1, puzzle 2, which is why the checks below expect three entries
    // and find puzzle 1 at index 1.
    store->LoadPuzzleSolutionSave("A-Puzzle 2");
    auto gold = Solution("A-Puzzle 1", PuzzleCompletionStates::Gold);
    store->RegisterPuzzleComplete(gold);
    // This refers to the live list, so the size read after the deletion below is current. It
    // belongs to this store's record and is not used after the restart.
    auto& solutions = store->GameProgress().puzzleSolutions;
    ASSERT_EQ(solutions.size(), 3u);
    EXPECT_EQ(solutions[1], gold);
    // The null entry and the empty record of puzzle 2 do not count.
    EXPECT_EQ(store->CompletedPuzzlesCount(), 1);
    EXPECT_EQ(store->GetPuzzleProgress("A-Puzzle 1"), PuzzleCompletionStates::Gold);

    const int writes = Writes();
    // There is no such puzzle in the record, so nothing is removed and nothing is written.
    store->DeletePuzzleSolution(Solution("Missing", PuzzleCompletionStates::None));
    EXPECT_EQ(Writes(), writes);
    // The match is by puzzle id alone: the record passed in is a new one with score None, while
    // the stored one is gold.
    store->DeletePuzzleSolution(Solution("A-Puzzle 1", PuzzleCompletionStates::None));
    EXPECT_EQ(Writes(), writes + 1);
    EXPECT_EQ(solutions.size(), 2u);
    EXPECT_EQ(store->CompletedPuzzlesCount(), 0);

    // The caller changes the record in place; the next save writes the change.
    held = store->LoadPuzzleSolutionSave("A-Puzzle 2");
    // The loaded record is shared with the store, so this already changes the progress in memory;
    // the registration after it is what writes it out.
    held->puzzleScore = PuzzleCompletionStates::Silver;
    store->RegisterPuzzleComplete(held);
    store = Restart(store);
    EXPECT_EQ(store->GetPuzzleProgress("A-Puzzle 2"), PuzzleCompletionStates::Silver);
}

TEST_F(ProgressStore, InstrumentListIsSavedAsLoadedUntilTheSetIsUsed) {
    ProgressHandler* store = CreateStore();
    // The list is filled directly, with a duplicate, to show what saving does before any query has
    // touched it.
    store->GameProgress().unlockedInstruments = {"Zither", "Bass", "Zither"};
    // Any registration writes the whole record, and this one is used only to trigger that write.
    store->RegisterCompletedIntro();
    EXPECT_NE(StoredJson().find(R"("unlockedInstruments":["Zither","Bass","Zither"])"), std::string::npos);
    store = Restart(store);
    EXPECT_TRUE(store->GetIsInstrumentUnlocked("Bass"));
    JamObject flute{"Flute"};
    store->RegisterInstrumentUnlocked(&flute);
    // Once the set is in use, the list is written from it: the second Zither is gone, the
    // remaining names keep their order of first appearance, and Flute is added at the end.
    EXPECT_NE(StoredJson().find(R"("unlockedInstruments":["Zither","Bass","Flute"])"), std::string::npos);
}

// Pairs a save type with the base name of the file it should write.
struct ModeCase {
    SaveType type;
    const char* name;
};

TEST_F(ProgressStore, EachSaveTypeWritesItsOwnFile) {
    const ModeCase cases[] = {{SaveType::SaveFile, "ZephynProgress"},
                              {SaveType::NoProgress, "ZephynProgress_NoProgress"},
                              {SaveType::DebugProgress, "ZephynProgress_Debug"}};
    ProgressHandler* store = CreateStore();
    for (const ModeCase& c : cases) {
        store->Reload(c.type);
        EXPECT_EQ(store->CurrentGameSaveType(), c.type);
        EXPECT_EQ(store->CurrentSaveFileName(), c.name);
        // A registration forces a write, and with it the file of the mode just loaded comes into
        // being.
        store->RegisterCutsceneUnlocked(std::string("in ") + c.name);
        EXPECT_TRUE(std::filesystem::exists(SavePath(c.name))) << c.name;
    }
    // A value outside the enumeration is refused with an exception and does not fall back to the
    // player's save.
    EXPECT_THROW(store->Reload(static_cast<SaveType>(7)), ArgumentOutOfRangeException);

    // Quitting in the no-progress mode forgets that mode's file only.
    store->Reload(SaveType::NoProgress);
    // The handler is called directly, since the test does not end the application. It acts on the
    // mode the store is in at that moment, so the reload before it matters.
    store->OnApplicationQuit();
    EXPECT_FALSE(std::filesystem::exists(SavePath("ZephynProgress_NoProgress")));
    EXPECT_TRUE(std::filesystem::exists(SavePath("ZephynProgress")));
    store->Reload(SaveType::SaveFile);
    store->OnApplicationQuit();
    EXPECT_TRUE(std::filesystem::exists(SavePath("ZephynProgress")));
}

// The debug menu's clear button means the player's save, whichever mode the store is in.
TEST_F(ProgressStore, DeletingTheSaveDeletesThePlayersFileAndStartsAfresh) {
    ProgressHandler* store = CreateStore();
    store->RegisterPlanetCompleted("deleted");
    // The store leaves the player's save here and stays in no-progress mode, so the delete below
    // has to pick its file without regard to the current mode.
    store->Reload(SaveType::NoProgress);
    store->RegisterPlanetCompleted("kept");
    ASSERT_TRUE(std::filesystem::exists(SavePath("ZephynProgress")));
    ASSERT_TRUE(std::filesystem::exists(SavePath("ZephynProgress_NoProgress")));

    store->DeleteSaveGameData();
    EXPECT_FALSE(std::filesystem::exists(SavePath("ZephynProgress")));
    EXPECT_TRUE(std::filesystem::exists(SavePath("ZephynProgress_NoProgress")));
    // The queries that follow answer from a new record.
    EXPECT_TRUE(store->FirstPlay());
    // The planet registered in this mode is gone from memory too, although its file was left
    // alone.
    EXPECT_EQ(store->GetPlanetsCompletedCount(), 0);
    // This query stores an empty solution and so writes, but to the current mode's file. The
    // reload after it checks that the player's save did not come back.
    EXPECT_EQ(store->GetPuzzleProgress("x-1"), PuzzleCompletionStates::None);
    store->Reload(SaveType::SaveFile);
    EXPECT_FALSE(store->GetIsPlanetCompleted("deleted"));
    EXPECT_TRUE(store->FirstPlay());

    // A change queued just before the delete does not bring the file back.
    store->RegisterPlanetCompleted("queued");
    // No frame runs between the registration and the delete, so a write still pending at this
    // point would be caught.
    store->DeleteSaveGameData();
    EXPECT_FALSE(std::filesystem::exists(SavePath("ZephynProgress")));
}

TEST_F(ProgressStore, PrintsTheSavedCutScenes) {
    ProgressHandler* store = CreateStore();
    store->RegisterCutsceneUnlocked("one");
    store->RegisterCutsceneUnlocked("two");
    // The two registrations logged lines of their own; clearing them lets the whole log be
    // compared with the printout.
    world.logs().Clear();
    store->DebugPrintListOfSavedCutScenes();
    EXPECT_EQ(world.logs().Messages(), (Strings{"printing saved cutscenes", "saved: one", "saved: two"}));
}

// These tests depend on the galaxy given to SetGalaxy, whose order decides which system opens the
// next.
class SunSystems : public ProgressFixture {};

TEST_F(SunSystems, ThreeCompletedPlanetsCompleteASystemAndUnlockTheNext) {
    System first = MakeSystem("S0"), second = MakeSystem("S1"), third = MakeSystem("S2");
    SetGalaxy({first.data, second.data, third.data});
    ProgressHandler* store = CreateStore();

    // The first system is open from the start, the second waits for the first, and an id that the
    // galaxy lacks counts as locked.
    EXPECT_TRUE(store->SunSystemIsUnlocked("S0"));
    EXPECT_FALSE(store->SunSystemIsUnlocked("S1"));
    EXPECT_FALSE(store->SunSystemIsUnlocked("unknown"));
    store->RegisterPlanetCompleted(first.planets[0]);
    store->RegisterPlanetCompleted(first.planets[1]);
    // Two of three planets are not enough, and asking too early does not register the system.
    EXPECT_FALSE(store->SunSystemIsCompleted("S0"));
    store->RegisterPlanetCompleted(first.planets[2]);

    // Cleared so that the messages below are those of the one query that follows.
    world.logs().Clear();
    EXPECT_TRUE(store->SunSystemIsUnlocked("S1"));  // asks about S0, which registers it
    EXPECT_EQ(world.logs().Messages(),
              (Strings{"all planets completed", "#SaveSystem# Register sun system completed",
                       "#SaveSystem# saving to file ZephynProgress.qzv"}));
    // The three planet writes came before the log was cleared and are not counted; this one comes
    // from the query, which registered S0.
    EXPECT_EQ(Writes(), 1);
    EXPECT_TRUE(store->DidCompleteASystem());
    EXPECT_TRUE(store->GetSunSystemCompleted("S0"));
    EXPECT_EQ(world.logs().Count("all planets completed"), 1) << "a completed system is not checked again";
    // S2 depends on S1, which has no completed planet, so completing S0 opens one system and not
    // the whole chain.
    EXPECT_FALSE(store->SunSystemIsUnlocked("S2"));
}

TEST_F(SunSystems, TheCheckNeedsExactlyThree) {
    System shared = MakeSystem("S0"), other = MakeSystem("S1");
    // Two suns with the same system: every completed planet counts twice.
    SetGalaxy({shared.data, shared.data, other.data});
    // The check counts completed planets over every sun with that system. S0 is listed twice, so
    // its three planets count as 3 * 2 = 6, which is not three.
    ProgressHandler* store = CreateStore();
    for (const std::string& planet : shared.planets) store->RegisterPlanetCompleted(planet);
    EXPECT_FALSE(store->SunSystemIsCompleted("S0"));
    // Four planets, all completed: four is not three either.
    System big = MakeSystem("S2", 4);
    // The galaxy is replaced while the store runs, and the query below already goes by the new
    // one.
    SetGalaxy({big.data});
    for (const std::string& planet : big.planets) store->RegisterPlanetCompleted(planet);
    EXPECT_FALSE(store->GetSunSystemCompleted("S2"));
    // The log was not cleared in between, so this covers both halves: neither 6 nor 4 passed the
    // check, and no system was registered.
    EXPECT_EQ(world.logs().Count("all planets completed"), 0);
}

TEST_F(SunSystems, AnEmptyGalaxyAnswersFalse) {
    ProgressHandler* store = CreateStore();
    SetGalaxy({});
    // With no suns there is no first system either, so even S0, which would otherwise be open from
    // the start, is locked.
    EXPECT_FALSE(store->SunSystemIsUnlocked("S0"));
    EXPECT_FALSE(store->SunSystemIsCompleted("S0"));
    // A sun without data is passed over.
    SetGalaxy({nullptr});
    // The only sun has null data, so the search must step over it without reading an id, and it
    // finds no system.
    EXPECT_FALSE(store->SunSystemIsUnlocked("S0"));
    EXPECT_FALSE(store->GetSunSystemCompleted("S0"));
}

}  // namespace
