// The first planet's last puzzle, its planet-complete sequence and a jam, played from the start-up
// scene on the built pack once with a gamepad and once with mouse and keyboard: a returning player
// holds five gold puzzles of the first planet, starts the game, reaches the planet through the
// galaxy and its sun system, turns it to the sixth puzzle, solves it with the solver's gold
// moves, takes the released instrument into jam mode, records a note, saves the jam and finds it
// in the record crate. Every action goes through the drivers' own devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EarlierRun.h"
#include "MainRoad.h"
#include "MouseKeyboardDriver.h"
#include "PadDriver.h"
#include "PuzzlePlayFixture.h"
#include "TouchDrag.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "foundation/input/GameManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/UniqueId.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeObjectBase.h"
#include "jam/RecorderRecording.h"
#include "jam/crate/UIJamModeRecordButton.h"
#include "jam/interfaces/JamModeInputInterfaceController.h"
#include "puzzle/path/PuzzleSolutionObject.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"

using namespace Engine;
using Playthrough::kDt;
using PuzzlePlay::PackSources;
using PuzzleTools::PlanetSource;
using PuzzleTools::PuzzleSource;

namespace {

constexpr const char* kStateLine = "#StateMachineBase#change state ";
constexpr const char* kFirstPlanet = "Tinewood";

Zephyn::GameHandler* Root() { return Zephyn::GameHandler::UnsafeInstance(); }

// The road as the playthrough lends it, over this test's world.
class WorldRoad : public Playthrough::Road {
public:
    explicit WorldRoad(Testing::TestWorld& world) : _world(world) {}
    Testing::TestWorld& World() override { return _world; }
    void Step(int frames) override {
        for (int i = 0; i < frames; ++i) _world.Step(kDt);
    }
    void Wait(float seconds) override { _world.AdvanceSeconds(seconds, kDt); }
    bool StepUntil(const std::function<bool()>& done, float seconds) override {
        for (float t = 0.0f; t < seconds; t += kDt) {
            if (done()) return true;
            _world.Step(kDt);
        }
        return done();
    }
    std::string CurrentState() const override {
        const auto* state = Root() ? Root()->GetCurrentState() : nullptr;
        return state ? state->GetTypeName() : "none";
    }
    Vector2 OnScreen(const Vector3& world) const override {
        auto* controller = Zephyn::CameraController::Instance();
        Camera* camera = controller ? controller->Camera() : nullptr;
        if (!camera) return {};
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector2 ScreenCentre() const override { return {float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f}; }

private:
    Testing::TestWorld& _world;
};

// The whole stored form of a save file (progress or jam), unpacked; null when absent or unreadable.
nlohmann::json StoredFile(const std::string& name) {
    Heddlow::SaveGameHandler::WaitForWrites();
    std::ifstream in(PersistentData::Path() / name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 2 || bytes[0] != 0xDE) return nullptr;
    const std::vector<uint8_t> text = Gzip::Decompress(std::span<const uint8_t>(bytes).subspan(1), 1u << 22);
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

class InputKinds : public ::testing::Test {
protected:
    void SetUp() override {
        MainRoad::SeedRandom();
        Heddlow::SaveGameHandler::ClearCache();
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        QualitySettings::LoadLevels("render/QualitySettings.asset.json");
        for (const PlanetSource& p : PackSources())
            if (p.name == kFirstPlanet) planet = &p;
        ASSERT_NE(planet, nullptr);
        ASSERT_GE(planet->puzzles.size(), 6u);
    }
    void TearDown() override {
        Heddlow::SaveGameHandler::ClearCache();
        Platform::SetProfile(Platform::kDefaultProfile);
    }

    // Intro and first play done, five gold puzzles: written by the game's own save handler and
    // let go, so the run loads it from disk.
    void WriteProgress() {
        ASSERT_NO_FATAL_FAILURE(EarlierRun::Write(world, planet, 5, kDt));
    }

    std::vector<std::string> StateLines() {
        std::vector<std::string> lines;
        for (const LogEntry& e : world.logs().Entries())
            if (e.message.starts_with(kStateLine)) lines.push_back(e.message.substr(std::string(kStateLine).size()));
        return lines;
    }
    std::string Complaints() {
        std::string out;
        for (const LogEntry& e : world.logs().Entries())
            if (e.type != LogType::Log) out += e.message + "\n";
        return out;
    }
    // Answers whether the state came; on a failure the states so far and the complaints are added.
    ::testing::AssertionResult WaitForState(const std::string& type, float seconds) {
        if (road.StepUntil([&] { return road.CurrentState() == type; }, seconds)) return ::testing::AssertionSuccess();
        std::string lines;
        for (const std::string& l : StateLines()) lines += l + " ";
        return ::testing::AssertionFailure() << "no " << type << " after " << seconds << " s; states: " << lines << "\n"
                                             << Complaints();
    }

    // The road from the start-up scene to the record crate with the saved jam, through driver.
    void PlayTheRoad(Playthrough::RoadDriver& driver, const std::function<void()>& inLayout);

    Testing::TestWorld world;
    WorldRoad road{world};
    const PlanetSource* planet = nullptr;
};

void InputKinds::PlayTheRoad(Playthrough::RoadDriver& driver, const std::function<void()>& inLayout) {
    ASSERT_NO_FATAL_FAILURE(WriteProgress());
    const std::string sixthName = planet->puzzles[5].name;
    const PuzzleTools::SolveResult solved = MainRoad::SolveSixthAlone(*planet);
    ASSERT_TRUE(solved.gold) << solved.error;

    ASSERT_TRUE(SceneManager::LoadBuildList("build.json"));
    SceneManager::LoadScene(0);
    ASSERT_TRUE(road.StepUntil([&] { return road.CurrentState() == "Zephyn.StateGameTitle" && !Scenes::FindLoaded("Startup"); }, 20.0f))
        << road.CurrentState();
    driver.Begin(road);
    road.Wait(1.0f);
    ASSERT_NO_FATAL_FAILURE(inLayout());

    driver.StartFromTitle(road);
    ASSERT_TRUE(WaitForState("Zephyn.StateSunSelect", 10.0f)) << driver.Name() << " " << road.CurrentState();
    road.Wait(4.0f);

    auto* galaxy = Zephyn::GalaxyManager::Instance();
    ASSERT_TRUE(galaxy && !galaxy->suns.empty() && galaxy->suns.front().get());
    Zephyn::SunObject* sun = galaxy->suns.front().get();
    driver.PickSun(road, *sun);
    ASSERT_TRUE(WaitForState("Zephyn.StateSunInfo", 5.0f)) << road.CurrentState();
    road.Wait(1.5f);
    driver.EnterSun(road, *sun);
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetSelect", 10.0f)) << road.CurrentState();
    Zephyn::Planet* first = nullptr;
    ASSERT_TRUE(road.StepUntil([&] { return (first = MainRoad::PlanetWithId(planet->planetID)) != nullptr; }, 3.0f));
    road.Wait(2.0f);

    driver.PickPlanet(road, *first);
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetInfo", 5.0f)) << road.CurrentState();
    road.Wait(1.5f);
    driver.EnterPlanet(road, *first);
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleSelect", 5.0f)) << road.CurrentState();
    road.Wait(3.0f);

    Zephyn::PuzzleController* sixth = MainRoad::PuzzleNamed(first, sixthName);
    ASSERT_NE(sixth, nullptr);
    ASSERT_NO_FATAL_FAILURE(driver.TurnTowards(road, *first, *sixth));
    ASSERT_FALSE(::testing::Test::HasFailure()) << driver.Name() << " did not turn the planet";
    road.Wait(0.5f);
    driver.EnterPuzzle(road, *sixth);
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleSolving", 5.0f)) << road.CurrentState() << "\n" << Complaints();
    ASSERT_EQ(Root()->CurrentPuzzle(), sixth);
    road.Wait(2.0f);

    for (const PuzzleTools::SolverMove& m : solved.moves) {
        road.Wait(0.6f);
        ASSERT_NO_FATAL_FAILURE(driver.PlayMove(road, *sixth, m, ""));
        ASSERT_EQ(::testing::Test::HasFailure(), false) << "at the move " << m.text;
        road.Wait(0.6f);
    }

    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleComplete", 3.0f)) << road.CurrentState();
    EXPECT_EQ(sixth->GetPuzzleCompletionState(), Zephyn::PuzzleCompletionStates::Gold);
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetComplete", 10.0f)) << road.CurrentState();
    // The sequence holds the released instrument: once to read about it, once to take it.
    road.Wait(10.0f);
    driver.Continue(road);
    road.Wait(1.0f);
    driver.Continue(road);
    ASSERT_TRUE(WaitForState("Zephyn.StateJamMode", 10.0f)) << road.CurrentState();

    // Jam: recording on once the recorder runs, a note into the loop, saved into the crate.
    auto* jam = Zephyn::JamMode::JamModeHandler::Instance();
    ASSERT_NE(jam, nullptr);
    ASSERT_TRUE(road.StepUntil([&] { return jam->CurrentInterface() != nullptr && jam->CurrentRecording() != nullptr; }, 6.0f));
    road.Wait(3.0f);
    driver.ToggleRecording(road, *jam);
    ASSERT_TRUE(jam->IsRecording()) << driver.Name() << " did not switch recording on";
    road.Wait(0.5f);
    driver.PlayNote(road, *jam, 0);
    road.Wait(0.5f);
    driver.PlayNote(road, *jam, 1);
    road.Wait(0.5f);
    ASSERT_NE(jam->CurrentRecording(), nullptr);
    EXPECT_FALSE(jam->CurrentRecording()->events.empty()) << "the notes were recorded";
    driver.ToggleRecording(road, *jam);
    EXPECT_FALSE(jam->IsRecording());
    driver.SaveRecording(road, *jam);
    ASSERT_TRUE(WaitForState("Zephyn.StateJamModeComplete", 3.0f)) << road.CurrentState();
    road.Wait(1.5f);
    driver.Continue(road);
    // The record flies into the crate, then the planet's score sequence plays in the sun system.
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetInOrbit", 10.0f));
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetSelect", 10.0f));
    road.Wait(2.0f);
    driver.OpenCrate(road);
    ASSERT_TRUE(WaitForState("Zephyn.StateRecordCrate", 5.0f)) << road.CurrentState();
    road.Wait(2.0f);

    auto* data = first->planetDataObject.get();
    ASSERT_NE(data, nullptr);
    const Zephyn::UI::UIJamModeRecordButton* record = nullptr;
    for (auto* r : Object::FindObjectsOfType<Zephyn::UI::UIJamModeRecordButton>(false))
        if (r->Planet() == data) record = r;
    ASSERT_NE(record, nullptr) << "the crate shows the planet's record";
    EXPECT_TRUE(record->IsUnlocked());

    driver.Leave(road);
    EXPECT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetSelect", 5.0f)) << road.CurrentState();
    driver.End(road);
    road.Wait(1.0f);
    EXPECT_EQ(Complaints(), "") << "nothing complained on the way";

    EXPECT_EQ(StateLines(), (std::vector<std::string>{
                                "Zephyn.StateGameTitle", "Zephyn.StateSunSelect", "Zephyn.StateSunInfo",
                                "Zephyn.GameStates.StatePlanetSelect", "Zephyn.GameStates.StatePlanetInfo",
                                "Zephyn.GameStates.StatePuzzleSelect", "Zephyn.GameStates.StatePuzzleSolving",
                                "Zephyn.GameStates.StatePuzzleComplete", "Zephyn.GameStates.StatePlanetComplete",
                                "Zephyn.StateJamMode", "Zephyn.StateJamModeComplete",
                                // The sun system sends a just-completed planet through its score
                                // sequence from inside its entry, so that change is logged first.
                                "Zephyn.GameStates.StatePlanetInOrbit", "Zephyn.GameStates.StatePlanetSelect",
                                "Zephyn.GameStates.StatePlanetSelect", "Zephyn.StateRecordCrate",
                                "Zephyn.GameStates.StatePlanetSelect"}));

    // What the next start loads: the sixth gold, the planet completed, its jam on disk.
    const nlohmann::json stored = TouchDrag::StoredSolution(planet->PuzzleID(planet->puzzles[5]));
    ASSERT_FALSE(stored.is_null());
    EXPECT_EQ(stored.at("isComplete"), true);
    EXPECT_EQ(stored.at("puzzleScore"), 2);
    EXPECT_TRUE(Zephyn::ProgressHandler::Instance()->GetIsPlanetCompleted(first->PlanetID()));
    const auto* id = first->GetComponent<UniqueId>();
    ASSERT_NE(id, nullptr);
    const nlohmann::json jamFile = StoredFile(id->ShortId() + Heddlow::SaveGameHandler::extension);
    ASSERT_TRUE(jamFile.is_object()) << "the jam file of " << first->PlanetID();
    const std::string text = jamFile.dump();
    EXPECT_NE(text.find("\"events\":[{"), std::string::npos) << "the jam file holds its notes: " << text.substr(0, 400);
}

TEST_F(InputKinds, TheFirstPlanetsLastPuzzleAndAJamWithAGamepad) {
    Playthrough::PadDriver pad;
    PlayTheRoad(pad, [] {
        EXPECT_TRUE(GameManager::InControllerMode());
        EXPECT_NE(dynamic_cast<Zephyn::UI::UIGroupSwitch*>(Zephyn::UI::UIHandler::CurrentUI()), nullptr)
            << "the controller layout is in use";
    });
}

TEST_F(InputKinds, TheFirstPlanetsLastPuzzleAndAJamWithMouseAndKeyboard) {
    // A desktop: the mouse is the pointer, not a finger.
    Platform::SetProfile(PlatformProfile::Desktop);
    Playthrough::MouseKeyboardDriver mouse;
    PlayTheRoad(mouse, [] {
        EXPECT_FALSE(GameManager::InControllerMode());
        EXPECT_NE(dynamic_cast<Zephyn::UI::UIGroupPointer*>(Zephyn::UI::UIHandler::CurrentUI()), nullptr)
            << "the pointer layout is in use";
    });
}

}  // namespace
