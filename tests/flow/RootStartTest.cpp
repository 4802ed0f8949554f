// The root's start-up order and its first state, the debug preference that reaches a root woken
// after the progress store, and the puzzle-view flag after a change made from inside an entry.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Physics.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "flow/states/StateGameIntro.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/GamePrefs.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "jam/states/StateJamMode.h"
#include "world/CameraController.h"
#include "world/Planet.h"
#include "world/SunSystem.h"

using namespace Engine;
using namespace Zephyn;
using namespace Zephyn::GameStates;

namespace {

// Each state gets a child object of its own, named by the type's short name and hung under the
// root's object, where the GameHandler added later finds it. The tests reach states through the
// root, so the returned pointer goes unused here.
template <class T>
T* AddState(Testing::TestWorld& world, GameObject* root) {
    return world.Create(std::string(T::StaticType().ShortName()), root->transform())->AddComponent<T>();
}

// A root as the game scene places it: its states beneath it and its authored switches set
// before it wakes.
GameHandler* PlaceRoot(Testing::TestWorld& world, const std::function<void(GameHandler&)>& author = {}) {
    GameObject* go = world.Create("GameHandler");
    // Switched off before anything is added, so neither the states nor the root wake while the
    // tree is half built. The activation at the end wakes them together.
    go->SetActive(false);
    AddState<StateGameTitle>(world, go);
    AddState<StateGameIntro>(world, go);
    AddState<StateSunSelect>(world, go);
    AddState<StatePlanetSelect>(world, go);
    AddState<StatePuzzleSelect>(world, go);
    AddState<StatePuzzleSolving>(world, go);
    AddState<StateJamMode>(world, go);
    auto* root = go->AddComponent<GameHandler>();
    // Runs after the component exists and before it wakes, the one moment when authored switches
    // can still steer the start. The default is an empty std::function, and calling that would
    // throw, hence the test.
    if (author) author(*root);
    go->SetActive(true);
    return root;
}

// Runs each row in a fresh world. debugMode counts in the editor or with a non-zero DebugProgress:
// the second row sets debugMode, a test planet and the intro, but is neither, and starts on the
// title. The same row shows that startWithIntro alone does not choose the intro.
TEST(RootStart, TheFirstStateFollowsTheDevelopmentSwitchesOnlyWhereTheyCount) {
    struct Row {
        const char* label;
        int debugProgress;
        bool editor;
        bool debugMode;
        bool testPlanet;
        bool startWithIntro;
        bool jam;
        // The registered type name, compared character by character. The prefixes differ between
        // states: StatePuzzleSelect carries "Zephyn.GameStates.", StateSunSelect just "Zephyn.".
        const char* first;
    } rows[] = {
        {"a normal start", 0, false, false, false, false, false, "Zephyn.StateGameTitle"},
        {"a player ignores debugMode without debug progress", 0, false, true, true, true, false, "Zephyn.StateGameTitle"},
        {"debug progress without debugMode", 5, false, false, false, true, false, "Zephyn.StateGameTitle"},
        {"debug progress keeps debugMode and drops the intro", 5, false, true, false, true, false, "Zephyn.StateSunSelect"},
        {"the editor keeps debugMode and its intro", 0, true, true, false, true, false, "Zephyn.StateGameIntro"},
        {"the editor without the intro", 0, true, true, false, false, false, "Zephyn.StateSunSelect"},
        {"a test planet starts on its puzzles", 5, false, true, true, true, false, "Zephyn.GameStates.StatePuzzleSelect"},
        {"a test planet can start in jam mode", 5, false, true, true, false, true, "Zephyn.StateJamMode"},
    };
    for (const Row& row : rows) {
        Testing::TestWorld world;
        // The editor flag and the preference have to be in place before PlaceRoot, because the
        // root wakes inside that call.
        Application::SetIsEditor(row.editor);
        GamePrefs::SetInt("DebugProgress", row.debugProgress);
        // The game scene's scheduler: the test planet assembles on it.
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        // Development templates: a sun system with its sun, and a planet.
        GameObject* templates = world.Create("Templates");
        // Keeps the sun system and planet below from being active in the scene themselves. The
        // root plays on a system of its own, which the checks further down compare with this
        // template.
        templates->SetActive(false);
        GameObject* systemObject = world.Create("Test system", templates->transform());
        auto* system = systemObject->AddComponent<SunSystem>();
        system->sunObject = world.Create("Sun", systemObject->transform());
        auto* planet = world.Create("Test planet", templates->transform())->AddComponent<Planet>();

        GameHandler* root = PlaceRoot(world, [&](GameHandler& r) {
            r.debugMode = row.debugMode;
            r.startWithIntro = row.startWithIntro;
            r.debugStartInJamMode = row.jam;
            // Set in every row, with or without a test planet. The rows without one still reach
            // the title, intro or sun selection, so a test system alone does not change the first
            // state.
            r.testSunSystem = system;
            if (row.testPlanet) r.testPlanet = planet;
        });
        world.Step();
        ASSERT_TRUE(root->GetCurrentState()) << row.label;
        EXPECT_STREQ(root->GetCurrentState()->GetTypeName(), row.first) << row.label;
        // Any debug progress clears the intro switch, even with debugMode off: the third row
        // authors true with progress 5 and must read false, while the editor row with progress 0
        // keeps true.
        EXPECT_EQ(root->startWithIntro, row.startWithIntro && row.debugProgress == 0) << row.label;
        // Reads debugMode back from the root after its start instead of from the row, so a row
        // whose debugMode was dropped skips the test planet checks.
        if (row.testPlanet && root->debugMode) {
            // The test system is current but not cached; its one planet is the planet in play.
            ASSERT_TRUE(root->CurrentSunSystem()) << row.label;
            EXPECT_NE(root->CurrentSunSystem(), system) << row.label;
            EXPECT_TRUE(root->LoadedSunSystems().empty()) << row.label;
            ASSERT_EQ(root->CurrentSunSystem()->LoadedPlanets().size(), 1u) << row.label;
            EXPECT_EQ(root->CurrentPlanet(), root->CurrentSunSystem()->LoadedPlanets()[0].get()) << row.label;
            EXPECT_TRUE(root->CurrentPlanet()->IsPlanetActive()) << row.label;
            EXPECT_TRUE(root->CurrentSunSystem()->sunObject->activeSelf()) << row.label;
        }
    }
}

// Sets up two scenes with the camera in the second, so that the active scene has to move from
// First to Game during the root's start. Each setting and log line is then checked after the first
// frames.
TEST(RootStart, TheStartUpOrderRunsOnceWhenTheRootsSceneStarts) {
    Testing::TestWorld world;
    world.WriteContent("scenes/First.scene.json", R"({"objects": []})");
    world.WriteContent("scenes/Game.scene.json", R"({"objects": [
        {"id": 1, "name": "Camera Rig", "components": [{"type": "Zephyn.CameraController", "id": 2}],
         "children": [{"id": 3, "name": "Game Camera", "components": [{"type": "Engine.Camera", "id": 4}]}]}]})");
    world.SetBuildList({"scenes/First.scene.json", "scenes/Game.scene.json"});
    SceneManager::LoadScene("First");
    SceneManager::LoadScene("Game", LoadSceneMode::Additive);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "First");
    // Turned on by hand so that finding it off later proves the start-up order did that.
    Application::SetRunInBackground(true);

    GameHandler* root = PlaceRoot(world);
    // The root is already awake here, yet it has no state: waking does not choose one, the first
    // frame does.
    EXPECT_EQ(root->GetCurrentState(), nullptr) << "nothing before the root's scene starts";
    EXPECT_FALSE(CameraController::Instance()->Camera());
    world.Step();
    // A second frame gives a repeated start the chance to show up. The counts of 1 below cover
    // both frames.
    world.Step();
    EXPECT_EQ(world.logs().Count("Available RAM: " + std::to_string(SystemInfo::systemMemorySize())), 1);
    EXPECT_EQ(world.logs().Count("#StateMachineBase#change state Zephyn.StateGameTitle"), 1);
    EXPECT_FALSE(Application::runInBackground());
    EXPECT_TRUE(CameraController::Instance()->Camera()) << "the camera is initialised";
    EXPECT_FALSE(Physics::autoSyncTransforms());
    EXPECT_FALSE(Physics::autoSimulation());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game") << "new objects go to the camera's scene";
    // Without a galaxy authored the root says so and goes on.
    EXPECT_EQ(world.logs().CountContaining("no galaxyMain is set on the root"), 1);
    EXPECT_EQ(root->CurrentGalaxy(), nullptr);
}

TEST(RootStart, AnUnlockAllWaitingInTheProgressStoreReachesARootThatWakesLater) {
    // The cache is static and can outlive one test's world, so it is emptied before the progress
    // store is created.
    Heddlow::SaveGameHandler::ClearCache();
    Testing::TestWorld world;
    Application::SetIsEditor(true);
    // Written before the ProgressHandler exists, so the store can find it when it loads.
    GamePrefs::SetInt("AllUnlocked", 1);
    world.Create("Progress")->AddComponent<ProgressHandler>();
    // The store loads and starts long before the game scene is active.
    world.StepFrames(3);
    // The precondition of the whole test: with a root already present, the store would have no
    // need to hold the unlock back.
    ASSERT_EQ(GameHandler::UnsafeInstance(), nullptr);

    // The intro is authored on and debugMode is left alone, so both values checked next must have
    // been changed by the unlock. No frame is stepped before those checks.
    GameHandler* root = PlaceRoot(world, [](GameHandler& r) { r.startWithIntro = true; });
    EXPECT_TRUE(root->debugMode) << "taken when the root registers, before its start-up order";
    EXPECT_FALSE(root->startWithIntro);
    world.Step();
    EXPECT_TRUE(root->GetCurrentState()->IsA<StateSunSelect>());
}

// Puzzle selection whose entry moves straight on to the planet selection.
class BouncingPuzzleSelect : public StatePuzzleSelect {
    ZE_OBJECT(BouncingPuzzleSelect, "Tests.BouncingPuzzleSelect", StatePuzzleSelect)

public:
    // Replaces the base entry entirely and changes state while the outer ChangeState is still
    // running. The cast needs the state machine to be a GameHandler, as it is in the test below.
    void OnEnterState() override { static_cast<GameHandler*>(stateMachine())->ChangeState<StatePlanetSelect>(); }
};

// The outer change asks for a puzzle view, but its entry ends on the planet selection. A flag
// taken from the requested state after that entry returned would be left true.
TEST(RootStart, ThePuzzleViewFlagDescribesTheStateTheMachineEndsIn) {
    Testing::TestWorld world;
    // The game scene's scheduler: the states' entries start tweens.
    world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
    // Stays active throughout, unlike the object in PlaceRoot; the GameHandler is still added
    // last, when its states are already beneath it.
    GameObject* go = world.Create("GameHandler");
    AddState<StateGameTitle>(world, go);
    AddState<StatePlanetSelect>(world, go);
    AddState<BouncingPuzzleSelect>(world, go);
    auto* root = go->AddComponent<GameHandler>();
    world.Step();

    // Asks for the base type. The bouncing subclass answers, being the one puzzle selection under
    // this root.
    root->ChangeState<StatePuzzleSelect>();
    EXPECT_TRUE(root->GetCurrentState()->IsA<StatePlanetSelect>());
    EXPECT_FALSE(root->InPuzzleView()) << "the planet selection is not a puzzle view";
}

}  // namespace
