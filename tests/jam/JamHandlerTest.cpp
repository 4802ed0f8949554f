// The jam handler: which screen, interface and navigation a jam uses, recording on and off, the
// hand-over to the save sequence, a change of orientation or input mode in the middle of a jam,
// and the instrument model it addresses.
#include "JamModeFixture.h"

using namespace JamTest;

namespace {

// Puts the jam handler in a headless world with a tall portrait screen and a wide landscape screen
// and checks what it shows, hides and records. Some tests call Init directly, followed by
// SetIsActive where an active jam is needed. Others enter through the jam state, which the save
// hand-over depends on. Orientation and input mode are changed through the helpers here, which run
// frames so that the handler has reacted before anything is compared. Several checks read the
// world's log, so it is cleared just before the call whose message matters.
class JamHandler : public JamModeWorld {
protected:
    // Swaps the sides of a 1280 by 720 screen and runs one frame, so code that watches the screen
    // frame by frame has seen the new shape on return.
    void Landscape(bool state) {
        Engine::Screen::SetSize(state ? 1280 : 720, state ? 720 : 1280);
        world.Step(kDt);
    }
    // The input mode as the input table reports it; the UI then counts as landscape.
    void ControllerMode(bool state) {
        GameManager::Instance();
        // The mode is set from inside the frame, in the input phase, so it holds for the rest of
        // that frame. The hook is removed after one frame, and the second frame shows that the
        // mode lasts without it.
        const int token = Engine::Runtime::AddHook(Engine::FramePhase::Input, Engine::FrameOrder::GameFeeds, [state] { XPlatInputTestAccess::ControllerMode(state); });
        world.Step(kDt);
        Engine::Runtime::RemoveHook(token);
        world.Step(kDt);
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_EQ(GameManager::InControllerMode(), state);
    }
    // Looks through both the active and the pending receivers, so a receiver that is still waiting
    // to be taken up counts as attached too.
    bool Attached(const Heddlow::IRemoteControllerReceiver* receiver) const {
        const Heddlow::InputHandler* router = Heddlow::InputHandler::Instance();
        for (const auto* list : {&router->activeReceivers(), &router->pendingReceivers()})
            for (const auto& entry : *list)
                if (entry.ControllerReceiver() == receiver) return true;
        return false;
    }
};

TEST_F(JamHandler, TheInterfaceSuitsTheInstrumentAndTheInputMode) {
    auto* kit = MakeJam<JamModeObjectPercussion>("Kit");
    auto* fx = MakeJam<JamModeObjectEffect>("Fx");
    auto* harp = MakeJam<JamModeObjectString>("Harp");
    auto* plain = MakeJam<JamModeObjectBase>("Plain");
    struct Case {
        const char* what;
        JamModeObjectBase* jam;
        bool landscape;
        bool controller;
        Screen* screen;
        // A function and not a pointer, because the two screens carry the same set of interfaces
        // and the row's screen decides which set is meant.
        std::function<JamModeInputInterfaceBase*(const Screen&)> expected;
        // Null where the row makes no claim about the log.
        const char* logged;
    };
    // The chromatic interface is also the fallback, for an instrument of another kind and for none
    // at all. In the controller rows the instrument no longer matters, and the wide screen is
    // expected although the screen is set to portrait, since controller mode counts as landscape.
    const std::vector<Case> cases = {
        {"keys, portrait", keys, false, false, &tall, [](const Screen& s) { return s.chromatic; }, "Chromatic"},
        {"kit, portrait", kit, false, false, &tall, [](const Screen& s) { return s.percussion; }, "Percussion"},
        {"effect, landscape", fx, true, false, &wide, [](const Screen& s) { return s.effect; }, "Effect"},
        {"strings, landscape", harp, true, false, &wide, [](const Screen& s) { return s.strings; }, "Strings"},
        {"another kind", plain, false, false, &tall, [](const Screen& s) { return s.chromatic; }, nullptr},
        {"no instrument", nullptr, false, false, &tall, [](const Screen& s) { return s.chromatic; }, nullptr},
        {"keys, controller", keys, false, true, &wide, [](const Screen& s) { return s.controller; }, "Controller"},
        {"effect, controller", fx, false, true, &wide, [](const Screen& s) { return s.controller; }, "Controller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControllerMode(c.controller);
        Landscape(c.landscape);
        world.logs().Clear();
        handler->Init(c.jam);
        const Screen& s = *c.screen;
        EXPECT_EQ(handler->Interface(), s.group);
        EXPECT_TRUE(s.group->gameObject()->activeSelf()) << "the screen of the orientation is shown";
        EXPECT_EQ(handler->CurrentInterface(), c.expected(s));
        EXPECT_EQ(handler->Navigation(), c.controller ? static_cast<JamModeNavigationBase*>(s.pad) : s.normal);
        // Walks all interfaces of the screen: the chosen one must be on and the others off, so one
        // left on by an earlier row would fail here.
        for (const auto& i : s.group->jamModeInputInterfaces)
            EXPECT_EQ(i->gameObject()->activeSelf(), i.get() == c.expected(s)) << i->gameObject()->name();
        EXPECT_EQ(c.expected(s)->GetJamModeHandler(), handler);
        if (c.logged) {
            EXPECT_TRUE(world.logs().Contains(std::string("getting interface of type: Zephyn.JamMode.JamModeInputInterface") + c.logged));
        }
        EXPECT_EQ(s.track->GetJamModeHandler(), handler);
        EXPECT_TRUE(s.track->IsReadyToShow());
        if (c.jam) {
            // The name passes through localization, which answers in this world with an error
            // prefix and the name, so the kit reads "error in localized text: Kit".
            EXPECT_EQ(s.info->nameText->text(), "error in localized text: " + c.jam->jamObjectName);
        }
        EXPECT_FALSE(handler->IsRecording());
        EXPECT_TRUE(world.logs().Contains("set recording False"));
        // Switched off between rows, so that each Init starts from an inactive handler.
        handler->SetIsActive(false);
    }
}

TEST_F(JamHandler, RecordingSwitchesTheModeTheFrameAndThePlayHead) {
    handler->Init(keys);
    handler->SetIsActive(true);
    // The same recording is held across both switches, so the mode is seen to change on that
    // object and not on a replacement.
    auto recording = handler->CurrentRecording();
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->recorderMode, Recorder::Mode::Playback);
    EXPECT_FALSE(tall.frame->activeSelf());
    handler->SetIsRecording(true);
    EXPECT_TRUE(handler->IsRecording());
    EXPECT_EQ(recording->recorderMode, Recorder::Mode::Record);
    EXPECT_TRUE(tall.frame->activeSelf());
    EXPECT_EQ(tall.head->image->color, Engine::Color(0.75f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(world.logs().Contains("set recording True"));
    handler->SetIsRecording(false);
    EXPECT_EQ(recording->recorderMode, Recorder::Mode::Playback);
    EXPECT_FALSE(tall.frame->activeSelf());
    EXPECT_EQ(tall.head->image->color, Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(JamHandler, SaveAndContinueWaitsTwoSecondsAndActsOnlyInJamMode) {
    EnterFromCrate();
    handler->SetIsRecording(true);
    StepToStateTime(1.9f);
    handler->SaveAndContinue();
    EXPECT_EQ(root->GetCurrentState(), jamState);
    EXPECT_TRUE(handler->IsRecording());
    // The limit itself is enough: at 1.9 seconds the call changes nothing, not even the recording
    // flag, and at 2.0 it goes through.
    StepToStateTime(2.0f);
    handler->SaveAndContinue();
    EXPECT_EQ(root->GetCurrentState(), saveState);
    EXPECT_FALSE(handler->IsRecording());
    EXPECT_TRUE(world.logs().Contains("hide interface")) << "the controls are hidden on the way";
    EXPECT_TRUE(tall.track->IsHidden());
    EXPECT_FALSE(tall.normal->gameObject()->activeSelf());

    // In the save sequence, however late, it does nothing.
    world.logs().Clear();
    // 2.5 is past the two-second limit, so it is the state and not the time that holds this call
    // back.
    StepToStateTime(2.5f);
    handler->SaveAndContinue();
    EXPECT_EQ(root->GetCurrentState(), saveState);
    EXPECT_EQ(saveState->CurrentSubState(), Sub::RecordIdle);
    // The text is given without its value, so it would match both "set recording True" and "set
    // recording False".
    EXPECT_FALSE(world.logs().Contains("set recording"));
}

TEST_F(JamHandler, TurningTheScreenMidJamSetsUpTheOtherScreenOnTheSameRecording) {
    EnterFromCrate();
    auto recording = handler->CurrentRecording();
    ASSERT_EQ(handler->CurrentInterface(), tall.chromatic);
    handler->SetIsRecording(true);

    Landscape(true);
    // The layout type and the orientation are separate answers: the type still says portrait while
    // the orientation already says landscape, and the jam screen follows the orientation.
    EXPECT_EQ(uiRoot->CurrentUIType(), Zephyn::UI::UIHandler::UITypes::PointerPortrait) << "the layout stays during jam mode";
    EXPECT_TRUE(Zephyn::UI::UIHandler::IsLandScape());
    EXPECT_TRUE(wide.group->gameObject()->activeSelf());
    EXPECT_FALSE(tall.group->gameObject()->activeSelf());
    EXPECT_EQ(handler->Interface(), wide.group);
    EXPECT_EQ(handler->CurrentInterface(), wide.chromatic);
    EXPECT_TRUE(wide.chromatic->gameObject()->activeSelf());
    EXPECT_EQ(wide.chromatic->GetJamModeHandler(), handler);
    EXPECT_FALSE(tall.chromatic->gameObject()->activeSelf());
    EXPECT_EQ(handler->CurrentRecording(), recording);
    EXPECT_EQ(recording->recorderMode, Recorder::Mode::Record) << "still recording";
    EXPECT_TRUE(wide.frame->activeSelf());
    EXPECT_TRUE(wide.normal->gameObject()->activeSelf());
    EXPECT_TRUE(wide.canvas->activeSelf());
    EXPECT_TRUE(tall.track->IsHidden());

    // The watch of the screen now in use turns its clear control on, the old one's stays off.
    recording->RecordNoteEvent(Event(0, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    // The control follows the content of the recording, and the note was put there directly
    // without a press. The wait gives up after 4000 frames of 1/64 second, which is 62.5 seconds
    // of game time.
    StepUntil([&] { return wide.normal->ClearIsActive(); });
    EXPECT_FALSE(tall.normal->ClearIsActive());

    // Leaving hides what is shown now.
    StepToStateTime(2.0f);
    handler->SaveAndContinue();
    EXPECT_FALSE(wide.normal->gameObject()->activeSelf());
    EXPECT_TRUE(wide.track->IsHidden());
}

TEST_F(JamHandler, SwitchingToTheControllerMidJamDetachesTheControllerNavigationWhenHidden) {
    Landscape(true);
    EnterFromCrate();
    ASSERT_EQ(handler->CurrentInterface(), wide.chromatic);
    // Forces the controller on the handler itself, without going through the input table, so a
    // single frame is enough for the switch.
    handler->debugForceController = true;
    world.Step(kDt);
    EXPECT_EQ(handler->CurrentInterface(), wide.controller);
    EXPECT_EQ(handler->Navigation(), wide.pad);
    EXPECT_FALSE(wide.chromatic->gameObject()->activeSelf());
    EXPECT_FALSE(wide.normal->gameObject()->activeSelf());
    EXPECT_TRUE(wide.pad->gameObject()->activeSelf());
    EXPECT_TRUE(Attached(wide.pad));

    StepToStateTime(2.0f);
    jamState->Exit();
    EXPECT_FALSE(wide.pad->gameObject()->activeSelf());
    // No frame runs after Exit, so the navigation must have left the active and the pending list
    // by the time Exit returns.
    EXPECT_FALSE(Attached(wide.pad)) << "a hidden navigation no longer takes the controller";
}

TEST_F(JamHandler, TheModelIsTheCurrentPlanetCores) {
    // Planet B was completed after planet A: its core registered its model last.
    Engine::GameObject* otherObject = world.Create("Planet B");
    auto* other = otherObject->AddComponent<Zephyn::Planet>();
    auto* otherCore = world.Create("Core B", otherObject->transform())->AddComponent<Zephyn::PlanetCore>();
    other->planetCore = otherCore;
    // Model A is spawned before model B. A handler that took the latest model would pick B, so the
    // order is what gives the check on A its force.
    JamModeInstrumentFeedback* modelA = core->SpawnJamModeInstrument(keys);
    JamModeInstrumentFeedback* modelB = otherCore->SpawnJamModeInstrument(keys);
    ASSERT_NE(modelA, nullptr);
    ASSERT_NE(modelB, nullptr);
    EXPECT_EQ(core->SpawnJamModeInstrument(keys), modelA) << "a second spawn returns the model it made";

    handler->Init(keys);
    EXPECT_EQ(handler->InstrumentFeedback(), modelA);
    EXPECT_EQ(modelA->JamHandler(), handler);
    EXPECT_EQ(modelB->JamHandler(), nullptr) << "another planet's model is left alone";

    // A planet whose core has no model: nothing to address.
    root->SetCurrentPlanet(other);
    // The frame after Destroy lets the removal take effect before the handler looks for a model
    // again.
    Engine::Object::Destroy(modelB->gameObject());
    world.Step(kDt);
    EXPECT_EQ(handler->InstrumentFeedback(), nullptr);
    EXPECT_NO_THROW(handler->Init(keys));
}

TEST_F(JamHandler, AScreenMakesRoomForANotch) {
    auto* panel = world.Create("Safe Area", tall.group->transform())->AddComponent<Engine::RectTransform>();
    tall.group->safeAreaPanel = panel;
    handler->Init(keys);
    handler->SetIsActive(true);
    struct Case {
        float safeHeight;
        bool notch;
    };
    // Against a height of 1280, a safe height of 1230 leaves out 50 and is no notch, while 1229
    // leaves out 51 and is one.
    for (const Case& c : {Case{1280, false}, Case{1230, false}, Case{1229, true}, Case{1200, true}}) {
        SCOPED_TRACE(c.safeHeight);
        Engine::Screen::SetSafeArea(Engine::Rect(0, 0, 720, c.safeHeight));
        world.StepFrames(2, kDt);
        EXPECT_EQ(Zephyn::UI::UIHandler::HasNotch(), c.notch);
        // The room made is a fixed 55, the same for 1229 and 1200. With a centred pivot, losing 55
        // in height and moving down by half of it, 27.5, lowers the top edge by 55 and keeps the
        // bottom edge in place.
        EXPECT_EQ(panel->anchoredPosition(), c.notch ? Engine::Vector2(0, -27.5f) : Engine::Vector2(0, 0));
        EXPECT_EQ(panel->sizeDelta(), c.notch ? Engine::Vector2(0, -55) : Engine::Vector2(0, 0));
    }
}

TEST_F(JamHandler, SwitchingOffDisablesAndHidesBothScreens) {
    handler->Init(keys);
    handler->SetIsActive(true);
    EXPECT_TRUE(handler->IsActive());
    EXPECT_TRUE(tall.canvas->activeSelf());
    EXPECT_TRUE(tall.normal->gameObject()->activeSelf());
    handler->SetIsActive(false);
    EXPECT_FALSE(handler->IsActive());
    EXPECT_FALSE(handler->IsSetUp());
    EXPECT_FALSE(tall.group->gameObject()->activeSelf());
    EXPECT_FALSE(wide.group->gameObject()->activeSelf());
    // Cleared so that a message from the switching off above cannot be taken for one from HideUI.
    world.logs().Clear();
    handler->HideUI();
    EXPECT_FALSE(world.logs().Contains("hide interface")) << "only an active jam hides its controls";
}

}  // namespace
