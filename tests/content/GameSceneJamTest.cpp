// Jam mode in the game scene as the pack places it: the handler with both screens, the recorder,
// the save sequence's record and crate, and the scene-wide pools are there once with their
// authored pieces; and on a completed planet of the pack a note played on the touch keys is
// recorded, saved through the record sequence, and the planet's record then stands in the crate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneWorld.h"
#include "engine/testing/Headless.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInterfaceGroup.h"
#include "audio/RecorderEvent.h"
#include "jam/JamModeObjectBase.h"
#include "jam/JamModeObjectKinds.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"
#include "jam/crate/PlanetRecord.h"
#include "jam/crate/RecordBox.h"
#include "jam/crate/UIJamModeRecordButton.h"
#include "jam/crate/UIRecordBackDrawer.h"
#include "jam/interfaces/JamModeInputButton.h"
#include "jam/interfaces/JamModeInputInterfaceChromatic.h"
#include "jam/interfaces/JamModeInputInterfaceController.h"
#include "jam/interfaces/JamModeInputInterfaceEffect.h"
#include "jam/interfaces/JamModeInputInterfacePercussion.h"
#include "jam/interfaces/JamModeInputInterfaceStrings.h"
#include "jam/navigation/JamModeNavigationNormal.h"
#include "jam/navigation/JamModeNavigationSwitch.h"
#include "jam/states/StateJamModeComplete.h"
#include "jam/states/StateRecordCrate.h"
#include "jam/track/JamModePlaybackTrack.h"
#include "puzzle/path/PuzzleDrawerPathPool.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunSystem.h"
#include "world/TransitionStars.h"

using namespace Engine;
using namespace Zephyn::JamMode;
using Sub = Zephyn::StateJamModeComplete::States;

namespace {

// One thirty-second of a second, which a float holds exactly, so adding up frames brings no
// rounding: 32 frames make one second.
constexpr float kDt = 0.03125f;

// Inactive objects are searched too, since parts of the jam interface start hidden. Returns null
// for none as well as for several, and the failure noted here doesn't end the test, so callers
// assert on the result before using it.
template <class T>
T* PlacedOnce() {
    const auto all = Object::FindObjectsOfType<T>(true);
    EXPECT_EQ(all.size(), 1u) << T::StaticType().name;
    return all.size() == 1 ? all.front() : nullptr;
}

class GameSceneJam : public GameSceneWorld {
protected:
    // The portrait size is set before the scene loads, so the scene never runs at another shape.
    // The second test relies on it when it expects the tall interface.
    void SetUp() override {
        Screen::SetSize(720, 1280);
        LoadGameScene(2, kDt);
    }
};

TEST_F(GameSceneJam, EveryJamPieceIsPlacedOnceWithItsAuthoredParts) {
    auto* handler = PlacedOnce<JamModeHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(JamModeHandler::Instance(), handler);
    // The tall and the wide layout are separate objects with their own parts, so both go through
    // the same checks.
    for (JamModeInterfaceGroup* group : {handler->interfaceTall.get(), handler->interfaceWide.get()}) {
        ASSERT_NE(group, nullptr);
        std::vector<std::string> kinds;
        for (const auto& i : group->jamModeInputInterfaces) {
            ASSERT_NE(i.get(), nullptr) << group->name();
            kinds.push_back(i->GetType().name);
        }
        // Comparing whole vectors fixes the order as well as the set of kinds. The casts below
        // depend on that order: slot 0 holds the keys, slot 2 the effect pads and slot 3 the
        // strings.
        EXPECT_EQ(kinds, (std::vector<std::string>{JamModeInputInterfaceChromatic::StaticType().name,
                                                    JamModeInputInterfacePercussion::StaticType().name,
                                                    JamModeInputInterfaceEffect::StaticType().name,
                                                    JamModeInputInterfaceStrings::StaticType().name,
                                                    JamModeInputInterfaceController::StaticType().name}))
            << group->name();
        auto* chromatic = dynamic_cast<JamModeInputInterfaceChromatic*>(group->jamModeInputInterfaces[0].get());
        EXPECT_NE(chromatic->jamModeInputButtonTemplate.get(), nullptr);
        auto* strings = dynamic_cast<JamModeInputInterfaceStrings*>(group->jamModeInputInterfaces[3].get());
        EXPECT_TRUE(strings->stringInputTemplate && strings->stringsHolder && strings->interfaceHolder);
        EXPECT_EQ(dynamic_cast<JamModeInputInterfaceEffect*>(group->jamModeInputInterfaces[2].get())->buttons.size(), 4u);
        ASSERT_NE(group->jamModePlaybackTrack.get(), nullptr);
        // One dot for each step of the pack's longest loop.
        EXPECT_EQ(group->jamModePlaybackTrack->jamModeRecordingFeedbackDots.size(), 32u);
        EXPECT_NE(group->jamModePlaybackTrack->playHeadCursor.get(), nullptr);
        EXPECT_TRUE(group->jamModeRecorderInterface && group->jamModeObjectInfo && group->recordingFrame && group->canvas);
        // The group's navigation has to be of this concrete kind for its record and clear buttons
        // to be reached, hence the cast and the null check.
        auto* normal = dynamic_cast<JamModeNavigationNormal*>(group->jamModeNavigationNormal.get());
        ASSERT_NE(normal, nullptr);
        EXPECT_TRUE(normal->recordButton && normal->clearButton && normal->recordButtonImage);
        EXPECT_NE(dynamic_cast<JamModeNavigationSwitch*>(group->jamModeNavigationSwitch.get()), nullptr);
        EXPECT_FALSE(group->gameObject()->activeSelf()) << "hidden until a jam begins";
    }
    EXPECT_EQ(handler->keys.size(), 10u);

    auto* recorder = PlacedOnce<Zephyn::Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(Zephyn::Recorder::Instance(), recorder);
    EXPECT_EQ(recorder->jamObjects.size(), 12u);

    auto* box = PlacedOnce<RecordBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->recordTemplate.get(), nullptr);
    // Both lists are turned into plain pointers and compared in order, so the crate must hold the
    // very same instrument objects in the same sequence, not merely as many.
    std::vector<JamModeObjectBase*> table;
    for (const auto& j : recorder->jamObjects) table.push_back(j.get());
    std::vector<JamModeObjectBase*> crate;
    for (const auto& j : box->jamModeObjects) crate.push_back(j.get());
    EXPECT_EQ(crate, table) << "the crate knows every instrument the recorder does";

    auto* save = PlacedOnce<Zephyn::StateJamModeComplete>();
    ASSERT_NE(save, nullptr);
    // The save sequence must point at the placed crate itself; a second box would take the record
    // where the crate screen doesn't look.
    EXPECT_EQ(save->recordBox.get(), box);
    EXPECT_TRUE(save->saveJamPanel && save->recordRenderer && save->canvasObject && save->recordCrateObject);
    ASSERT_NE(save->recordBackDrawer.get(), nullptr);
    // The back of the record has as many dots as the playback track, so a loop that fits the track
    // fits here too.
    EXPECT_EQ(save->recordBackDrawer->recordingDots.size(), 32u);

    auto* pool = PlacedOnce<PuzzleDrawerPathPool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(PuzzleDrawerPathPool::Instance(), pool);
    EXPECT_FALSE(pool->pathDrawers.empty());
    for (const auto& piece : pool->pathDrawers) EXPECT_NE(piece.get(), nullptr);
    auto* stars = PlacedOnce<Zephyn::TransitionStars>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(Zephyn::TransitionStars::Instance(), stars);
    EXPECT_FALSE(stars->transitionDots.empty());

    EXPECT_EQ(GameSceneTest::Complaints(world), "");
}

// Follows one jam from start to end: load the system, enter jam mode, record a key, save, then
// open the crate. Each stage needs the state the one before left behind, so most checks between
// them are fatal.
TEST_F(GameSceneJam, ANotePlayedOnACompletedPlanetIsRecordedSavedAndItsRecordStandsInTheCrate) {
    auto* root = Zephyn::GameHandler::UnsafeInstance();
    ASSERT_NE(root, nullptr);
    Zephyn::SunSystem* system = LoadSunSystem(0, kDt);
    ASSERT_NE(system, nullptr);

    // The first planet of the pack whose instrument plays on keys.
    Zephyn::Planet* planet = nullptr;
    // Empty slots and planets without data are passed over. The cast picks by the instrument's
    // type, so the test doesn't depend on a planet's name or place in the pack.
    for (const auto& p : system->LoadedPlanets())
        if (p && p->planetDataObject && dynamic_cast<JamModeObjectChromatic*>(p->planetDataObject->jamModeInstrument.get())) {
            planet = p.get();
            break;
        }
    ASSERT_NE(planet, nullptr);
    EnterJamMode(system, planet, kDt);
    JamModeHandler* handler = JamModeHandler::Instance();
    ASSERT_TRUE(handler->IsSetUp());
    // The screen is 720 by 1280, taller than wide, so the handler should have taken the tall
    // group.
    EXPECT_EQ(handler->Interface(), handler->interfaceTall.get());
    auto* keys = dynamic_cast<JamModeInputInterfaceChromatic*>(handler->CurrentInterface());
    ASSERT_NE(keys, nullptr) << "the keys of the planet's instrument";
    const auto* instrument = dynamic_cast<JamModeObjectChromatic*>(planet->planetDataObject->jamModeInstrument.get());
    // The keys are built from the instrument, one for each of its notes; the check for an empty
    // list guards the use of key 0 below.
    ASSERT_EQ(keys->Buttons().size(), instrument->notes.size());
    ASSERT_FALSE(keys->Buttons().empty());

    // Recording from the bar the recorder starts on; then a key goes down and up.
    ASSERT_TRUE(StepUntil([] { return Zephyn::Recorder::Instance()->IsActive(); }, kDt));
    handler->SetIsRecording(true);
    // Fetched before the key goes down and kept, so the events counted below come from the take
    // that was being recorded.
    const auto recording = handler->CurrentRecording();
    ASSERT_NE(recording, nullptr);
    JamModeInputButton* key = keys->Buttons()[0].get();
    // The key is held for 4 frames, 0.125 seconds, and one more frame runs after the release
    // before the recording is read.
    key->OnTapDown();
    world.StepFrames(4, kDt);
    key->OnTapUp();
    world.Step(kDt);
    int noteOns = 0;
    // A recording has 16 steps for each unit of its length, so a length of 2 is read over steps 0
    // to 31. Only note starts count, which leaves the release out, and a total of exactly 1 also
    // catches a note stored twice.
    for (int step = 0; step < 16 * recording->GetLength(); ++step)
        for (const auto& e : recording->GetEvents(step))
            if (e.state == Zephyn::Recorder::Event::EventTypes::NoteOn) ++noteOns;
    EXPECT_EQ(noteOns, 1) << "the key's note is in the recording";

    // Saved through the record sequence: the record goes into the crate and the game goes on.
    ASSERT_TRUE(StepUntil([&] { return root->StateTime() >= 2.0f; }, kDt));
    handler->SaveAndContinue();
    auto* save = Object::FindObjectsOfType<Zephyn::StateJamModeComplete>(true).front();
    // No frame is stepped after SaveAndContinue, so the change to the save state has to happen
    // within that call.
    ASSERT_EQ(root->GetCurrentState(), save);
    // The sequence must have come to rest on the record before the tap, which is what moves it on.
    ASSERT_TRUE(StepUntil([&] { return save->CurrentSubState() == Sub::RecordIdle; }, kDt));
    // Press and release fall on different frames, so the game gets a full frame with the finger
    // down.
    HeadlessInput::TouchDown(1, {100, 100});
    world.Step(kDt);
    HeadlessInput::TouchUp(1, {100, 100});
    ASSERT_TRUE(StepUntil([&] { return root->GetCurrentState() != save; }, kDt));
    // Leaving the save state must also have ended the jam, not just changed the screen.
    EXPECT_FALSE(handler->IsActive());

    // The crate lists the planet with a record to load.
    root->ChangeState<Zephyn::StateRecordCrate>();
    // Ten frames, about 0.31 seconds, give the crate time to set up its buttons before they are
    // searched.
    world.StepFrames(10, kDt);
    Zephyn::UI::UIJamModeRecordButton* shown = nullptr;
    for (auto* b : Object::FindObjectsOfType<Zephyn::UI::UIJamModeRecordButton>(true))
        if (b->Planet() == planet->planetDataObject.get()) shown = b;
    ASSERT_NE(shown, nullptr) << GameSceneTest::Complaints(world);
    EXPECT_TRUE(shown->IsUnlocked());

    EXPECT_EQ(GameSceneTest::Complaints(world), "");
}

}  // namespace
