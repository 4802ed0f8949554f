// The whole galaxy played headless on simulated time from a fresh data folder, as a new player
// meets it: the start-up scene hands over to the title, the intro plays into the first puzzle,
// then every sun system, planet and puzzle in the order the game unlocks them, each puzzle solved
// with the solver's gold solution through the real input path, each planet's jam recorded, saved
// and found in the record crate, the galaxy's completion and the outro, and the title again. The
// files are then read by other programs than the game (gzip, python's json), and a second start on
// the same folder finds the galaxy as the first one left it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MainRoad.h"
#include "MouseKeyboardDriver.h"
#include "PadDriver.h"
#include "PuzzleSource.h"
#include "Solver.h"
#include "RoadDriver.h"
#include "ScreenTargets.h"
#include "TouchDriver.h"
#include "audio/Metronome.h"
#include "audio/RecorderEvent.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "foundation/UniqueId.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"
#include "jam/crate/UIJamModeRecordButton.h"
#include "jam/states/StateJamModeComplete.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/BumpyBlock.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/path/PuzzlePathController.h"
#include "ui/TutorialHandler.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "ui/UIRecordCrateButton.h"
#include "ui/UITutorialMessage.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"

using namespace Engine;
namespace fs = std::filesystem;
using PuzzleTools::PlanetSource;
using PuzzleTools::PuzzleSource;

namespace Playthrough {
namespace {

constexpr const char* kStateLine = "#StateMachineBase#change state ";

// One group of connected puzzles and the solver's shortest gold way through it.
struct Group {
    std::vector<const PuzzleSource*> puzzles;
    PuzzleTools::SolveResult solved;
};

struct PlanetPlan {
    const PlanetSource* source = nullptr;
    std::vector<Group> groups;
};

// The pack's planets with their gold solutions, solved once for the whole binary.
const std::vector<PlanetPlan>& Plans() {
    static const std::vector<PlanetPlan> plans = [] {
        std::vector<PlanetPlan> out;
        PuzzleTools::SolverOptions options;
        options.kinds = PuzzleTools::GameKinds();
        static const std::vector<PlanetSource> sources =
            PuzzleTools::ReadPuzzleSources(fs::path(ZEPHYN_SOURCE_DIR) / "content");
        for (const PlanetSource& planet : sources) {
            PlanetPlan plan;
            plan.source = &planet;
            for (const auto& group : PuzzleTools::PuzzleGroups(planet))
                plan.groups.push_back({group, PuzzleTools::SolveGroup(planet, group, options)});
            out.push_back(std::move(plan));
        }
        return out;
    }();
    return plans;
}

const std::shared_ptr<const PuzzleTools::SolverKind>& KindOf(const PuzzleTools::SolverMove& m) {
    static const auto kinds = PuzzleTools::GameKinds();
    return kinds[size_t(m.kind)];
}

std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class GalaxyRoad : public ::testing::Test, public Road {
protected:
    void SetUp() override {
        MainRoad::SeedRandom();
        const char* tmp = std::getenv("ZEPHYN_TEST_TMP");
        // A folder of each test's own: ctest runs the galaxy roads side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        _data = fs::path(tmp ? tmp : fs::temp_directory_path().string()) /
                ("playthrough-data-" + test.substr(0, 24) + "-" + std::to_string(getpid()));
        std::error_code ec;
        fs::remove_all(_data, ec);
        fs::create_directories(_data);
        ASSERT_EQ(Plans().size(), 12u);
        for (const PlanetPlan& plan : Plans())
            for (const Group& g : plan.groups) ASSERT_TRUE(g.solved.gold) << plan.source->name << ": " << g.solved.error;
    }
    void TearDown() override {
        EndRun();
        // A failed run's folder stays for a look; the others would only pile up.
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(_data, ec);
    }

    // Road
    Testing::TestWorld& World() override { return *_world; }
    void Step(int frames) override {
        for (int i = 0; i < frames; ++i) _world->Step(kDt);
        _frames += frames;
    }
    void Wait(float seconds) override { Step(int(std::ceil(seconds / kDt - 1e-4f))); }
    bool StepUntil(const std::function<bool()>& done, float seconds) override {
        for (float t = 0.0f; t < seconds; t += kDt) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    std::string CurrentState() const override {
        const auto* root = Zephyn::GameHandler::UnsafeInstance();
        const auto* state = root ? root->GetCurrentState() : nullptr;
        return state ? state->GetTypeName() : "none";
    }
    Vector2 OnScreen(const Vector3& world) const override { return WorldOnScreen(world); }
    Vector2 ScreenCentre() const override { return {float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f}; }

    // A start of the game on the data folder: the engine fresh, the pack's content, the start-up scene.
    void StartRun() {
        Heddlow::SaveGameHandler::ClearCache();
        _world = std::make_unique<Testing::TestWorld>();
        Application::SetPersistentDataPath(_data.string());
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        // The player reads the pack's quality levels before its first scene.
        QualitySettings::LoadLevels("render/QualitySettings.asset.json");
        ASSERT_TRUE(SceneManager::LoadBuildList("build.json"));
        SceneManager::LoadScene(0);
    }
    void EndRun() {
        if (!_world) return;
        Heddlow::SaveGameHandler::WaitForWrites();
        _world.reset();
        Heddlow::SaveGameHandler::ClearCache();
        QualitySettings::Reset();
        Screen::Reset();
        Platform::SetProfile(Platform::kDefaultProfile);
    }

    bool WaitFor(const std::string& type, float seconds) {
        return StepUntil([&] { return CurrentState() == type; }, seconds);
    }
    std::string Trail() {
        std::string out = "now in " + CurrentState() + "; the last states:";
        const auto lines = StateLines();
        for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) out += " " + lines[i];
        return out + "\n" + Complaints();
    }
    std::vector<std::string> StateLines() {
        std::vector<std::string> lines;
        for (const LogEntry& e : _world->logs().Entries())
            if (e.message.starts_with(kStateLine)) lines.push_back(e.message.substr(std::string(kStateLine).size()));
        return lines;
    }
    std::string Complaints() {
        std::string out;
        for (const LogEntry& e : _world->logs().Entries())
            if (e.type != LogType::Log) out += e.message + "\n";
        return out;
    }

    // The failures recorded so far in this test, so a step can tell whether its driver failed.
    static int FailureCount() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

    static Zephyn::GameHandler* Root() { return Zephyn::GameHandler::UnsafeInstance(); }

    static Zephyn::Planet* LoadedPlanet(const std::string& id) { return MainRoad::PlanetWithId(id); }
    static Zephyn::PuzzleController* PuzzleNamed(Zephyn::Planet* p, const std::string& name) {
        return MainRoad::PuzzleNamed(p, name);
    }

    // Steps until no puzzle of the planet draws and no block moves, then a little more.
    bool Settle(Zephyn::Planet* planet) {
        for (int quiet = 0, i = 0; i < 1200; ++i) {
            Step(1);
            bool busy = false;
            for (const auto& p : planet->Puzzles()) busy = busy || p->PuzzlePathController()->PathDrawing();
            for (auto* ice : planet->gameObject()->GetComponentsInChildren<Zephyn::PuzzleBlocks::IceBlock>(true))
                busy = busy || ice->IsMoving();
            for (auto* bumpy : planet->gameObject()->GetComponentsInChildren<Zephyn::PuzzleBlocks::BumpyBlock>(true))
                busy = busy || bumpy->MoveTick().queuedTicks() > 0;
            quiet = busy ? 0 : quiet + 1;
            if (float(quiet) * kDt > 0.6f) return true;
        }
        return false;
    }

    // A tutorial message held up by the game is read and closed, as a player does before going on.
    void CloseTutorial(RoadDriver& driver) {
        if (!Zephyn::TutorialHandler::IsDisplaying()) return;
        ASSERT_TRUE(StepUntil([] { return !Object::FindObjectsOfType<Zephyn::UITutorialMessage>(false).empty(); }, 10.0f))
            << "a tutorial holds input but shows no message\n" << Trail();
        Wait(1.0f);
        driver.Continue(*this);
        ASSERT_TRUE(StepUntil([] { return !Zephyn::TutorialHandler::IsDisplaying(); }, 3.0f))
            << driver.Name() << " did not close the tutorial message\n" << Trail();
        Wait(0.5f);
        ++_tutorialsClosed;
    }

    // Plays one group of puzzles from its first move; the game is in the puzzle-solving state on
    // the group's loop puzzle.
    void SolveGroup(RoadDriver& driver, const PlanetPlan& plan, const Group& group, Zephyn::Planet* planet) {
        ASSERT_EQ(Root()->CurrentPuzzle(), PuzzleNamed(planet, group.puzzles.front()->name)) << Trail();
        // A timed solution counts its waits in quarter beats from the moment its moving obstacles
        // join the clock, which the test's pace would not keep to: so the clock is held from the
        // puzzle's start, each wait is the next quarter tick, and the clock goes on once the moves
        // are made.
        bool timed = false;
        for (const PuzzleTools::SolverMove& m : group.solved.moves) timed = timed || (m.kind >= 0 && KindOf(m)->IsWait());
        Zephyn::AudioSystem::Metronome* clock = Zephyn::AudioSystem::Metronome::Instance();
        if (timed) {
            ASSERT_NE(clock, nullptr) << group.puzzles.front()->name << " waits for a beat but no clock runs";
            clock->Playing = false;
        }
        // The puzzle's blocks rise onto their cells and the camera squares it (a moving obstacle
        // joins the clock once its rise has ended, within this wait).
        Wait(2.0f);
        ASSERT_NO_FATAL_FAILURE(CloseTutorial(driver));
        for (const PuzzleTools::SolverMove& m : group.solved.moves) {
            Zephyn::PuzzleController* current = Root()->CurrentPuzzle();
            ASSERT_EQ(current, PuzzleNamed(planet, group.puzzles[size_t(m.puzzle)]->name))
                << plan.source->name << ": play is in the solver's puzzle\n" << Trail();
            if (m.kind >= 0 && KindOf(m)->IsWait()) {
                clock->OnTick4.Invoke();
            } else {
                const int before = FailureCount();
                driver.PlayMove(*this, *current, m, m.kind < 0 ? std::string() : KindOf(m)->Name());
                ASSERT_EQ(FailureCount(), before) << driver.Name() << " on " << group.puzzles.front()->name << " at "
                                                  << m.text << "\n" << Trail();
            }
            ASSERT_TRUE(Settle(planet));
        }
        if (timed) clock->Playing = true;
        ASSERT_TRUE(WaitFor("Zephyn.GameStates.StatePuzzleComplete", 3.0f)) << group.puzzles.front()->name << "\n" << Trail();
        for (const PuzzleSource* p : group.puzzles)
            EXPECT_EQ(PuzzleNamed(planet, p->name)->GetPuzzleCompletionState(), Zephyn::PuzzleCompletionStates::Gold)
                << plan.source->name << " " << p->name;
    }

    // A planet's puzzles in unlock order, from the puzzle selection (or, on the first planet, the
    // intro's puzzle already being played) to the planet-complete sequence.
    void PlayPlanet(RoadDriver& driver, const PlanetPlan& plan) {
        Zephyn::Planet* planet = LoadedPlanet(plan.source->planetID);
        ASSERT_NE(planet, nullptr) << plan.source->name;
        std::set<size_t> done;
        while (done.size() < plan.groups.size()) {
            size_t next = plan.groups.size();
            if (CurrentState() == "Zephyn.GameStates.StatePuzzleSolving") {
                for (size_t g = 0; g < plan.groups.size(); ++g)
                    if (PuzzleNamed(planet, plan.groups[g].puzzles.front()->name) == Root()->CurrentPuzzle()) next = g;
                ASSERT_LT(next, plan.groups.size()) << "the intro's puzzle opens a group";
            } else {
                ASSERT_TRUE(WaitFor("Zephyn.GameStates.StatePuzzleSelect", 10.0f)) << Trail();
                Wait(3.0f);
                ASSERT_NO_FATAL_FAILURE(CloseTutorial(driver));
                for (size_t g = 0; g < plan.groups.size() && next == plan.groups.size(); ++g) {
                    auto* loop = PuzzleNamed(planet, plan.groups[g].puzzles.front()->name);
                    if (!done.count(g) && loop && !loop->IsLocked() && !loop->IsCompleted()) next = g;
                }
                ASSERT_LT(next, plan.groups.size()) << plan.source->name << ": no puzzle is unlocked\n" << Trail();
                auto* loop = PuzzleNamed(planet, plan.groups[next].puzzles.front()->name);
                const int before = FailureCount();
                driver.TurnTowards(*this, *planet, *loop);
                ASSERT_EQ(FailureCount(), before) << Trail();
                Wait(0.5f);
                driver.EnterPuzzle(*this, *loop);
                ASSERT_TRUE(WaitFor("Zephyn.GameStates.StatePuzzleSolving", 5.0f)) << Trail();
            }
            ASSERT_NO_FATAL_FAILURE(SolveGroup(driver, plan, plan.groups[next], planet));
            done.insert(next);
            ++_puzzlesSolved;
        }
        ASSERT_TRUE(WaitFor("Zephyn.GameStates.StatePlanetComplete", 10.0f)) << Trail();
        EXPECT_TRUE(Zephyn::ProgressHandler::Instance()->GetIsPlanetCompleted(plan.source->planetID));
        // The sequence holds the released instrument until the player moves on: once to read
        // about it, once more to take it into jam mode.
        Wait(10.0f);
        driver.Continue(*this);
        Wait(1.0f);
        driver.Continue(*this);
        ASSERT_TRUE(WaitFor("Zephyn.StateJamMode", 10.0f)) << Trail();
    }

    // A short loop played into the recorder and saved; the game goes back to a selection view.
    void Jam(RoadDriver& driver, const PlanetPlan& plan) {
        auto* jam = Zephyn::JamMode::JamModeHandler::Instance();
        ASSERT_TRUE(jam && jam->IsSetUp()) << Trail();
        ASSERT_TRUE(StepUntil([] { return Zephyn::Recorder::Instance()->IsActive(); }, 20.0f)) << Trail();
        Wait(0.5f);
        ASSERT_NO_FATAL_FAILURE(CloseTutorial(driver));
        driver.ToggleRecording(*this, *jam);
        ASSERT_TRUE(jam->IsRecording()) << driver.Name() << ": the recording did not start";
        for (int note = 0; note < 4; ++note) {
            driver.PlayNote(*this, *jam, note);
            Wait(0.2f);
        }
        const auto recording = jam->CurrentRecording();
        ASSERT_NE(recording, nullptr);
        const auto notesRecorded = [&] {
            int count = 0;
            for (int step = 0; step < 16 * recording->GetLength(); ++step)
                for (const auto& e : recording->GetEvents(step))
                    // Keys and strings record a note's start, an effect's pads their holding down.
                    if (e.state == Zephyn::Recorder::Event::EventTypes::NoteOn || e.state == Zephyn::Recorder::Event::EventTypes::NoteDown)
                        ++count;
            return count;
        };
        // The recorder takes what was played at its next sixteenth once it runs, which it does
        // only after the planet's intro beat has played its bars.
        StepUntil([&] { return notesRecorded() > 0; }, 10.0f);
        const int noteOns = notesRecorded();
        EXPECT_GE(noteOns, 1) << plan.source->name << ": the notes are in the recording";
        // The way out, which ends the recording and saves, is offered once the player has had time to play.
        ASSERT_TRUE(StepUntil([&] { return Root()->StateTime() > 5.5f; }, 10.0f));
        driver.SaveRecording(*this, *jam);
        ASSERT_TRUE(WaitFor("Zephyn.StateJamModeComplete", 3.0f)) << Trail();
        EXPECT_FALSE(jam->IsRecording());
        auto* save = dynamic_cast<Zephyn::StateJamModeComplete*>(Root()->GetCurrentState());
        ASSERT_TRUE(StepUntil([&] { return save->CurrentSubState() == Zephyn::StateJamModeComplete::States::RecordIdle; }, 10.0f));
        Wait(0.5f);
        driver.Continue(*this);
        ASSERT_TRUE(StepUntil([&] { return Root()->GetCurrentState() != save; }, 15.0f)) << Trail();
        _jamFiles.push_back(JamFileOf(plan));
    }

    // The record crate opened from the selection view the jam returned to, the planet's record in it.
    void VisitCrate(RoadDriver& driver, const PlanetPlan& plan) {
        ASSERT_TRUE(StepUntil(
            [&] {
                const std::string s = CurrentState();
                return (s == "Zephyn.GameStates.StatePlanetSelect" || s == "Zephyn.StateSunSelect") && Root()->StateTime() > 4.0f;
            },
            40.0f))
            << Trail();
        ASSERT_NO_FATAL_FAILURE(CloseTutorial(driver));
        // The touch layout offers the crate once the view's own sequence is over.
        ASSERT_TRUE(StepUntil(
            [] {
                auto* touch = dynamic_cast<Zephyn::UI::UIGroupPointer*>(Zephyn::UI::UIHandler::CurrentUI());
                auto* crate = touch ? touch->recordCrateButton.get() : nullptr;
                return !touch || (crate && crate->IsActive());
            },
            30.0f))
            << Trail();
        Wait(1.0f);
        const std::string from = CurrentState();
        driver.OpenCrate(*this);
        ASSERT_TRUE(WaitFor("Zephyn.StateRecordCrate", 3.0f)) << Trail();
        Wait(3.0f);
        Zephyn::UI::UIJamModeRecordButton* shown = nullptr;
        // The open crate's record, not the other layout's crate left closed.
        for (auto* b : Object::FindObjectsOfType<Zephyn::UI::UIJamModeRecordButton>(false))
            if (b->Planet() && b->Planet()->planetID == plan.source->planetID) shown = b;
        ASSERT_NE(shown, nullptr) << plan.source->name << "'s record is in the crate";
        EXPECT_TRUE(shown->IsUnlocked()) << plan.source->name;
        driver.Leave(*this);
        ASSERT_TRUE(WaitFor(from, 5.0f)) << Trail();
    }

    fs::path JamFileOf(const PlanetPlan& plan) {
        Zephyn::Planet* planet = LoadedPlanet(plan.source->planetID);
        auto* id = planet ? planet->GetComponent<UniqueId>() : nullptr;
        return _data / ((id ? id->ShortId() : plan.source->name) + Heddlow::SaveGameHandler::extension);
    }

    // The galaxy in unlock order, each system by its driver; drivers.size() systems are played,
    // and with all four the galaxy's completion and the outro follow.
    void PlayGalaxy(const std::vector<RoadDriver*>& drivers) {
        ASSERT_TRUE(StepUntil([&] { return CurrentState() == "Zephyn.StateGameTitle" && !Scenes::FindLoaded("Startup"); }, 30.0f))
            << Trail();
        drivers[0]->Begin(*this);
        Wait(1.0f);
        drivers[0]->StartFromTitle(*this);
        ASSERT_TRUE(WaitFor("Zephyn.StateGameIntro", 5.0f)) << Trail();
        ASSERT_TRUE(WaitFor("Zephyn.GameStates.StatePuzzleSolving", 600.0f)) << Trail();

        auto* galaxy = Zephyn::GalaxyManager::Instance();
        size_t planetIndex = 0;
        for (size_t s = 0; s < drivers.size(); ++s) {
            RoadDriver& driver = *drivers[s];
            if (s > 0) {
                drivers[s - 1]->End(*this);
                driver.Begin(*this);
                ASSERT_TRUE(StepUntil([&] { return CurrentState() == "Zephyn.StateSunSelect" && Root()->StateTime() > 4.0f; }, 30.0f))
                    << Trail();
                ASSERT_TRUE(galaxy && galaxy->suns.size() == 4u);
                ASSERT_NO_FATAL_FAILURE(CloseTutorial(driver));
                Zephyn::SunObject* sun = galaxy->suns[s].get();
                driver.PickSun(*this, *sun);
                ASSERT_TRUE(WaitFor("Zephyn.StateSunInfo", 3.0f)) << Trail();
                Wait(1.5f);
                driver.EnterSun(*this, *sun);
                ASSERT_TRUE(WaitFor("Zephyn.GameStates.StatePlanetSelect", 10.0f)) << Trail();
            }
            for (int p = 0; p < 3; ++p, ++planetIndex) {
                const PlanetPlan& plan = Plans()[planetIndex];
                if (!(s == 0 && p == 0)) {
                    ASSERT_TRUE(StepUntil(
                        [&] {
                            Zephyn::SunSystem* system = Root()->CurrentSunSystem();
                            return CurrentState() == "Zephyn.GameStates.StatePlanetSelect" && system && !system->GetIsAnimating() &&
                                   LoadedPlanet(plan.source->planetID) && Root()->StateTime() > 2.0f;
                        },
                        40.0f))
                        << plan.source->name << "\n" << Trail();
                    ASSERT_NO_FATAL_FAILURE(CloseTutorial(driver));
                    Zephyn::Planet* planet = LoadedPlanet(plan.source->planetID);
                    driver.PickPlanet(*this, *planet);
                    ASSERT_TRUE(WaitFor("Zephyn.GameStates.StatePlanetInfo", 5.0f)) << plan.source->name << "\n" << Trail();
                    Wait(1.5f);
                    driver.EnterPlanet(*this, *planet);
                    ASSERT_TRUE(WaitFor("Zephyn.GameStates.StatePuzzleSelect", 5.0f)) << Trail();
                    Wait(1.0f);
                    ASSERT_NO_FATAL_FAILURE(CloseTutorial(driver));
                }
                if (Zephyn::SunSystem* system = Root()->CurrentSunSystem()) _systemIDs.insert(system->SunSystemID());
                ASSERT_NO_FATAL_FAILURE(PlayPlanet(driver, plan));
                ASSERT_NO_FATAL_FAILURE(Jam(driver, plan));
                // The galaxy's last planet leaves no view to open the crate from: its jam goes on
                // into the galaxy's completion.
                const bool galaxyDone = s == 3 && p == 2;
                if (!galaxyDone) {
                    ASSERT_NO_FATAL_FAILURE(VisitCrate(driver, plan));
                }
            }
        }
        if (drivers.size() == 4) {
            // The fourth system's last planet leads through the system's and the galaxy's
            // completion into the outro, which ends on the title.
            ASSERT_TRUE(WaitFor("Zephyn.StateAllSunsInOrbit", 60.0f)) << Trail();
            ASSERT_TRUE(WaitFor("Zephyn.StateGameTitle", 600.0f)) << Trail();
        }
        drivers.back()->End(*this);
    }

    // The road over drivers.size() systems from a fresh data folder, what it leaves on disk read
    // by other programs than the game, and a second start on the same folder.
    void PlayAndCheck(const std::vector<RoadDriver*>& drivers, TouchDriver& secondStart);

    fs::path _data;
    std::unique_ptr<Testing::TestWorld> _world;
    long _frames = 0;
    int _puzzlesSolved = 0;
    int _tutorialsClosed = 0;
    std::vector<fs::path> _jamFiles;
    std::set<std::string> _systemIDs;
};

void GalaxyRoad::PlayAndCheck(const std::vector<RoadDriver*>& drivers, TouchDriver& secondStart) {
    const bool whole = drivers.size() == 4;
    const size_t planets = drivers.size() * 3;
    const auto wallStart = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ASSERT_NO_FATAL_FAILURE(PlayGalaxy(drivers));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulated = double(_frames) * kDt;
    std::printf("playthrough: %.0f s simulated in %.1f s wall (%.1fx real time), peak resident %ld kB, %d tutorial messages\n",
                simulated, wall, simulated / wall, PeakResidentKb(), _tutorialsClosed);
    RecordProperty("simulated_seconds", std::to_string(simulated));
    RecordProperty("wall_seconds", std::to_string(wall));
    RecordProperty("peak_resident_kb", std::to_string(PeakResidentKb()));
    size_t groups = 0;
    for (size_t p = 0; p < planets; ++p) groups += Plans()[p].groups.size();
    EXPECT_EQ(size_t(_puzzlesSolved), groups) << "every puzzle group";

    const auto lines = StateLines();
    for (const char* state : {"Zephyn.StateGameTitle", "Zephyn.StateGameIntro", "Zephyn.GameStates.StatePlanetComplete",
                              "Zephyn.StateAllPlanetsInOrbit", "Zephyn.StateRecordCrate", "Zephyn.StateJamModeComplete"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), state), lines.end()) << state;
    if (whole) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Zephyn.StateAllSunsInOrbit"), lines.end());
        EXPECT_EQ(lines.back(), "Zephyn.StateGameTitle");
    }
    EXPECT_EQ(Complaints(), "") << "nothing complained on the road";
    EndRun();

    // The progress file read by the system's gzip and python's json, not the game's own code.
    const fs::path progressFile = _data / "ZephynProgress.qzv";
    ASSERT_TRUE(fs::exists(progressFile));
    std::string expect;
    std::set<std::string> systems;
    for (size_t p = 0; p < planets; ++p) {
        const PlanetPlan& plan = Plans()[p];
        systems.insert(plan.source->system);
        for (const Group& g : plan.groups)
            for (const PuzzleSource* p : g.puzzles) expect += plan.source->PuzzleID(*p) + "\n";
    }
    const std::string check = Shell("tail -c +2 '" + progressFile.string() +
                                    "' | gzip -dc | python3 -c 'import json,sys; r=json.load(sys.stdin); "
                                    "print(\"\\n\".join(sorted(s[\"puzzleID\"] for s in r[\"puzzleSolutions\"] "
                                    "if s[\"isComplete\"] and s[\"puzzleScore\"]==2)))'");
    std::vector<std::string> sortedExpect;
    for (size_t at = 0, nl; (nl = expect.find('\n', at)) != std::string::npos; at = nl + 1) sortedExpect.push_back(expect.substr(at, nl - at));
    std::sort(sortedExpect.begin(), sortedExpect.end());
    std::string joined;
    for (const auto& id : sortedExpect) joined += id + "\n";
    EXPECT_EQ(check, joined) << "every puzzle gold in the progress file";
    const std::string record = Shell("tail -c +2 '" + progressFile.string() +
                                     "' | gzip -dc | python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)))'");
    ASSERT_FALSE(record.empty()) << "the progress file decodes as gzip and parses as JSON";
    for (size_t p = 0; p < planets; ++p)
        EXPECT_NE(record.find("\"" + Plans()[p].source->planetID + "\""), std::string::npos) << Plans()[p].source->name << " in the progress file";
    EXPECT_EQ(systems.size(), drivers.size());
    EXPECT_EQ(_systemIDs.size(), drivers.size());
    for (const std::string& id : _systemIDs)
        EXPECT_NE(record.find("\"" + id + "\""), std::string::npos) << "the completed system " << id << " in the progress file";

    // Each jam file holds its loop: a recording with the notes played into it.
    ASSERT_EQ(_jamFiles.size(), planets);
    for (const fs::path& file : _jamFiles) {
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string noteOns = Shell("tail -c +2 '" + file.string() +
                                          "' | gzip -dc | python3 -c 'import json,sys; r=json.load(sys.stdin); "
                                          "print(sum(1 for rec in r[\"recordings\"] for e in rec[\"events\"] "
                                          "if e[\"state\"] in (0, 2)))'");
        EXPECT_GE(std::atoi(noteOns.c_str()), 1) << file << " holds no note: " << noteOns;
    }

    // A second start on the same folder: the title leads straight into the galaxy with every
    // planet played completed (and, after the whole galaxy, its completion not played again).
    _frames = 0;
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ASSERT_TRUE(StepUntil([&] { return CurrentState() == "Zephyn.StateGameTitle" && !Scenes::FindLoaded("Startup"); }, 30.0f))
        << Trail();
    auto* progress = Zephyn::ProgressHandler::Instance();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->DidCompleteIntro());
    for (size_t p = 0; p < Plans().size(); ++p)
        EXPECT_EQ(progress->GetIsPlanetCompleted(Plans()[p].source->planetID), p < planets) << Plans()[p].source->name;
    secondStart.Begin(*this);
    Wait(1.0f);
    secondStart.StartFromTitle(*this);
    ASSERT_TRUE(WaitFor("Zephyn.StateSunSelect", 10.0f)) << Trail();
    Wait(5.0f);
    EXPECT_EQ(CurrentState(), "Zephyn.StateSunSelect") << "the outro is not played again";
    EXPECT_EQ(Complaints(), "");
}

// The first sun system whole, by touch in the landscape layout: the intro into its first puzzle,
// its three planets with their jams and records, and its completion back into the galaxy.
TEST_F(GalaxyRoad, TheFirstSystemIsPlayedFromAFreshStartByTouchAndASecondStartGoesOnFromThere) {
    TouchDriver landscape(false);
    PlayAndCheck({&landscape}, landscape);
}

// The whole galaxy on a desktop with a touch screen, a gamepad and a mouse: the first system by
// touch in the landscape layout, the second in the portrait layout, the third with the gamepad,
// the fourth with mouse and keyboard (which a handheld would take for a finger), then the galaxy's
// completion, the outro and the title.
TEST_F(GalaxyRoad, TheWholeGalaxyIsPlayedFromAFreshStartToTheTitleAndASecondStartGoesOnFromThere) {
    Platform::SetProfile(PlatformProfile::Desktop);
    TouchDriver landscape(false), portrait(true);
    PadDriver pad;
    MouseKeyboardDriver mouse;
    PlayAndCheck({&landscape, &portrait, &pad, &mouse}, landscape);
}

}  // namespace
}  // namespace Playthrough
