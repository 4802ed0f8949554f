// The record crate: its lines bound to the galaxy, the records' looks after completions, the
// opening and closing on stepped frames, focus, the controller cursor, loading a record of another
// sun system into jam mode, bad content; and the 3D record box and the record back.
#include <algorithm>

#include "JamModeFixture.h"
#include "engine/anim/Animator.h"
#include "engine/content/Assets.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Texture.h"
#include "jam/crate/JamModeRecordLine.h"
#include "jam/crate/UIJamModeRecordButton.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIRecordCrateController.h"
#include "ui/UIZoomButton.h"
#include "ui/ZephynUIButton.h"
#include "world/GalaxyManager.h"
#include "world/GalaxyObject.h"
#include "world/SunObject.h"
#include "world/SunSystemDataObject.h"

namespace {

using namespace JamTest;
using Zephyn::UI::UIJamModeRecordButton;
using Zephyn::UI::UIRecordCrateController;

// Puts a crate panel with two lines of three records over a galaxy of two sun systems. The order
// ties them together: line i shows sun i of the galaxy, and record k on it shows planet k of that
// system. Tests complete planets through the progress, open the crate, and then tap records or
// push the controller. The build is split from SetUp because one test restarts the engine and has
// to raise the same scene again.
class RecordCrate : public JamModeWorld {
protected:
    void SetUp() override {
        JamModeWorld::SetUp();
        BuildCrate();
    }

    // The galaxy of two systems, its manager and the touch layout with the crate, in the planet
    // selection.
    void BuildCrate() {
        // The build runs a second time after an engine restart. Without this, the old entries
        // would stay in front and systems[0] and systems[1] would still point at data from before
        // it.
        systems.clear();
        XPlatInputManager::Instance()->inputModeSwitchingDisabled = true;
        // The haptics counters are static and outlive a single test; the cursor test expects a
        // count of exactly zero.
        Engine::Haptics::Reset();
        // The asset store takes over the texture. The fixture keeps a plain pointer, used to
        // recognise the same cover on a record later.
        cover = static_cast<Engine::Texture2D*>(Engine::Assets::Adopt(std::make_unique<Engine::Texture2D>(4, 4)));
        keys->jamRecordCover = cover;

        // Two systems: A is the current one (planets a0..a2), B holds Tinewood first.
        for (int s = 0; s < 2; ++s) {
            auto* data = Engine::ScriptableObject::CreateInstance<Zephyn::SunSystemDataObject>();
            data->SetName(s == 0 ? "System A" : "System B");
            for (int p = 0; p < 3; ++p) {
                Zephyn::PlanetDataObject* planetAsset = planetData;
                // Only the first planet of system B keeps the base scene's own asset, the one with
                // keys as its instrument. The other five get new assets with the ids a0, a1, a2,
                // b1 and b2, each with its own jam object.
                if (s == 0 || p > 0) {
                    planetAsset = Engine::ScriptableObject::CreateInstance<Zephyn::PlanetDataObject>();
                    planetAsset->planetID = std::string(s == 0 ? "a" : "b") + std::to_string(p);
                    planetAsset->displayName = planetAsset->planetID;
                    auto* jam = MakeJam<Zephyn::JamMode::JamModeObjectChromatic>("Jam " + planetAsset->planetID);
                    planetAsset->jamModeInstrument = jam;
                }
                data->planetDataObjects.emplace_back(planetAsset);
            }
            systems.push_back(data);
        }
        galaxy = Engine::ScriptableObject::CreateInstance<Zephyn::GalaxyObject>();
        Engine::GameObject* templateObject = world.Create("System B Template");
        // This id is the key under which the loaded instance is looked up in LoadSystemB; the two
        // strings must stay equal.
        templateObject->AddComponent<UniqueId>()->uniqueId = "SystemB";
        systemBTemplate = templateObject->AddComponent<Zephyn::SunSystem>();
        systemBTemplate->sunSystemData = systems[1];
        sunSystem->sunSystemData = systems[0];
        galaxy->sunSystems.push_back({systems[0], sunSystem});
        galaxy->sunSystems.push_back({systems[1], systemBTemplate});
        root->SetCurrentGalaxy(galaxy);
        galaxyManager = world.Create("Galaxy")->AddComponent<Zephyn::GalaxyManager>();
        // Suns are added in the order of the systems, since the lines are bound by index. The
        // manager's list, not the galaxy asset, is what two of the tests alter to provoke a
        // mismatch.
        for (int s = 0; s < 2; ++s) {
            auto* sun = world.Create("Sun " + std::to_string(s))->AddComponent<Zephyn::SunObject>();
            sun->sunSystemData = systems[size_t(s)];
            sun->sunSystem = s == 0 ? sunSystem : systemBTemplate;
            galaxyManager->suns.emplace_back(sun);
        }

        // The panel is built after the galaxy and its suns exist, as its lines are bound to them.
        BuildLayout(2);
        root->ChangeState(planetSelect);
        world.Step(kDt);
        // Clears what the build itself logged, so a test that looks for a message finds only what
        // its own steps caused.
        world.logs().Clear();
    }

    // The touch layout with the crate panel of n lines of three records.
    void BuildLayout(int n) {
        // Builds a new layout each time and points the fixture's pointer, zoom and panel at it. A
        // second call, as in the test without lines, leaves the first layout in the world but no
        // longer in use by the UI root.
        Engine::GameObject* layout = world.Create("Pointer Layout");
        pointer = layout->AddComponent<Zephyn::UI::UIGroupPointer>();
        zoom = world.Create("Zoom", layout->transform())->AddComponent<Zephyn::UI::UIZoomButton>();
        pointer->uiZoomButton = zoom;
        Engine::GameObject* canvasObject = world.Create("Crate Canvas", layout->transform());
        canvasObject->AddComponent<Engine::RectTransform>();
        canvasObject->AddComponent<Engine::Canvas>();
        Engine::GameObject* panelObject = world.Create("Crate", canvasObject->transform());
        panelObject->AddComponent<Engine::RectTransform>();
        panel = panelObject->AddComponent<UIRecordCrateController>();
        panel->backgroundTransform = world.Create("Background", panelObject->transform())->AddComponent<Engine::RectTransform>();
        panel->recordsPanel = world.Create("Records", panelObject->transform())->AddComponent<Engine::RectTransform>();
        for (int i = 0; i < n; ++i) {
            Engine::GameObject* lineObject = world.Create("Line " + std::to_string(i), panel->recordsPanel->transform());
            lineObject->AddComponent<Engine::RectTransform>();
            auto* line = lineObject->AddComponent<Zephyn::JamMode::JamModeRecordLine>();
            Engine::GameObject* logo = world.Create("Logo", lineObject->transform());
            logo->AddComponent<Engine::RectTransform>();
            line->systemLabelLogo = logo->AddComponent<Engine::VectorImage>();
            // Four straight curves from 0 to 1, so a record's flight ends exactly on its idle
            // position, which a test compares for equality.
            for (int c = 0; c < 4; ++c) line->animInCurves.push_back(Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
            for (int k = 0; k < 3; ++k) {
                Engine::GameObject* r = world.Create("Record " + std::to_string(k), lineObject->transform());
                r->AddComponent<Engine::RectTransform>();
                auto* record = r->AddComponent<UIJamModeRecordButton>();
                // The records of a line rest at x = 0, 100 and 200.
                record->idlePosition = Engine::Vector2(100.0f * float(k), 0.0f);
                record->button = r->AddComponent<Zephyn::UI::ZephynUIButton>();
                Engine::GameObject* coverObject = world.Create("Cover", r->transform());
                coverObject->AddComponent<Engine::RectTransform>();
                record->recordCoverImage = coverObject->AddComponent<Engine::RawImage>();
                Engine::GameObject* load = world.Create("Load", r->transform());
                load->AddComponent<Engine::RectTransform>();
                record->loadButton = load->AddComponent<Zephyn::UI::ZephynUIButton>();
                record->infoText = world.Create("Info", r->transform())->AddComponent<Engine::Text>();
                record->loadingAnimator = r->AddComponent<Engine::Animator>();
                line->jamModeRecordButtons.emplace_back(record);
            }
        }
        pointer->recordCrateController = panel;
        // One layout serves portrait, landscape and switch, so the tests reach this panel
        // whichever of them the UI root picks.
        uiRoot->uiPortrait = pointer;
        uiRoot->uiLandscape = pointer;
        uiRoot->uiSwitch = pointer;
    }

    // The line comes first, then the planet on it. The cursor calls the same pair column and row:
    // Record(1, 0) is column 1, row 0.
    UIJamModeRecordButton* Record(int line, int k) const { return panel->Lines()[size_t(line)]->Record(k); }

    void OpenCrate() {
        // The state to return to must be set before the change, while the current state is still
        // the one being left. Closing the crate leads back to it.
        crateState->SetPreviousState(root->GetCurrentState());
        root->ChangeState(crateState);
        world.Step(kDt);
    }

    // Steps until the panel has grown and the lines have flown in.
    void OpenCrateFully() {
        OpenCrate();
        StepUntil([&] { return panel->IsFullyOpen; });
        // IsFullyOpen speaks for the panel only. The records are still flying in at that point, so
        // positions are steady only after this extra time.
        world.AdvanceSeconds(1.6f, kDt);
    }

    void Focus(UIJamModeRecordButton* record) {
        // The tap only starts a focus, which takes hold some frames later; half a second is well
        // past that. The record must be unlocked, as a locked one has no tap handler to call.
        record->button->onTapDown();
        world.AdvanceSeconds(0.5f, kDt);
    }

    // The cached instance of system B, holding Tinewood.
    Zephyn::SunSystem* LoadSystemB() {
        bool done = false;
        // The callback writes to a local by reference, which is sound because the wait below keeps
        // this function alive until it has run.
        root->ActivateSunSystem(systemBTemplate, false, true, false, [&] { done = true; });
        StepUntil([&] { return done; });
        Zephyn::SunSystem* instance = root->LoadedSunSystems().at("SystemB").get();
        // Hands the base scene's planet to the loaded instance. Without it the system has no
        // planet to match the record, and opening the record is refused with a log line.
        instance->SetLoadedPlanets({planet});
        return instance;
    }

    Engine::Texture2D* cover = nullptr;
    std::vector<Zephyn::SunSystemDataObject*> systems;
    Zephyn::GalaxyObject* galaxy = nullptr;
    Zephyn::SunSystem* systemBTemplate = nullptr;
    Zephyn::GalaxyManager* galaxyManager = nullptr;
    Zephyn::UI::UIGroupPointer* pointer = nullptr;
    Zephyn::UI::UIZoomButton* zoom = nullptr;
    UIRecordCrateController* panel = nullptr;
};

// Opens the crate twice with a completion in between, to separate what is bound once (which system
// a line shows) from what is refreshed at each opening (locks, covers, label strength).
TEST_F(RecordCrate, LinesAreBoundOnceAndEveryOpeningShowsThePlanetsCompletedSinceTheLast) {
    progress->RegisterPlanetCompleted("a1");
    OpenCrateFully();
    ASSERT_EQ(panel->Lines().size(), 2u);
    EXPECT_EQ(panel->Lines()[0]->SunSystemData(), systems[0]);
    EXPECT_EQ(panel->Lines()[1]->SunSystemData(), systems[1]);
    EXPECT_EQ(panel->Lines()[0]->systemLabelLogo->color.a, 1.0f);
    EXPECT_EQ(panel->Lines()[1]->systemLabelLogo->color.a, 0.25f) << "no planet of B completed";
    EXPECT_TRUE(Record(0, 1)->IsUnlocked());
    EXPECT_FALSE(Record(0, 0)->IsUnlocked());
    // A locked record still has its cover image, tinted nearly black; unlocking turns the tint to
    // white and puts the instrument's cover in.
    EXPECT_EQ(Record(0, 0)->recordCoverImage->color, Engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
    EXPECT_EQ(Record(1, 0)->infoText->text(), "TinewoodKeys");
    EXPECT_FALSE(Record(1, 0)->button->onTapDown) << "a locked record takes no taps";
    EXPECT_EQ(panel->backgroundTransform->sizeDelta().x, 0.0f);
    EXPECT_GT(panel->backgroundTransform->sizeDelta().y, 0.0f) << "grown to the canvas height";

    crateState->Close();
    world.AdvanceSeconds(1.5f, kDt);
    EXPECT_EQ(root->GetCurrentState(), planetSelect);
    EXPECT_EQ(panel->backgroundTransform->sizeDelta(), Engine::Vector2::zero);
    EXPECT_FALSE(panel->recordsPanel->gameObject()->activeSelf());

    progress->RegisterPlanetCompleted(kPlanetId);
    std::swap(galaxyManager->suns[0], galaxyManager->suns[1]);  // bound once: the lines keep their systems
    OpenCrateFully();
    EXPECT_TRUE(Record(1, 0)->IsUnlocked());
    EXPECT_EQ(Record(1, 0)->recordCoverImage->texture.get(), cover);
    EXPECT_EQ(Record(1, 0)->recordCoverImage->color, Engine::Color(1, 1, 1, 1));
    EXPECT_EQ(panel->Lines()[1]->systemLabelLogo->color.a, 1.0f);
    EXPECT_EQ(panel->Lines()[1]->SunSystemData(), systems[1]);
    EXPECT_TRUE(Record(1, 0)->button->onTapDown);
    EXPECT_EQ(Record(1, 0)->Rectangle()->anchoredPosition(), Record(1, 0)->idlePosition) << "flown in";
}

TEST_F(RecordCrate, ClosingWaitsForTheFullyOpenPanelAndForNoLoadAndFindsItsWayBack) {
    OpenCrate();
    // One frame after opening, the panel has only begun to grow, so this call must be dropped, not
    // kept for later. The state check after five more frames and another call confirms it.
    crateState->Close();
    EXPECT_FALSE(crateState->IsClosing()) << "still growing";
    world.StepFrames(5, kDt);
    crateState->Close();
    EXPECT_EQ(root->GetCurrentState(), crateState);
    StepUntil([&] { return panel->IsFullyOpen; });
    // Marks a load as running without starting one, which isolates the second reason for refusing
    // to close.
    crateState->SetIsOpeningRecord();
    crateState->Close();
    EXPECT_EQ(root->GetCurrentState(), crateState) << "a record is loading";

    // A crate entered from elsewhere closes to the sun selection.
    root->ChangeState(planetSelect);
    OpenCrate();
    // With no state to go back to, closing falls back to the sun selection. That it closes at all
    // also shows that the loading mark set above did not survive leaving and entering the crate
    // again.
    crateState->SetPreviousState(nullptr);
    StepUntil([&] { return panel->IsFullyOpen; });
    crateState->Close();
    EXPECT_EQ(root->GetCurrentState(), sunSelect);
    EXPECT_TRUE(world.logs().Contains("close record crate"));

    // The controller's Back is ignored for the first 2 s; the zoom button closes from 1.5 s.
    OpenCrate();
    StepUntil([&] { return panel->IsFullyOpen; });
    // The panel is fully open here, so it is the time in the state, still under 2 s, that holds
    // Back off.
    crateState->OnControllerButton(XPlatButton::Back, true);
    EXPECT_EQ(root->GetCurrentState(), crateState);
    StepToStateTime(1.1f);
    ASSERT_TRUE(zoom->IsShown());
    ASSERT_TRUE(zoom->onTap);
    StepToStateTime(2.0f);
    crateState->OnControllerButton(XPlatButton::Back, true);
    // OpenCrate stored the sun selection as the previous state this time, because the part before
    // ended there.
    EXPECT_EQ(root->GetCurrentState(), sunSelect);
}

TEST_F(RecordCrate, AFocusTakesEffectAfterMoreThanFiveFramesAndOnlyAFocusedRecordLoads) {
    progress->RegisterPlanetCompleted(kPlanetId);
    OpenCrateFully();
    UIJamModeRecordButton* record = Record(1, 0);
    // Tapping load on a record that is not in focus must do nothing, even though the record is
    // unlocked.
    record->loadButton->onTapUp();
    EXPECT_FALSE(panel->IsLoading()) << "not focused";
    record->button->onTapDown();
    world.StepFrames(5, kDt);
    // The depth shows the exact frame of the change: z stays 0 through frame five and becomes -20
    // on frame six.
    EXPECT_EQ(record->GetComponent<Engine::RectTransform>()->anchoredPosition3D().z, 0.0f) << "five frames: not yet";
    world.Step(kDt);
    EXPECT_EQ(record->GetComponent<Engine::RectTransform>()->anchoredPosition3D().z, -20.0f);
    world.AdvanceSeconds(0.5f, kDt);
    EXPECT_TRUE(record->IsFocussed());
    EXPECT_EQ(record->canvas->sortingOrder, 10);
}

// The cursor moves on a grid with one column per line and one row per record. Locked records are
// passed over and both directions wrap.
TEST_F(RecordCrate, TheCursorSkipsLockedRecordsWrapsAndKeepsStillForSmallOrQuickPushes) {
    // Nothing unlocked: no move reaches a record, and nothing is felt.
    XPlatInputTestAccess::ControllerMode(true);
    OpenCrateFully();
    panel->OnControllerAnalog(XPlatButton::Swipe, {1.0f, 0.0f}, {});
    EXPECT_EQ(panel->ColumnIndex(), 0);
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::HapticPattern::Selection), 0);

    // Unlocked are row 1 of column 0 and rows 0 and 2 of column 1. The crate is left and opened
    // again afterwards, since records take up new completions on opening.
    for (const char* id : {"a1", kPlanetId, "b2"}) progress->RegisterPlanetCompleted(id);
    root->ChangeState(planetSelect);
    world.AdvanceSeconds(1.5f, kDt);
    OpenCrateFully();
    const struct {
        Engine::Vector2 push;
        int column, row;
    } moves[] = {
        {{1.0f, 0.0f}, 1, 0},   // right: line B's first record
        {{0.0f, -1.0f}, 1, 2},  // down: B1 locked, on to B2
        {{0.0f, -1.0f}, 1, 0},  // down wraps to the top
        {{0.0f, 1.0f}, 1, 2},   // up wraps to the bottom
        {{-1.0f, 0.0f}, 1, 2},  // left: A2 locked, wraps back round to B
        {{0.4f, 0.2f}, 1, 2},   // a push of 0.5 or less
        {{-0.6f, 0.0f}, 1, 2},  // left again: A2 locked, B2 again
    };
    for (const auto& m : moves) {
        // The pause of 0.3 s is longer than the limit between moves, so each push in the table is
        // judged by its direction and strength alone. The push (0.4, 0.2) has a length of about
        // 0.45 and is too weak.
        world.AdvanceSeconds(0.3f, kDt);
        panel->OnControllerAnalog(XPlatButton::Swipe, m.push, {});
        EXPECT_EQ(panel->ColumnIndex(), m.column) << m.push.x << "," << m.push.y;
        EXPECT_EQ(panel->RowIndex(), m.row) << m.push.x << "," << m.push.y;
    }
    // Moves come at most every 0.25 s.
    world.AdvanceSeconds(0.3f, kDt);
    // Starts from row 2. The first push wraps to row 0; the second comes in the same instant, and
    // had it counted, the cursor would have gone on past the locked row 1 to row 2.
    panel->OnControllerAnalog(XPlatButton::Swipe, {0.0f, -1.0f}, {});
    panel->OnControllerAnalog(XPlatButton::Swipe, {0.0f, -1.0f}, {});
    EXPECT_EQ(panel->RowIndex(), 0);
    EXPECT_EQ(panel->SelectedRecord(), Record(1, 0));
    // Put back by hand, because the mode was switched by a static call and not through an object
    // that the fixture owns.
    XPlatInputTestAccess::ControllerMode(false);
}

TEST_F(RecordCrate, ARecordOfAnotherSunSystemLoadsItAndEntersJamModeOnItsPlanet) {
    progress->RegisterPlanetCompleted(kPlanetId);
    // The system is loaded before the crate opens, so the record finds a cached instance that
    // already holds its planet.
    Zephyn::SunSystem* systemB = LoadSystemB();
    OpenCrateFully();
    Focus(Record(1, 0));
    Record(1, 0)->loadButton->onTapUp();
    EXPECT_TRUE(world.logs().Contains("load record Tinewood"));
    EXPECT_TRUE(panel->IsLoading());
    EXPECT_TRUE(crateState->IsLoading());
    crateState->Close();
    EXPECT_FALSE(crateState->IsClosing()) << "closing is refused while loading";
    // Focusing another record during the load must not divert it: the checks below still expect
    // Tinewood and system B.
    panel->FocusOnRecord(Record(0, 0));
    world.AdvanceSeconds(0.5f, kDt);

    // The current system must be the loaded instance, not the template that the galaxy lists.
    EXPECT_EQ(root->CurrentSunSystem(), systemB);
    EXPECT_EQ(root->CurrentPlanet(), planet);
    EXPECT_EQ(planet->transform()->localScale(), Engine::Vector3::one * 0.75f);
    EXPECT_EQ(planet->transform()->localPosition(), Engine::Vector3::zero);
    EXPECT_EQ(root->GetCurrentState(), jamState);
    EXPECT_EQ(handler->ExitLocation(), JamModeHandler::ExitLocations::PlanetSelect) << "the save returns to the planet selection";
    EXPECT_EQ(camera->GetCameraMode(), Zephyn::CameraController::CameraMode::JamMode);
}

TEST_F(RecordCrate, AfterARestartTheRecordShowsItsCoverAndReplaysTheSavedLoopOnItsSamples) {
    progress->RegisterPlanetCompleted(kPlanetId);
    // Saves a loop with a single note on step 2 through the recorder, as the source of what the
    // restarted game has to find again.
    recorder->Init(planet);
    auto saved = recorder->PrepareRecorder(keys);
    saved->RecordNoteEvent(Event(2, 3, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    recorder->SaveRecording();

    RestartEngine(120);
    // After the restart everything is rebuilt in dependency order: the crate's build uses the
    // planet, the keys and the states of the base scene. The completion is not registered again,
    // so the unlocked record below must come from stored progress.
    BuildScene();
    world.Step(kDt);
    BuildCrate();
    LoadSystemB();
    OpenCrateFully();
    ASSERT_TRUE(Record(1, 0)->IsUnlocked());
    EXPECT_EQ(Record(1, 0)->recordCoverImage->texture.get(), cover);
    Focus(Record(1, 0));
    Record(1, 0)->loadButton->onTapUp();
    StepUntil([&] { return root->GetCurrentState() == jamState; });
    auto recording = handler->CurrentRecording();
    ASSERT_NE(recording, nullptr);
    ASSERT_EQ(recording->events.size(), 1u);
    EXPECT_EQ(recording->events[0].step, 2);
    probe->recording = recording;
    probe->Listen();
    // Twenty ticks are more than one round of sixteen steps, so step 2 is among them at least
    // once.
    StepUntil([&] { return probe->ticks.size() >= 20; });
    // Leaves time for the last scheduled notes to sound before the captured audio is searched for
    // onsets.
    world.AdvanceSeconds(0.2f, kDt);
    const auto heard = RecordedOnsets();
    int replays = 0;
    for (const auto& tick : probe->ticks) {
        if (tick.step != 2) continue;
        ++replays;
        // The planned play time, turned into a sample number, must be among the onsets exactly.
        // There is no tolerance, so a replay that is one sample late fails.
        EXPECT_TRUE(std::find(heard.begin(), heard.end(), SampleOf(tick.playTime)) != heard.end()) << "on step 2's sample";
    }
    EXPECT_GE(replays, 1);
}

TEST_F(RecordCrate, BadContentIsReportedAndTheCrateStaysUsable) {
    // A record whose system the galaxy does not show.
    progress->RegisterPlanetCompleted(kPlanetId);
    galaxyManager->suns.pop_back();
    OpenCrateFully();
    EXPECT_TRUE(world.logs().Contains("the galaxy has no sun 1"));
    // Called directly, past the record's own button, to reach the panel's check that some sun
    // carries the requested system.
    panel->LoadRecord(planetData, systems[1], Record(1, 0));
    EXPECT_FALSE(panel->IsLoading());
    EXPECT_TRUE(world.logs().Contains("no sun of the galaxy carries the system"));

    // A loaded system without the record's planet: jam mode is not entered.
    crateState->SetIsOpeningRecord();
    bool done = false;
    // Loads the system without LoadSystemB, which would also give it the planet; here the planet
    // has to be missing.
    root->ActivateSunSystem(systemBTemplate, false, true, false, [&] { done = true; });
    StepUntil([&] { return done; });
    crateState->OpenRecord(systemBTemplate, planetData);
    world.Step(kDt);
    EXPECT_TRUE(world.logs().Contains("holds no planet"));
    EXPECT_EQ(root->GetCurrentState(), crateState);
    // The failed opening must clear the loading mark, or the crate could never be closed again.
    EXPECT_FALSE(crateState->IsLoading());
    EXPECT_TRUE(clock->Playing);
}

TEST_F(RecordCrate, TooFewLinesOrNoneAreReported) {
    // The panel of this fixture is replaced by one without lines.
    BuildLayout(0);
    world.Step(kDt);
    OpenCrateFully();
    EXPECT_TRUE(world.logs().Contains("0 lines for 2 sun systems"));
    // A push has no column to move to here; it must end in a log line and not in an access to an
    // empty list.
    panel->OnControllerAnalog(XPlatButton::Swipe, {1.0f, 0.0f}, {});
    EXPECT_TRUE(world.logs().Contains("the panel has no lines"));
}

// The 3D crate of the save sequence.
using RecordBoxTest = JamModeWorld;

// Uses the plain jam world, without the crate panel. Places run from z = 0.9 to -0.9 in 21 equal
// parts, and each place p lies at 0.9 - 1.8 * p / 21.
TEST_F(RecordBoxTest, OtherCompletedPlanetsTakeTheirPlacesOnceAndTheNewRecordLandsAfterThem) {
    box->recordTemplate = world.Create("Disc")->AddComponent<PlanetRecord>();
    box->recordTemplate->gameObject()->AddComponent<Engine::RectTransform>();
    auto* a = MakeJam<Zephyn::JamMode::JamModeObjectChromatic>("A");
    a->unlockPlanetID = "A";
    auto* c = MakeJam<Zephyn::JamMode::JamModeObjectChromatic>("C");
    c->unlockPlanetID = "C";
    box->jamModeObjects = {a, keys, c};
    for (const char* id : {"A", kPlanetId, "C", "Unknown"}) progress->RegisterPlanetCompleted(id);

    // The second run repeats the save. The discs of the first must be gone by then, or the box
    // would hold four.
    for (int run = 0; run < 2; ++run) {
        box->Init(keys);
        world.Step(kDt);
        const auto records = box->Records();
        ASSERT_EQ(records.size(), 2u) << "save " << run << ": no copies stacked, none for an unknown planet";
        EXPECT_NEAR(records[0]->transform()->localPosition().z, 0.9f, 1e-5f);
        // C stands on place 2, about 0.729. Place 1 stays free, as it falls to the keys, whose
        // record is the one being saved.
        EXPECT_NEAR(records[1]->transform()->localPosition().z, 0.9f - 1.8f * 2.0f / 21.0f, 1e-5f);
        EXPECT_EQ(box->transform()->childCount(), 2) << "two discs under the box";
    }
    // Four completed planets take the numbers 0 to 3, the unknown one included, so the new record
    // lands on place 4, about 0.557.
    EXPECT_NEAR(box->GetRecordPosition(keys).z, 0.9f - 1.8f * 4.0f / 21.0f, 1e-5f);
    // Places past the last are held at the end of the box, and a negative one at its start, so a
    // long list never puts a disc outside.
    for (int p : {21, 22, 40}) EXPECT_FLOAT_EQ(RecordBox::RecordPlace(p).z, -0.9f);
    EXPECT_FLOAT_EQ(RecordBox::RecordPlace(-1).z, 0.9f);
}

// The back of a record follows the same rule as the ring: step 1 begins with a NoteOff and stays
// dark, while the held note on step 3 lights its dot.
TEST_F(RecordBoxTest, TheBackLightsStepsWhoseFirstEventStartsANote) {
    auto recording = std::make_shared<Recorder::Recording>(0, 1, 1.0f);
    recording->events.push_back(Event(1, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOff));
    recording->events.push_back(Event(1, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    recording->events.push_back(Event(3, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteDown));
    // Step 20 lies beyond the sixteen dots. It must be left out and not wrapped round, which would
    // light dot 20 - 16 = 4.
    recording->events.push_back(Event(20, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    const Engine::Color red(1, 0, 0, 1);
    back->ReadRecording(red, recording);
    EXPECT_EQ(back->centerCircle->color, red);
    for (int i = 0; i < 16; ++i) {
        const bool lit = i == 3;
        EXPECT_EQ(back->recordingDots[size_t(i)]->color, lit ? Engine::Color(1, 1, 1, 1) : Engine::Color(0, 0, 0, 1)) << i;
        EXPECT_EQ(back->recordingDots[size_t(i)]->GetComponent<Engine::RectTransform>()->sizeDelta().x, lit ? 15.0f : 2.0f) << i;
    }
    // An empty recording has to reset dot 3, lit by the read before, so each read sets all the
    // dots and not only those with events.
    back->ReadRecording(red, std::make_shared<Recorder::Recording>(0, 1, 1.0f));
    for (const auto& dot : back->recordingDots) EXPECT_EQ(dot->color, Engine::Color(0, 0, 0, 1));
    EXPECT_NO_THROW(back->ReadRecording(red, nullptr));
}

}  // namespace
