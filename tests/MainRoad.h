#pragma once
// The main road, shared by the headless run (content tests) and the windowed one (window tests):
// a player who has seen the intro and holds five gold puzzles of the first planet starts the game
// from the start-up scene on the demo pack, taps through the galaxy to that planet, turns it by
// drags to its sixth puzzle, solves it by drags through the input router, and lands in jam mode
// once the planet-complete sequence is over. Every touch is placed where the game camera shows its
// target. A run supplies how a frame is stepped and how a finger reaches the game, and may look at
// the screen at each place the road passes (Reached), stepping frames of its own there.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EarlierRun.h"
#include "PuzzleSource.h"
#include "Solver.h"
#include "TouchDrag.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "jam/JamModeObjectBase.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PuzzlePathController.h"
#include "puzzle/path/PuzzleSolutionObject.h"
#include "ui/UIGameTitlePointer.h"
#include "ui/ZephynUIButton.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"

namespace MainRoad {

constexpr float kDt = 1.0f / 30.0f;
constexpr const char* kStateLine = "#StateMachineBase#change state ";
constexpr const char* kFirstPlanet = "Tinewood";

// The places the road stops at to let a run look, in the order it passes them.
enum class Place {
    Title,          // the title, its start button shown
    Galaxy,         // the galaxy view, settled
    SunSystem,      // the first sun's planets, settled
    Planet,         // the first planet's information
    PuzzleSelect,   // the sixth puzzle facing the camera
    Solving,        // half of the sixth puzzle's moves made
    Solved,         // the last move made, the path drawn over every cell it took
    PuzzleComplete, // the puzzle-complete panel up
    PlanetComplete, // the instrument released over the dimmed sky
    JamMode,        // the jam screen
};

// The seed a road starts the shared generator from: the planets' start angles, orbit speeds and
// spins come from it, so a run with one seed replays exactly. ZEPHYN_TEST_SEED replays another
// run's seed; the one in use is printed for that.
inline constexpr int kSeed = 1;
inline int SeedRandom() {
    int seed = kSeed;
    if (const char* text = std::getenv("ZEPHYN_TEST_SEED"); text && *text) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (*end == '\0' && value >= INT_MIN && value <= INT_MAX)
            seed = int(value);
        else
            ADD_FAILURE() << "ZEPHYN_TEST_SEED is not a whole number: " << text;
    }
    Engine::Random::InitState(seed);
    std::printf("random seed %d (ZEPHYN_TEST_SEED=%d replays this run)\n", seed, seed);
    std::fflush(stdout);
    return seed;
}

inline Engine::Camera* GameCamera() {
    auto* controller = Zephyn::CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

// How squarely the puzzle faces the game camera: -1 straight at it, +1 on the far side (and +1
// without a camera).
inline float Facing(const Zephyn::PuzzleController& puzzle) {
    const Engine::Camera* camera = GameCamera();
    return camera ? Engine::Vector3::Dot(puzzle.transform()->up(), camera->transform()->forward()) : 1.0f;
}

// The loaded planet with that id; null while none is.
inline Zephyn::Planet* PlanetWithId(const std::string& id) {
    for (auto* p : Engine::Object::FindObjectsOfType<Zephyn::Planet>(false))
        if (p->PlanetID() == id) return p;
    return nullptr;
}
inline Zephyn::PuzzleController* PuzzleNamed(Zephyn::Planet* planet, const std::string& name) {
    if (!planet) return nullptr;
    for (const auto& puzzle : planet->Puzzles())
        if (puzzle && puzzle->gameObject()->name() == name) return puzzle.get();
    return nullptr;
}

// The solver's gold moves for a planet's sixth puzzle, which the road plays alone; not gold, with
// the reason in its error, when the puzzle is part of a group.
inline PuzzleTools::SolveResult SolveSixthAlone(const PuzzleTools::PlanetSource& planet) {
    const std::string sixthName = planet.puzzles[5].name;
    std::vector<const PuzzleTools::PuzzleSource*> group;
    for (const auto& g : PuzzleTools::PuzzleGroups(planet))
        if (g.front()->name == sixthName) group = g;
    if (group.size() != 1u) {
        PuzzleTools::SolveResult alone;
        alone.error = "the sixth puzzle is not played alone";
        return alone;
    }
    PuzzleTools::SolverOptions options;
    options.kinds = PuzzleTools::GameKinds();
    return PuzzleTools::SolveGroup(planet, group, options);
}

// One turn of a planet as a driver gives it: the screen way to drag or push (unit length, x right,
// y up) and about how many degrees it should bring the puzzle round.
struct Turn {
    Engine::Vector2 way;
    float degrees = 0.0f;
};

// The length in pixels of a drag on a planet that turns it about degrees: a planet turns about 40
// degrees for a drag of a sixth of the screen's width, counting its coast. Never so short that the
// game takes it for a tap on a puzzle, nor longer than the screen's shorter side holds.
inline float DragLength(float degrees) {
    const float w = float(Engine::Screen::width()), h = float(Engine::Screen::height());
    return std::clamp(degrees * w / 250.0f, 0.08f * std::max(w, h), 0.7f * std::min(w, h));
}

// Turns a planet until the puzzle faces the camera more squarely than goal, the way a player
// does: look where the puzzle stands, turn it towards the middle of the planet, look again. A turn
// that carried it past the middle makes the next ones shorter; one that took it further away
// turns the other way round from then on. give makes one turn with the driver's own input and
// lets the planet come to rest. Answers whether the puzzle got there within maxTurns; trail gets
// the facing after each turn, for a failure message.
inline bool TurnUntilFacing(const Zephyn::PuzzleController& puzzle, float goal, int maxTurns,
                            const std::function<void(const Turn&)>& give, std::string* trail = nullptr) {
    constexpr float kDegrees = 180.0f / 3.14159265f;
    float gain = 1.0f, sense = 1.0f, lastAngle = -1.0f;
    Engine::Vector2 lastOffset, way(1.0f, 0.0f);
    for (int i = 0; i < maxTurns; ++i) {
        const float facing = Facing(puzzle);
        if (facing < goal) return true;
        const Engine::Camera* camera = GameCamera();
        if (!camera) break;
        const Engine::Transform* eye = camera->transform();
        const Engine::Vector3 normal = puzzle.transform()->up();
        // Where the puzzle stands from the planet's middle as the camera sees it.
        const Engine::Vector2 offset(Engine::Vector3::Dot(normal, eye->right()), Engine::Vector3::Dot(normal, eye->up()));
        const float angle = std::acos(std::clamp(-facing, -1.0f, 1.0f)) * kDegrees;
        if (lastAngle >= 0.0f && angle > lastAngle + 1.0f) {
            if (Engine::Vector2::Dot(offset, lastOffset) < 0.0f)
                gain = std::max(gain * 0.5f, 0.125f);
            else
                sense = -sense;
        }
        // The near side dragged towards the middle brings a puzzle standing on it there; one on
        // the far side goes out over the rim the opposite way and comes round onto the near side.
        // Straight behind, any way will do, so the last one is kept.
        if (offset.magnitude() > 0.05f) way = offset.normalized() * -sense;
        lastAngle = angle;
        lastOffset = offset;
        give({way, angle * gain});
        if (trail) *trail += " " + std::to_string(Facing(puzzle));
    }
    return Facing(puzzle) < goal;
}

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom();
        Heddlow::SaveGameHandler::ClearCache();
        Engine::Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        // The player reads the pack's quality levels before its first scene.
        Engine::QualitySettings::LoadLevels("render/QualitySettings.asset.json");
        static const std::vector<PuzzleTools::PlanetSource> sources =
            PuzzleTools::ReadPuzzleSources(std::filesystem::path(ZEPHYN_SOURCE_DIR) / "content");
        for (const PuzzleTools::PlanetSource& p : sources)
            if (p.name == kFirstPlanet) planet = &p;
        ASSERT_NE(planet, nullptr);
        ASSERT_GE(planet->puzzles.size(), 6u);
    }
    void TearDown() override { Heddlow::SaveGameHandler::ClearCache(); }

    // One frame of the run.
    virtual void Frame() { world.Step(kDt); }
    // Finger 0 of the player, in screen pixels from the bottom-left.
    virtual void TouchDown(Engine::Vector2 at) { Engine::HeadlessInput::TouchDown(0, at); }
    virtual void TouchMove(Engine::Vector2 at) { Engine::HeadlessInput::TouchMove(0, at); }
    virtual void TouchUp(Engine::Vector2 at) { Engine::HeadlessInput::TouchUp(0, at); }
    // The road is at place; a run may step frames here, as long as it leaves the game where it was.
    virtual void Reached(Place) {}

    void Run(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) Frame();
    }

    // The progress file a returning player has: intro and first play done, five gold puzzles,
    // written by the game's own save handler and then let go, so the run loads it from disk.
    void WriteProgress() {
        ASSERT_NO_FATAL_FAILURE(EarlierRun::Write(world, planet, 5, kDt));
        ASSERT_FALSE(TouchDrag::StoredSolution(planet->PuzzleID(planet->puzzles[4])).is_null());
        ASSERT_TRUE(TouchDrag::StoredSolution(planet->PuzzleID(planet->puzzles[5])).is_null());
    }

    static Zephyn::GameHandler* Root() { return Zephyn::GameHandler::UnsafeInstance(); }
    static std::string Current() {
        const auto* root = Root();
        const auto* state = root ? root->GetCurrentState() : nullptr;
        return state ? state->GetTypeName() : "none";
    }
    // The states entered so far, by the machine's own log lines.
    std::vector<std::string> StateLines() {
        std::vector<std::string> lines;
        for (const Engine::LogEntry& e : world.logs().Entries())
            if (e.message.starts_with(kStateLine)) lines.push_back(e.message.substr(std::string(kStateLine).size()));
        return lines;
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    bool WaitForState(const std::string& type, float seconds) {
        return StepUntil([&] { return Current() == type; }, seconds);
    }

    static Engine::Camera* GameCamera() { return MainRoad::GameCamera(); }
    static Engine::Vector2 OnScreen(const Engine::Vector3& world) {
        const Engine::Vector3 s = GameCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static Engine::Vector2 Centre() { return {float(Engine::Screen::width()) * 0.5f, float(Engine::Screen::height()) * 0.5f}; }

    void Tap(Engine::Vector2 at) {
        TouchDown(at);
        Frame();
        TouchUp(at);
        Frame();
        Frame();
    }
    // A drag of by pixels over frames, lifted where it ends.
    void Drag(Engine::Vector2 from, Engine::Vector2 by, int frames = 8) {
        TouchDown(from);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            TouchMove(from + by * (float(i) / float(frames)));
            Frame();
        }
        TouchUp(from + by);
        Frame();
    }

    Zephyn::Planet* FirstPlanet() const { return PlanetWithId(planet->planetID); }
    static Zephyn::PuzzleController* PuzzleNamed(Zephyn::Planet* p, const std::string& name) {
        return MainRoad::PuzzleNamed(p, name);
    }
    static float Facing(Zephyn::PuzzleController* puzzle) { return MainRoad::Facing(*puzzle); }
    // The whole progress record as it stands on disk.
    static nlohmann::json StoredRecord() {
        Heddlow::SaveGameHandler::WaitForWrites();
        std::ifstream in(Engine::PersistentData::Path() / "ZephynProgress.qzv", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() < 2 || bytes[0] != 0xDE) return nullptr;
        const std::vector<uint8_t> text = Engine::Gzip::Decompress(std::span<const uint8_t>(bytes).subspan(1), 1u << 22);
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    }

    std::string Complaints() {
        std::string out;
        for (const Engine::LogEntry& e : world.logs().Entries())
            if (e.type != Engine::LogType::Log) out += e.message + "\n";
        return out;
    }

    // The road from the start-up scene to jam mode; fails the test where it cannot go on.
    void Play() {
        ASSERT_NO_FATAL_FAILURE(WriteProgress());
        const std::string sixthName = planet->puzzles[5].name;
        const PuzzleTools::SolveResult solved = SolveSixthAlone(*planet);
        ASSERT_TRUE(solved.gold) << solved.error;
        ASSERT_GE(solved.moves.size(), 2u);

        // The start-up scene hands over to the title.
        ASSERT_TRUE(Engine::SceneManager::LoadBuildList("build.json"));
        Engine::SceneManager::LoadScene(0);
        ASSERT_TRUE(StepUntil([&] { return Current() == "Zephyn.StateGameTitle" && !Engine::Scenes::FindLoaded("Startup"); },
                              20.0f))
            << Current();
        ASSERT_TRUE(Zephyn::ProgressHandler::Instance()->DidCompleteIntro()) << "the progress file was loaded";

        // Title: the main start, and with the intro seen the galaxy follows.
        Run(1.0f);
        auto* titlePointer = Engine::Object::FindObjectOfType<Zephyn::UI::UIGameTitlePointer>(true);
        ASSERT_TRUE(titlePointer && titlePointer->startButtonMain.get());
        ASSERT_NO_FATAL_FAILURE(Reached(Place::Title));
        titlePointer->startButtonMain->onTapUp();
        ASSERT_TRUE(WaitForState("Zephyn.StateSunSelect", 10.0f)) << Current();
        Run(4.0f);

        // Galaxy: the first sun, where the camera shows it.
        auto* galaxy = Zephyn::GalaxyManager::Instance();
        ASSERT_TRUE(galaxy && !galaxy->suns.empty() && galaxy->suns.front().get());
        Zephyn::SunObject* sun = galaxy->suns.front().get();
        ASSERT_NO_FATAL_FAILURE(Reached(Place::Galaxy));
        ASSERT_EQ(Current(), "Zephyn.StateSunSelect") << "the galaxy view was left while looked at";
        Tap(sun->GetSunScreenPosition());
        ASSERT_TRUE(WaitForState("Zephyn.StateSunInfo", 3.0f)) << Current();
        Run(1.5f);

        // Sun info: a tap on the sun opens its planets.
        Tap(sun->GetSunScreenPosition());
        ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetSelect", 10.0f)) << Current();
        ASSERT_TRUE(StepUntil([&] { return (first = FirstPlanet()) != nullptr; }, 3.0f));
        ASSERT_TRUE(StepUntil([&] {
            Zephyn::SunSystem* system = Root()->CurrentSunSystem();
            return system && !system->GetIsAnimating();
        }, 10.0f));
        Run(2.0f);
        ASSERT_NO_FATAL_FAILURE(Reached(Place::SunSystem));

        // Planet selection: the first planet under the finger.
        Tap(OnScreen(first->transform()->position()));
        ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetInfo", 5.0f)) << Current();
        Run(1.5f);
        ASSERT_NO_FATAL_FAILURE(Reached(Place::Planet));

        // Planet info: a tap on the planet in the middle of the screen.
        Tap(Centre());
        ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleSelect", 5.0f)) << Current();
        Run(3.0f);

        // Puzzle selection: the planet turned by drags until the sixth puzzle faces the camera.
        sixth = PuzzleNamed(first, sixthName);
        ASSERT_NE(sixth, nullptr);
        std::string turns;
        TurnUntilFacing(*sixth, -0.9f, 40, [&](const Turn& turn) {
            const Engine::Vector2 by = turn.way * DragLength(turn.degrees);
            Drag(Centre() - by * 0.5f, by);
            Run(1.0f);
        }, &turns);
        ASSERT_LT(Facing(sixth), -0.5f) << "the sixth puzzle was never turned to the camera; facings:" << turns;
        Run(0.5f);
        ASSERT_NO_FATAL_FAILURE(Reached(Place::PuzzleSelect));
        Tap(OnScreen(sixth->GetWorldPositionCenter()));
        ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleSolving", 5.0f)) << Current() << "\n" << Complaints();
        ASSERT_EQ(Root()->CurrentPuzzle(), sixth);
        Run(2.0f);

        // Puzzle solving: the solver's moves as drags in the puzzle view, where the camera squares
        // the puzzle so every grid direction has its screen diagonal.
        for (size_t k = 0; k < solved.moves.size(); ++k) {
            const PuzzleTools::SolverMove& m = solved.moves[k];
            Run(0.6f);
            auto* path = sixth->PuzzlePathController();
            const Engine::Vector2 step = TouchDrag::ScreenStep(m.direction);
            Engine::Vector2 finger = Centre() + Engine::Vector2(0.0f, float(Engine::Screen::height()) * 0.3f);
            TouchDown(finger);
            Frame();
            for (int i = 0; i < 12 && !path->PathDrawing(); ++i) {
                finger += step;
                TouchMove(finger);
                Frame();
            }
            ASSERT_TRUE(path->PathDrawing()) << "the drag " << m.direction.ToString() << " started no slide\n"
                                             << Complaints();
            ASSERT_TRUE(StepUntil([&] { return !path->PathDrawing(); }, 10.0f));
            if (k + 1 == solved.moves.size() / 2) {
                ASSERT_NO_FATAL_FAILURE(Reached(Place::Solving));
            }
            if (k + 1 == solved.moves.size()) {
                ASSERT_NO_FATAL_FAILURE(Reached(Place::Solved));
            }
            Run(0.6f);
            TouchUp(finger);
            Frame();
        }

        // Puzzle complete, then the planet's own sequence, then jam mode.
        ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleComplete", 3.0f)) << Current();
        EXPECT_EQ(sixth->GetPuzzleCompletionState(), Zephyn::PuzzleCompletionStates::Gold);
        Run(1.5f);
        ASSERT_EQ(Current(), "Zephyn.GameStates.StatePuzzleComplete");
        ASSERT_NO_FATAL_FAILURE(Reached(Place::PuzzleComplete));
        ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetComplete", 10.0f)) << Current();
        // The sequence holds the released instrument until the player touches: once to read
        // about it, once more to take it into jam mode.
        Run(10.0f);
        ASSERT_NO_FATAL_FAILURE(Reached(Place::PlanetComplete));
        Tap(Centre());
        Run(1.0f);
        Tap(Centre());
        ASSERT_TRUE(WaitForState("Zephyn.StateJamMode", 10.0f)) << Current();
        Run(2.0f);
        ASSERT_NO_FATAL_FAILURE(Reached(Place::JamMode));
    }

    // What the next start loads: the sixth gold, the planet completed and its instrument unlocked.
    void ExpectPlanetCompletedOnDisk() {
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

    Engine::Testing::TestWorld world;
    const PuzzleTools::PlanetSource* planet = nullptr;
    // Set once the road reaches them.
    Zephyn::Planet* first = nullptr;
    Zephyn::PuzzleController* sixth = nullptr;
};

}  // namespace MainRoad
