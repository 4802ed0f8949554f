// The development modes of the progress store: the preferences read at load, the debug record built
// from the best-solutions asset, and the switches that reach the root object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/path/PuzzlePathController.h"
#include "ProgressTestSupport.h"
#include "engine/core/Application.h"
#include "flow/GameHandler.h"

using namespace Engine;
using namespace ProgressTest;
using Zephyn::GameHandler;
using Zephyn::PuzzleCompletionStates;
using Zephyn::PuzzlePathController;
using Zephyn::PuzzleSolutionObject;
using Strings = std::vector<std::string>;

namespace {

// Tests set their GamePrefs first and call Start() afterwards, because the store reads the
// development preferences while it is being created.
class DebugProgress : public ProgressFixture {
protected:
    // Four systems of three planets with six puzzles each. The asset holds gold for every puzzle of
    // S0 and of S1, except one silver on S1's second planet; S2 and S3 have no authored solutions.
    void SetUp() override {
        ProgressFixture::SetUp();
        // Ids build on one another: system S0, planet S0P0, puzzle S0P0-0. The expected lists in
        // the tests are written out from this scheme.
        for (char i = '0'; i < '4'; ++i) systems.push_back(MakeSystem(std::string{'S', i}));
        asset = ScriptableObject::CreateInstance<PuzzleSolutionObject>();
        for (int i = 0; i < 2; ++i)
            for (auto& planet : systems[i].data->planetDataObjects)
                for (const std::string& id : planet.get()->planetPuzzles) {
                    // The loops cover 2 systems * 3 planets * 6 puzzles, so the asset ends up with
                    // 36 solutions.
                    auto s = std::make_shared<PuzzlePathController::PuzzleSolutionSave>(id);
                    s->isComplete = true;
                    s->puzzleScore = id == "S1P1-3" ? PuzzleCompletionStates::Silver : PuzzleCompletionStates::Gold;
                    // Each solution gets a single path segment, so that a test can tell a cleared
                    // action list from an untouched one.
                    s->AddPathSegment(std::make_shared<PuzzlePathController::PathPointList>(
                        PuzzlePathController::PathPointList{std::make_shared<PuzzlePathController::PathPoint>(
                            Vector2Int(1, 2), Vector2Int(0, 0))}));
                    asset->puzzleSolutionSaves.push_back(s);
                }
    }
    void Configure(ProgressHandler& store) {
        store.gameSaveType = SaveType::SaveFile;
        store.puzzleSolutionObject = asset;
        // One entry is added for each system, in order and starting at 0; the store fills in how
        // many puzzles of each count as done.
        for (const System& s : systems) store.debugSystemUnlockSettings.push_back({Ref<Zephyn::SunSystem>(s.system), 0});
    }
    ProgressHandler* Start() {
        // The fields are set through the callback because the load already uses them: the debug
        // record is built from the asset and the limits before CreateStore returns.
        return CreateStore([this](ProgressHandler& s) { Configure(s); });
    }
    std::vector<int> Limits(ProgressHandler* store) {
        std::vector<int> out;
        for (const auto& entry : store->debugSystemUnlockSettings) out.push_back(entry.progressInSystem);
        return out;
    }

    std::vector<System> systems;
    PuzzleSolutionObject* asset = nullptr;
};

TEST_F(DebugProgress, NoSaveCountsPuzzlesAcrossTheSystems) {
    GamePrefs::SetInt("NoSave", 1);
    GamePrefs::SetInt("DebugProgress", 40);
    ProgressHandler* store = Start();

    // A system holds 3 * 6 = 18 puzzles, and the 40 are dealt out in list order: 18 + 18 leave 4
    // for S2 and none for S3.
    EXPECT_EQ(Limits(store), (std::vector<int>{18, 18, 4, 0}));
    // The configured type was SaveFile; the NoSave preference replaced it, and the store's own
    // field follows.
    EXPECT_EQ(store->CurrentGameSaveType(), SaveType::DebugProgress);
    EXPECT_EQ(store->gameSaveType, SaveType::DebugProgress);
    EXPECT_EQ(store->CurrentSaveFileName(), "ZephynProgress_Debug");
    // The preferences work for one start only. The load writes 0 to all three, even to
    // AllUnlocked, which was never set here: a missing key would give the default of -1.
    for (const char* pref : {"NoSave", "AllUnlocked", "DebugProgress"}) EXPECT_EQ(GamePrefs::GetInt(pref, -1), 0) << pref;
    const Strings messages = world.logs().Messages();
    ASSERT_GE(messages.size(), 3u);
    // Only the first three messages are compared, so the load may log more after them.
    EXPECT_EQ(Strings(messages.begin(), messages.begin() + 3),
              (Strings{"loading debug progress", "40", "#SaveSystem#creating debug save file"}));
    EXPECT_EQ(Writes(), 0) << "a debug record is not written until a completion";

    auto& save = store->GameProgress();
    EXPECT_TRUE(save.didCompleteIntro);
    EXPECT_FALSE(save.firstPlay);
    EXPECT_TRUE(save.didCompleteAPuzzle);
    EXPECT_TRUE(save.didCompleteAPlanet);
    EXPECT_TRUE(save.didCompleteASystem);
    ASSERT_EQ(save.puzzleSolutions.size(), 40u);
    // S0 complete with three gold planets; S1's silver keeps its second planet from full completion;
    // S2 stopped inside its first planet.
    EXPECT_EQ(save.completedPlanets, (Strings{"S0P0", "S0P1", "S0P2", "S1P0", "S1P1", "S1P2"}));
    EXPECT_EQ(save.fullyCompletedPlanets, (Strings{"S0P0", "S0P1", "S0P2", "S1P0", "S1P2"}));
    // S1 has all its planets completed, but the one silver keeps the system off this list, and its
    // cutscene S1 is absent from the list below.
    EXPECT_EQ(save.completedSunSystems, Strings{"S0"});
    EXPECT_EQ(save.unlockedCutScenes, (Strings{"S0P0", "S0P1", "S0P2", "S0", "S1P0", "S1P1", "S1P2"}));
    // The 36 puzzles of S0 and S1 come first, so index 36 is the first puzzle of S2 and index 39
    // the fourth and last one granted.
    EXPECT_EQ(save.puzzleSolutions[36]->puzzleID, "S2P0-0");
    EXPECT_EQ(save.puzzleSolutions[39]->puzzleID, "S2P0-3");
    // The record holds 40 entries, but the four in S2 have no authored solution and are stored
    // incomplete, so 36 count.
    EXPECT_EQ(store->CompletedPuzzlesCount(), 36);
}

TEST_F(DebugProgress, TheDebugRecordCopiesTheAssetsSolutions) {
    GamePrefs::SetInt("NoSave", 1);
    GamePrefs::SetInt("DebugProgress", 40);
    ProgressHandler* store = Start();
    auto& solutions = store->GameProgress().puzzleSolutions;

    // This lookup returns the asset's own object, while the record's first entry is for the same
    // puzzle; the two must not be one object.
    auto authored = store->GetPuzzleSolutionForID("S0P0-0");
    ASSERT_TRUE(authored);
    EXPECT_NE(solutions[0], authored);
    // Restarting the puzzle clears the player's record, never the asset's.
    solutions[0]->puzzleSolutionActions->clear();
    solutions[0]->puzzleScore = PuzzleCompletionStates::None;
    // The action list is held through a pointer, so it has to be copied as well. A copy of the
    // outer record alone would have emptied the asset's list here.
    EXPECT_EQ(authored->puzzleSolutionActions->size(), 1u);
    EXPECT_EQ(authored->puzzleScore, PuzzleCompletionStates::Gold);

    // A puzzle the asset has no solution for gets an empty record of its own id.
    EXPECT_EQ(store->GetPuzzleSolutionForID("S2P0-0"), nullptr);
    ASSERT_TRUE(solutions[36]);
    EXPECT_EQ(solutions[36]->puzzleScore, PuzzleCompletionStates::None);
    EXPECT_FALSE(solutions[36]->isComplete);
    // The empty record is found by its id, so the query returns it and does not add another.
    EXPECT_EQ(store->LoadPuzzleSolutionSave("S2P0-0"), solutions[36]);
}

TEST_F(DebugProgress, CompletionsInDebugModeImproveTheAssetWithACopy) {
    ProgressHandler* store = Start();
    // The argument counts whole systems here, unlike the preference, which counts puzzles: 1 fills
    // S0 with its 18.
    store->SetDebugProgress(1);
    EXPECT_EQ(Limits(store), (std::vector<int>{18, 0, 0, 0}));
    EXPECT_EQ(GamePrefs::GetInt("DebugProgress", -1), 0);
    EXPECT_EQ(store->GameProgress().puzzleSolutions.size(), 18u);

    // S1P1-3 is the one puzzle the asset holds at silver, so a gold solution has something to
    // improve.
    auto better = std::make_shared<PuzzlePathController::PuzzleSolutionSave>("S1P1-3");
    better->puzzleScore = PuzzleCompletionStates::Gold;
    store->RegisterPuzzleComplete(better);
    // This is the first write since the debug record was made, and it creates the debug file.
    EXPECT_EQ(Writes(), 1);
    EXPECT_TRUE(std::filesystem::exists(SavePath("ZephynProgress_Debug")));
    auto held = asset->FindSolution("S1P1-3");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->puzzleScore, PuzzleCompletionStates::Gold);
    EXPECT_NE(held, better);
    // The caller changes its record after handing it over. The asset keeps gold, so later edits do
    // not leak into the authored data.
    better->puzzleScore = PuzzleCompletionStates::None;
    EXPECT_EQ(held->puzzleScore, PuzzleCompletionStates::Gold);

    // In the normal save mode the asset is left alone.
    store->Reload(SaveType::SaveFile);
    store->RegisterPuzzleComplete(std::make_shared<PuzzlePathController::PuzzleSolutionSave>("S3P0-0"));
    // S3P0-0 has no authored solution, so a completion that reached the asset would show up here
    // as a new entry.
    EXPECT_EQ(asset->FindSolution("S3P0-0"), nullptr);
}

TEST_F(DebugProgress, AllUnlockedCompletesEverySystemAndRaisesTheRootsSwitches) {
    // The root exists before the store, so the store can set its switches during the load; the
    // checks below need no step.
    GameHandler* root = world.Create("Root")->AddComponent<GameHandler>();
    root->startWithIntro = true;
    GamePrefs::SetInt("AllUnlocked", 1);
    ProgressHandler* store = Start();
    EXPECT_TRUE(root->debugMode);
    EXPECT_FALSE(root->startWithIntro);
    EXPECT_EQ(Limits(store), (std::vector<int>{18, 18, 18, 18}));
    // All 4 * 18 = 72 puzzles and all 12 planets count as done, although half the puzzles have
    // empty solutions. The list of completed systems still needs gold throughout, which only S0
    // has.
    EXPECT_EQ(store->GameProgress().puzzleSolutions.size(), 72u);
    EXPECT_EQ(store->GameProgress().completedSunSystems, Strings{"S0"});
    EXPECT_EQ(store->GameProgress().completedPlanets.size(), 12u);
    EXPECT_EQ(GamePrefs::GetInt("AllUnlocked", -1), 0);
}

TEST_F(DebugProgress, AllUnlockedWithoutARootCreatesNoneAndWaitsForTheScenes) {
    // In a player the root's own start-up drops debugMode again unless a debug progress is set;
    // the editor keeps what the store raised.
    Application::SetIsEditor(true);
    GamePrefs::SetInt("AllUnlocked", 1);
    Start();
    // Instance() would create the root that must not exist, so the check uses the read that never
    // creates.
    EXPECT_EQ(GameHandler::UnsafeInstance(), nullptr);
    EXPECT_EQ(GameObject::Find("(singleton) Zephyn.GameHandler"), nullptr);

    // The scene's root wakes after the store, before the store's first frame, with its authored
    // switches already set.
    GameObject* rootObject = world.Create("Root");
    // The object is switched off while the component is added, so that startWithIntro can be set
    // before the root wakes.
    rootObject->SetActive(false);
    GameHandler* root = rootObject->AddComponent<GameHandler>();
    root->startWithIntro = true;
    rootObject->SetActive(true);
    world.Step();
    EXPECT_TRUE(root->debugMode);
    EXPECT_FALSE(root->startWithIntro);
}

TEST_F(DebugProgress, ForcedFirstPlayFlowAfterEveryLoad) {
    GamePrefs::SetInt("NoSave", 1);
    // 18 puzzles complete S0, so the record is built with its completion flags set, and the forced
    // flow has something to undo.
    GamePrefs::SetInt("DebugProgress", 18);
    ProgressHandler* store = CreateStore([this](ProgressHandler& s) {
        Configure(s);
        s.debugForceFirstPlayFlow = true;
    });
    auto& save = store->GameProgress();
    EXPECT_FALSE(save.didCompleteIntro);
    EXPECT_TRUE(save.firstPlay);
    EXPECT_FALSE(save.didCompleteAPuzzle);
    EXPECT_FALSE(save.didCompleteAPlanet);
    // The forced flow puts back the intro, first play, puzzle and planet flags, but not this one.
    EXPECT_TRUE(save.didCompleteASystem) << "left as the record had it";
}

TEST_F(DebugProgress, TheSceneSaveTypeOnlyCountsWithADebugPreference) {
    ProgressHandler* store = CreateStore([this](ProgressHandler& s) {
        Configure(s);
        s.gameSaveType = SaveType::NoProgress;
    });
    // No development preference is set, so the type chosen in the scene is ignored and the normal
    // save is used.
    EXPECT_EQ(store->CurrentGameSaveType(), SaveType::SaveFile);

    GamePrefs::SetInt("DebugProgress", 5);
    // A new store is needed, since the preference is read at load. Here the scene's type is kept,
    // and DebugProgress alone does not switch to the debug record.
    store = Restart(store, [this](ProgressHandler& s) {
        Configure(s);
        s.gameSaveType = SaveType::NoProgress;
    });
    EXPECT_EQ(store->CurrentGameSaveType(), SaveType::NoProgress);
    EXPECT_EQ(store->CurrentSaveFileName(), "ZephynProgress_NoProgress");
}

}  // namespace
