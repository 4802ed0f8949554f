// The main road played headless from the start-up scene on the demo pack: a player who has seen
// the intro and holds five gold puzzles of the first planet starts the game, taps through the
// galaxy to that planet, turns it by drags to its sixth puzzle, solves it by drags through the
// input router, and lands in jam mode once the planet-complete sequence is over. Every touch is
// placed where the game camera shows its target.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PuzzlePlayFixture.h"
#include "TouchDrag.h"
#include "engine/backend/headless/HeadlessInput.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "puzzle/path/PuzzleSolutionObject.h"
#include "ui/UIGameTitlePointer.h"
#include "ui/ZephynUIButton.h"
#include "world/CameraController.h"
#include "world/PlanetDataObject.h"
#include "jam/JamModeObjectBase.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"

using namespace Engine;
using PuzzlePlay::PackSources;
using PuzzleTools::PlanetSource;
using PuzzleTools::PuzzleSource;

namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr const char* kStateLine = "#StateMachineBase#change state ";
constexpr const char* kFirstPlanet = "Tinewood";

class MainRoad : public ::testing::Test {
protected:
    void SetUp() override {
        Heddlow::SaveGameHandler::ClearCache();
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        // The player reads the pack's quality levels before its first scene.
        QualitySettings::LoadLevels("render/QualitySettings.asset.json");
        for (const PlanetSource& p : PackSources())
            if (p.name == kFirstPlanet) planet = &p;
        ASSERT_NE(planet, nullptr);
        ASSERT_GE(planet->puzzles.size(), 6u);
    }
    void TearDown() override { Heddlow::SaveGameHandler::ClearCache(); }

    // The progress file a returning player has: intro and first play done, five gold puzzles,
    // written by the game's own save handler and then let go, so the run loads it from disk.
    void WriteProgress() {
        auto* solutions = Assets::Load<Zephyn::PuzzleSolutionObject>("puzzles/PuzzleSolutions.asset.json");
        ASSERT_NE(solutions, nullptr);
        GameObject* holder = world.Create("EarlierRun");
        auto* progress = holder->AddComponent<Zephyn::ProgressHandler>();
        world.Step(kDt);
        progress->RegisterCompletedIntro();
        progress->RegisterFirstPlayComplete();
        progress->RegisterFirstPuzzleComplete();
        for (size_t i = 0; i < 5; ++i) {
            auto solution = solutions->FindSolution(planet->PuzzleID(planet->puzzles[i]));
            ASSERT_NE(solution, nullptr) << planet->puzzles[i].name;
            progress->RegisterPuzzleComplete(solution);
        }
        Heddlow::SaveGameHandler::WaitForWrites();
        Object::DestroyImmediate(holder);
        Heddlow::SaveGameHandler::ClearCache();
        ASSERT_FALSE(TouchDrag::StoredSolution(planet->PuzzleID(planet->puzzles[4])).is_null());
        ASSERT_TRUE(TouchDrag::StoredSolution(planet->PuzzleID(planet->puzzles[5])).is_null());
    }

    Zephyn::GameHandler* Root() const { return Zephyn::GameHandler::UnsafeInstance(); }
    std::string Current() const {
        const auto* root = Root();
        const auto* state = root ? root->GetCurrentState() : nullptr;
        return state ? state->GetTypeName() : "none";
    }
    // The states entered so far, by the machine's own log lines.
    std::vector<std::string> StateLines() {
        std::vector<std::string> lines;
        for (const LogEntry& e : world.logs().Entries())
            if (e.message.starts_with(kStateLine)) lines.push_back(e.message.substr(std::string(kStateLine).size()));
        return lines;
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) {
            if (done()) return true;
            world.Step(kDt);
        }
        return done();
    }
    bool WaitForState(const std::string& type, float seconds) {
        return StepUntil([&] { return Current() == type; }, seconds);
    }

    static Camera* GameCamera() {
        auto* controller = Zephyn::CameraController::Instance();
        return controller ? controller->Camera() : nullptr;
    }
    static Vector2 OnScreen(const Vector3& world) {
        const Vector3 s = GameCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    void Tap(Vector2 at) {
        HeadlessInput::TouchDown(0, at);
        world.Step(kDt);
        HeadlessInput::TouchUp(0, at);
        world.Step(kDt);
        world.Step(kDt);
    }
    // A drag of by pixels over frames, lifted where it ends.
    void Drag(Vector2 from, Vector2 by, int frames = 8) {
        HeadlessInput::TouchDown(0, from);
        world.Step(kDt);
        for (int i = 1; i <= frames; ++i) {
            HeadlessInput::TouchMove(0, from + by * (float(i) / float(frames)));
            world.Step(kDt);
        }
        HeadlessInput::TouchUp(0, from + by);
        world.Step(kDt);
    }

    Zephyn::Planet* FirstPlanet() const {
        for (auto* p : Object::FindObjectsOfType<Zephyn::Planet>(false))
            if (p->PlanetID() == planet->planetID) return p;
        return nullptr;
    }
    static Zephyn::PuzzleController* PuzzleNamed(Zephyn::Planet* p, const std::string& name) {
        for (const auto& puzzle : p->Puzzles())
            if (puzzle && puzzle->gameObject()->name() == name) return puzzle.get();
        return nullptr;
    }
    // How squarely the puzzle faces the camera: -1 straight at it.
    static float Facing(Zephyn::PuzzleController* puzzle) {
        return Vector3::Dot(puzzle->transform()->up(), GameCamera()->transform()->forward());
    }
    // The whole progress record as it stands on disk.
    static nlohmann::json StoredRecord() {
        Heddlow::SaveGameHandler::WaitForWrites();
        std::ifstream in(PersistentData::Path() / "ZephynProgress.qzv", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() < 2 || bytes[0] != 0xDE) return nullptr;
        const std::vector<uint8_t> text = Gzip::Decompress(std::span<const uint8_t>(bytes).subspan(1), 1u << 22);
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    }

    std::string Complaints() {
        std::string out;
        for (const LogEntry& e : world.logs().Entries())
            if (e.type != LogType::Log) out += e.message + "\n";
        return out;
    }

    Testing::TestWorld world;
    const PlanetSource* planet = nullptr;
};

TEST_F(MainRoad, FromTheStartUpSceneToJamModeThroughTheFirstPlanetsSixthPuzzle) {
    ASSERT_NO_FATAL_FAILURE(WriteProgress());
    const std::string sixthName = planet->puzzles[5].name;
    std::vector<const PuzzleSource*> group;
    for (const auto& g : PuzzleTools::PuzzleGroups(*planet))
        if (g.front()->name == sixthName) group = g;
    ASSERT_EQ(group.size(), 1u) << "the sixth puzzle is played alone";
    PuzzleTools::SolverOptions options;
    options.kinds = PuzzleTools::GameKinds();
    const PuzzleTools::SolveResult solved = PuzzleTools::SolveGroup(*planet, group, options);
    ASSERT_TRUE(solved.gold) << solved.error;

    // The start-up scene hands over to the title.
    ASSERT_TRUE(SceneManager::LoadBuildList("build.json"));
    SceneManager::LoadScene(0);
    ASSERT_TRUE(StepUntil([&] { return Current() == "Zephyn.StateGameTitle" && !Scenes::FindLoaded("Startup"); }, 20.0f))
        << Current();
    ASSERT_TRUE(Zephyn::ProgressHandler::Instance()->DidCompleteIntro()) << "the progress file was loaded";

    // Title: the main start, and with the intro seen the galaxy follows.
    world.AdvanceSeconds(1.0f, kDt);
    auto* titlePointer = Object::FindObjectOfType<Zephyn::UI::UIGameTitlePointer>(true);
    ASSERT_TRUE(titlePointer && titlePointer->startButtonMain.get());
    titlePointer->startButtonMain->onTapUp();
    ASSERT_TRUE(WaitForState("Zephyn.StateSunSelect", 10.0f)) << Current();
    world.AdvanceSeconds(4.0f, kDt);

    // Galaxy: the first sun, where the camera shows it.
    auto* galaxy = Zephyn::GalaxyManager::Instance();
    ASSERT_TRUE(galaxy && !galaxy->suns.empty() && galaxy->suns.front().get());
    Zephyn::SunObject* sun = galaxy->suns.front().get();
    Tap(sun->GetSunScreenPosition());
    ASSERT_TRUE(WaitForState("Zephyn.StateSunInfo", 3.0f)) << Current();
    world.AdvanceSeconds(1.5f, kDt);

    // Sun info: a tap on the sun opens its planets.
    Tap(sun->GetSunScreenPosition());
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetSelect", 10.0f)) << Current();
    Zephyn::Planet* first = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (first = FirstPlanet()) != nullptr; }, 3.0f));
    ASSERT_TRUE(StepUntil([&] {
        Zephyn::SunSystem* system = Root()->CurrentSunSystem();
        return system && !system->GetIsAnimating();
    }, 10.0f));
    world.AdvanceSeconds(2.0f, kDt);

    // Planet selection: the first planet under the finger.
    Tap(OnScreen(first->transform()->position()));
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetInfo", 5.0f)) << Current();
    world.AdvanceSeconds(1.5f, kDt);

    // Planet info: a tap on the planet in the middle of the screen.
    Tap(Vector2(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f));
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleSelect", 5.0f)) << Current();
    world.AdvanceSeconds(3.0f, kDt);

    // Puzzle selection: the planet turned by drags until the sixth puzzle faces the camera. Each
    // drag goes the way that brought it closer last time; a worse one tries the next way.
    Zephyn::PuzzleController* sixth = PuzzleNamed(first, sixthName);
    ASSERT_NE(sixth, nullptr);
    const Vector2 centre(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f);
    const Vector2 ways[4] = {{200, 0}, {0, 200}, {-200, 0}, {0, -200}};
    int way = 0;
    for (int i = 0; i < 40 && Facing(sixth) > -0.9f; ++i) {
        const float before = Facing(sixth);
        Drag(centre - ways[way] * 0.5f, ways[way]);
        world.AdvanceSeconds(1.0f, kDt);
        if (Facing(sixth) >= before) way = (way + 1) % 4;
    }
    ASSERT_LT(Facing(sixth), -0.5f) << "the sixth puzzle was never turned to the camera";
    world.AdvanceSeconds(0.5f, kDt);
    Tap(OnScreen(sixth->GetWorldPositionCenter()));
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleSolving", 5.0f)) << Current() << "\n" << Complaints();
    ASSERT_EQ(Root()->CurrentPuzzle(), sixth);
    world.AdvanceSeconds(2.0f, kDt);

    // Puzzle solving: the solver's moves as drags in the puzzle view, where the camera squares the
    // puzzle so every grid direction has its screen diagonal.
    for (const PuzzleTools::SolverMove& m : solved.moves) {
        world.AdvanceSeconds(0.6f, kDt);
        auto* path = sixth->PuzzlePathController();
        const Vector2 step = TouchDrag::ScreenStep(m.direction);
        Vector2 finger = centre + Vector2(0.0f, float(Screen::height()) * 0.3f);
        HeadlessInput::TouchDown(0, finger);
        world.Step(kDt);
        for (int i = 0; i < 12 && !path->PathDrawing(); ++i) {
            finger += step;
            HeadlessInput::TouchMove(0, finger);
            world.Step(kDt);
        }
        ASSERT_TRUE(path->PathDrawing()) << "the drag " << m.direction.ToString() << " started no slide\n" << Complaints();
        ASSERT_TRUE(StepUntil([&] { return !path->PathDrawing(); }, 10.0f));
        world.AdvanceSeconds(0.6f, kDt);
        HeadlessInput::TouchUp(0, finger);
        world.Step(kDt);
    }

    // Puzzle complete, then the planet's own sequence, then jam mode.
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleComplete", 3.0f)) << Current();
    EXPECT_EQ(sixth->GetPuzzleCompletionState(), Zephyn::PuzzleCompletionStates::Gold);
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetComplete", 10.0f)) << Current();
    // The sequence holds the released instrument until the player touches: once to read about
    // it, once more to take it into jam mode.
    world.AdvanceSeconds(10.0f, kDt);
    Tap(centre);
    world.AdvanceSeconds(1.0f, kDt);
    Tap(centre);
    ASSERT_TRUE(WaitForState("Zephyn.StateJamMode", 10.0f)) << Current();
    EXPECT_EQ(Complaints(), "") << "nothing complained on the way";

    EXPECT_EQ(StateLines(), (std::vector<std::string>{
                                "Zephyn.StateGameTitle", "Zephyn.StateSunSelect", "Zephyn.StateSunInfo",
                                "Zephyn.GameStates.StatePlanetSelect", "Zephyn.GameStates.StatePlanetInfo",
                                "Zephyn.GameStates.StatePuzzleSelect", "Zephyn.GameStates.StatePuzzleSolving",
                                "Zephyn.GameStates.StatePuzzleComplete", "Zephyn.GameStates.StatePlanetComplete",
                                "Zephyn.StateJamMode"}));

    // What the next start loads: the sixth gold, the planet completed and its instrument unlocked.
    const nlohmann::json stored = TouchDrag::StoredSolution(planet->PuzzleID(planet->puzzles[5]));
    ASSERT_FALSE(stored.is_null());
    EXPECT_EQ(stored.at("isComplete"), true);
    EXPECT_EQ(stored.at("puzzleScore"), 2);
    auto* progress = Zephyn::ProgressHandler::Instance();
    EXPECT_TRUE(progress->GetIsPlanetCompleted(first->PlanetID()));
    auto* data = first->planetDataObject.get();
    ASSERT_TRUE(data && data->jamModeInstrument.get());
    const std::string instrument = data->jamModeInstrument->jamObjectName;
    EXPECT_TRUE(progress->GetIsInstrumentUnlocked(instrument));
    const nlohmann::json onDisk = StoredRecord();
    EXPECT_NE(onDisk.dump().find("\"" + first->PlanetID() + "\""), std::string::npos) << "the completed planet";
    EXPECT_NE(onDisk.dump().find("\"" + instrument + "\""), std::string::npos) << "the unlocked instrument";
}

}  // namespace
