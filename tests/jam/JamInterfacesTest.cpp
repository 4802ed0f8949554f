// The jam input interfaces: their layouts, the press bookkeeping, one live note's road from the
// press to the loop's replay, the effect pads' held notes, and the keys of the touch buttons.
#include <algorithm>

#include "JamModeFixture.h"
#include "engine/testing/Headless.h"
#include "jam/interfaces/JamModeInputButton.h"

namespace {

using namespace JamTest;
using Zephyn::JamMode::JamModeInputButton;
using Zephyn::JamMode::JamModeObjectEffect;
using Zephyn::JamMode::JamModeObjectPercussion;

// Follows presses through the jam interfaces, from the buttons that Init lays out to the note
// event, the sound heard at once, and the recorded event that the loop plays again. Keys and drum
// pads are built from one shared button template, while effect pads are placed by hand in
// EffectJam. Layout tests size an interface and call Init on it themselves; the playing tests
// mostly enter the jam state first, so instruments, key lists and templates must be set before
// that. Note timing is checked against the clock, the recording's events and the rendered samples.
class JamInterfaces : public JamModeWorld {
protected:
    // The base set-up runs first because it provides the world and the screens that are filled in
    // here.
    void SetUp() override {
        JamModeWorld::SetUp();
        // Any key would switch the game to its controller layout, and with it the jam interface.
        XPlatInputManager::Instance()->inputModeSwitchingDisabled = true;
        Engine::GameObject* go = world.Create("Button Template");
        go->AddComponent<Engine::RectTransform>();
        go->AddComponent<Engine::Image>();
        buttonTemplate = go->AddComponent<JamModeInputButton>();
        // The template is only there to be copied, so it is switched off and does not act as a
        // button itself.
        go->SetActive(false);
        // The effect interface gets no template, since its pads come ready made from EffectJam.
        for (Screen* s : {&tall, &wide}) {
            s->chromatic->jamModeInputButtonTemplate = buttonTemplate;
            s->percussion->jamModeInputButtonTemplate = buttonTemplate;
        }
    }

    // Gives the component a rectangle of known size, from which the expected button places are
    // worked out. An existing rectangle is reused, so it can be called again on the same
    // interface.
    static Engine::RectTransform* Area(Engine::Component* c, Engine::Vector2 size) {
        auto* rect = c->GetComponent<Engine::RectTransform>();
        if (!rect) rect = c->gameObject()->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }

    static std::vector<float> Centres(const std::vector<Engine::Ref<JamModeInputButton>>& buttons) {
        std::vector<float> xs;
        for (const auto& b : buttons) xs.push_back(b->InitialPosition().x);
        return xs;
    }

    // Four effect pads on the tall screen, an effect jam object, and a jam on it.
    JamModeObjectEffect* EffectJam() {
        auto* effect = MakeJam<JamModeObjectEffect>("Sweep");
        effect->instrumentModel = MakeModel("Sweep Model");
        recorder->jamObjects.emplace_back(effect);
        // Entering the jam takes the planet's instrument, so EffectJam has to be called before
        // EnterFromCrate for the effect interface to come up.
        planetData->jamModeInstrument = effect;
        Area(tall.effect, {800, 600});
        tall.effect->buttonParent = tall.effect->GetComponent<Engine::RectTransform>();
        for (int i = 0; i < 4; ++i) {
            Engine::GameObject* pad = world.Create("Pad " + std::to_string(i), tall.effect->transform());
            pad->AddComponent<Engine::RectTransform>();
            pad->AddComponent<Engine::Image>();
            // The order in this list counts: a pad's place in it becomes its scale index, 0 to 3,
            // which is the note it sends.
            tall.effect->buttons.emplace_back(pad->AddComponent<JamModeInputButton>());
        }
        return effect;
    }

    JamModeInputButton* buttonTemplate = nullptr;
};

TEST_F(JamInterfaces, TheButtonsFillTheirInterfaceInTheLayoutOfTheirKind) {
    // Eight keys on 1,000 units in landscape: 20-unit gaps, the authored rectangle kept.
    keys->notes = {60, 62, 64, 65, 67, 69, 71, 72};
    Area(tall.chromatic, {1000, 300});
    Engine::Screen::SetSize(1280, 720);
    uiRoot->GetCurrentUIType();
    // No frame runs between the new size and Init, so the orientation is checked first; the
    // numbers below hold in landscape only.
    ASSERT_TRUE(Zephyn::UI::UIHandler::IsLandScape());
    tall.chromatic->Init(handler, keys);
    const auto& row = tall.chromatic->Buttons();
    ASSERT_EQ(row.size(), 8u);
    // Seven gaps of 20 take 140 of the 1,000 units, and the remaining 860 over eight keys gives
    // 107.5 each.
    EXPECT_FLOAT_EQ(row[0]->GetComponent<Engine::RectTransform>()->sizeDelta().x, 107.5f);
    EXPECT_FLOAT_EQ(row[0]->InitialPosition().x, 53.75f);
    // The keys are 127.5 apart, so the last centre is 53.75 + 7 × 127.5 = 946.25, and its right
    // edge falls on 1,000.
    EXPECT_FLOAT_EQ(row[7]->InitialPosition().x, 946.25f);
    EXPECT_FLOAT_EQ(row[0]->InitialPosition().y, -150.0f);
    EXPECT_EQ(row[3]->ScaleIndex(), 65) << "button 3 plays notes[3]";
    EXPECT_EQ(row[3]->ButtonIndex(), 3);
    EXPECT_TRUE(tall.chromatic->IsListening());

    // A second set-up replaces the row instead of adding to it.
    tall.chromatic->Init(handler, keys);
    // The frame lets the replaced buttons go. The count includes inactive objects, so an old row
    // that was merely switched off would show up as 16.
    world.Step(kDt);
    EXPECT_EQ(tall.chromatic->transform()->GetComponentsInChildren<JamModeInputButton>(true).size(), 8u);

    // Four drum pads on 1,000 units: 230-unit squares.
    auto* kit = MakeJam<JamModeObjectPercussion>("Drums");
    kit->instrumentObjects.resize(4);
    Area(tall.percussion, {1000, 400});
    tall.percussion->Init(handler, kit);
    const auto& pads = tall.percussion->Buttons();
    ASSERT_EQ(pads.size(), 4u);
    // Unlike the keys, each pad has an equal share of the width, 250 units, and leaves 20 of it
    // free: pad i is 230 wide with its centre at 250 × i + 115, and the row ends at 980.
    EXPECT_EQ(Centres(pads), (std::vector<float>{115, 365, 615, 865}));
    EXPECT_EQ(pads[0]->GetComponent<Engine::RectTransform>()->sizeDelta(), Engine::Vector2(230, 230));
    EXPECT_EQ(pads[2]->ScaleIndex(), 2);

    // Effect pads on 800 x 600: two by two, 390 x 290.
    auto* effect = EffectJam();
    tall.effect->Init(handler, effect);
    const auto& grid = tall.effect->Buttons();
    ASSERT_EQ(grid.size(), 4u);
    // One gap of 20 each way leaves (800 - 20) / 2 = 390 by (600 - 20) / 2 = 290. The second
    // column's centre is 390 + 20 + 195 = 605, the second row's 290 + 20 + 145 = 455 below the
    // top. The pads fill the grid row by row.
    const std::vector<Engine::Vector2> places{{195, -145}, {605, -145}, {195, -455}, {605, -455}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(grid[i]->InitialPosition(), places[i]) << "pad " << i;
        EXPECT_EQ(grid[i]->ScaleIndex(), int(i));
    }
    EXPECT_EQ(grid[0]->GetComponent<Engine::RectTransform>()->sizeDelta(), Engine::Vector2(390, 290));

    // A kind that is not the interface's builds nothing and does not listen.
    world.logs().Clear();
    // The interface still listens from its set-up above. Disabling it first means that a true
    // answer could only come from the Init with the wrong kind.
    tall.percussion->Disable();
    tall.percussion->Init(handler, keys);
    EXPECT_FALSE(tall.percussion->IsListening());
    tall.chromatic->Disable();
    tall.chromatic->Init(handler, kit);
    EXPECT_TRUE(world.logs().Contains("trying to create chromatic interface but type is wrong"));
    EXPECT_FALSE(tall.chromatic->IsListening());
}

TEST_F(JamInterfaces, InPortraitTheKeysTakeAThirdOfTheCanvas) {
    keys->notes = {60, 62, 64};
    Engine::GameObject* canvasObject = world.Create("Jam Canvas");
    canvasObject->AddComponent<Engine::RectTransform>()->SetSizeDelta({720, 1000});
    canvasObject->AddComponent<Engine::Canvas>();
    // Parented before Init, because the portrait layout takes its measures from the canvas above
    // the interface.
    tall.chromatic->transform()->SetParent(canvasObject->transform(), false);
    Area(tall.chromatic, {1000, 300});
    uiRoot->GetCurrentUIType();
    ASSERT_FALSE(Zephyn::UI::UIHandler::IsLandScape());
    tall.chromatic->Init(handler, keys);
    const auto* rect = tall.chromatic->GetComponent<Engine::RectTransform>();
    // The canvas takes the screen's height.
    const float c = canvasObject->GetComponent<Engine::RectTransform>()->sizeDelta().y;
    ASSERT_GT(c, 0.0f);
    // The width is the canvas's 720 less 120, and the 1000 by 300 given above is overwritten. The
    // height is read back as c, since the 1000 set on the canvas does not last.
    EXPECT_EQ(rect->sizeDelta(), Engine::Vector2(600, 0.35f * c));
    // Half the height, 0.175 c, plus 60: with a centred pivot the bottom edge lies 60 above the
    // anchor, whatever c is.
    EXPECT_EQ(rect->anchoredPosition(), Engine::Vector2(0, 0.175f * c + 60.0f));
    EXPECT_FLOAT_EQ(tall.chromatic->Buttons()[0]->GetComponent<Engine::RectTransform>()->sizeDelta().x, (600.0f - 40.0f) / 3.0f);
}

TEST_F(JamInterfaces, APressPlaysANoteOtherThanTheHeldOneAndOnlyTheHoldIsReleased) {
    auto* effect = EffectJam();
    EnterFromCrate();
    ASSERT_EQ(handler->CurrentInterface(), tall.effect);
    JamModeInputButton* a = tall.effect->Buttons()[0].get();
    JamModeInputButton* b = tall.effect->Buttons()[1].get();

    // The interface keeps the button being held apart from the note played last. Pressing B sounds
    // B, yet the hold stays with A, so lifting A sends the note-off and lifting B sends nothing.
    a->OnTapDown();
    EXPECT_EQ(tall.effect->NoteOnEvent().notes[0], 0);
    b->OnTapDown();
    EXPECT_EQ(tall.effect->NoteOnEvent().notes[0], 1) << "B plays while A is held";
    EXPECT_EQ(tall.effect->CurrentButtonIndex, 1);
    a->OnTapUp();
    EXPECT_EQ(tall.effect->NoteEvent().state, EventTypes::NoteOff);
    EXPECT_EQ(tall.effect->NoteEvent().notes[0], 0) << "the released index, not the held one";
    EXPECT_EQ(tall.effect->CurrentButtonIndex, -1);
    const auto before = tall.effect->NoteEvent().state;
    tall.effect->OnTapUp(1);
    EXPECT_EQ(tall.effect->NoteEvent().notes[0], 0) << "releasing B afterwards sends nothing";
    EXPECT_EQ(tall.effect->NoteEvent().state, before);

    // A key and a touch on the held note play it once.
    handler->keys = {Engine::KeyCode::D};
    tall.effect->Init(handler, effect);
    tall.effect->Show();
    a = tall.effect->Buttons()[0].get();
    // D is the only key in the list and so belongs to pad 0, the pad this touch is holding.
    a->OnTapDown();
    const double firstPress = tall.effect->NoteOnEvent().ScheduledPlaytime;
    world.Step(kDt);
    Engine::HeadlessInput::KeyDown(Engine::KeyCode::D);
    world.Step(kDt);
    EXPECT_EQ(tall.effect->NoteOnEvent().ScheduledPlaytime, firstPress) << "not retriggered";
    // Letting go of the key ends the note, although the touch on the pad has not been lifted.
    Engine::HeadlessInput::KeyUp(Engine::KeyCode::D);
    world.Step(kDt);
    EXPECT_EQ(tall.effect->CurrentButtonIndex, -1);

    // During a tutorial message presses do nothing; releases still run.
    a->OnTapDown();
    // The message appears while A is already held, so its release has to get through or the note
    // would hang.
    tutorials->IsDisplayingMessage = true;
    b->OnTapDown();
    EXPECT_EQ(tall.effect->CurrentButtonIndex, 0);
    b->OnPointerDragOver();
    EXPECT_EQ(tall.effect->CurrentButtonIndex, 0);
    a->OnTapUp();
    EXPECT_EQ(tall.effect->CurrentButtonIndex, -1);
    tutorials->IsDisplayingMessage = false;

    // A drag plays each button entered; leaving one releases nothing.
    a->OnTapDown();
    // Dragging moves the hold, which a second press does not: after the finger enters B, lifting A
    // changes nothing and lifting B ends the note.
    a->OnPointerOut();
    b->OnPointerDragOver();
    EXPECT_EQ(tall.effect->CurrentButtonIndex, 1);
    a->OnTapUp();
    EXPECT_EQ(tall.effect->CurrentButtonIndex, 1) << "the finger left A";
    b->OnTapUp();
    EXPECT_EQ(tall.effect->CurrentButtonIndex, -1);
}

TEST_F(JamInterfaces, ALiveNoteSoundsAtOnceAndReplaysOnItsNearestStepOneLoopLater) {
    keys->notes = {3, 5};
    EnterFromCrate();
    // The recorder starts a bar after the clock, so the test waits for it before it records.
    StepUntil([&] { return !recorder->IsStopped(); });
    handler->SetIsRecording(true);
    auto recording = handler->CurrentRecording();
    probe->recording = recording;
    probe->Listen();
    tall.head->Show();
    world.StepFrames(5, kDt);

    const double pressedAt = Now();
    // For keys the argument is the note and not the button's place in the row: 5 is the second
    // entry of notes.
    tall.chromatic->OnTapDown(5);
    const Recorder::Event& live = tall.chromatic->NoteOnEvent();
    EXPECT_NEAR(live.ScheduledPlaytime, clock->GetScheduledPlaytime(Metronome::TickRate::Sub16), 1e-9) << "the event carries the next sixteenth";
    EXPECT_FLOAT_EQ(tall.head->transform()->localScale().x, 2.0f) << "the play head pops";
    const auto* model = handler->InstrumentFeedback();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->LastNote().notes[0], 5);
    EXPECT_EQ(model->LastNoteObject(), keys) << "the jam object, not its instrument";
    const int step = live.step;
    EXPECT_EQ(step, recording->GetStepTiming().step);
    EXPECT_TRUE(recording->events.empty()) << "queued until the next tick";

    world.Step(kDt);
    const auto onsets = RecordedOnsets();
    ASSERT_FALSE(onsets.empty());
    // The live note does not wait for its step. It may be off by one frame, 750 samples, and one
    // more for rounding.
    EXPECT_LE(std::llabs(onsets.front() - SampleOf(pressedAt)), SampleOf(kDt) + 1) << "heard in the block of the press's frame";

    StepUntil([&] { return !recording->events.empty(); });
    ASSERT_EQ(recording->events.size(), 1u);
    EXPECT_EQ(recording->events[0].step, step);

    // One loop on, it sounds on that step's sample.
    const size_t seen = probe->ticks.size();
    // The half second skips the step the press itself was recorded on. At 120 beats a minute a
    // sixteenth lasts 0.125 seconds and a loop of one four-beat bar 2 seconds, so the next match
    // is the replay.
    StepUntil([&] {
        for (size_t i = seen; i < probe->ticks.size(); ++i)
            if (probe->ticks[i].step == step && probe->ticks[i].playTime > pressedAt + 0.5) return true;
        return false;
    });
    double replay = 0.0;
    for (size_t i = seen; i < probe->ticks.size(); ++i)
        if (probe->ticks[i].step == step) replay = probe->ticks[i].playTime;
    // A tick names a play time that still lies ahead, so the clock runs on until that sample has
    // been rendered.
    world.AdvanceSeconds(0.5f, kDt);
    const auto heard = RecordedOnsets();
    // No tolerance here, unlike for the live note: a replay is scheduled and has to start on the
    // exact sample.
    EXPECT_TRUE(std::find(heard.begin(), heard.end(), SampleOf(replay)) != heard.end()) << "replayed on the step's sample";
}

TEST_F(JamInterfaces, AHeldEffectPadRepeatsEverySixteenthAndItsReleaseIsAlwaysKept) {
    EffectJam();
    EnterFromCrate();
    handler->SetIsRecording(true);
    auto recording = handler->CurrentRecording();
    // Pressed before the recorder's first tick: recorded on a step that is played.
    tall.effect->OnTapDown(2);
    // A recording starts out at step -1, which the loop does not play, so a press this early must
    // be given step 0 or later.
    EXPECT_GE(tall.effect->NoteOnEvent().step, 0);
    StepUntil([&] { return !recorder->IsStopped(); });
    // Drops what was recorded before the recorder ran, so that the count below covers the hold
    // alone.
    recording->events.clear();

    const int ticks = 4;
    // Waits for the index to change and not to reach a value, which also works where it starts
    // over at a new bar.
    for (int i = 0; i < ticks; ++i) {
        const int before = clock->Sub16;
        StepUntil([&] { return clock->Sub16 != before; });
    }
    world.Step(kDt);
    int held = 0;
    for (const auto& e : recording->events)
        if (e.state == EventTypes::NoteDown) {
            ++held;
            EXPECT_EQ(e.notes[0], 2);
        }
    // One fewer than the sixteenths waited for is accepted, because the event of the last one may
    // not have reached the recording yet.
    EXPECT_GE(held, ticks - 1) << "a held note at every sixteenth of the hold";
    EXPECT_EQ(tall.effect->NoteEvent().state, EventTypes::NoteDown);

    // The release is queued even when the bar's sixteenth index holds events already.
    const size_t count = recording->events.size();
    tall.effect->OnTapUp(2);
    const int before = clock->Sub16;
    StepUntil([&] { return clock->Sub16 != before; });
    ASSERT_GT(recording->events.size(), count);
    EXPECT_EQ(recording->events.back().state, EventTypes::NoteOff);
    EXPECT_EQ(recording->events.back().notes[0], 2);
    ASSERT_NE(handler->InstrumentFeedback(), nullptr);
    EXPECT_EQ(handler->InstrumentFeedback()->LastNote().state, EventTypes::NoteOff) << "the model rests again";

    // Leaving sends a note-off for every pad.
    tall.effect->Disable();
    // The note-offs go out in pad order, so the last event left to look at is that of pad 3.
    EXPECT_EQ(tall.effect->NoteEvent().state, EventTypes::NoteOff);
    EXPECT_EQ(tall.effect->NoteEvent().notes[0], 3);
    EXPECT_FALSE(tall.effect->IsListening());
}

TEST_F(JamInterfaces, KeysPlayOnlyWhileTheButtonsAreShownAndNamedOnlyUpToTheKeyList) {
    keys->notes = {60, 62, 64, 65, 67};
    handler->keys = {Engine::KeyCode::A, Engine::KeyCode::S, Engine::KeyCode::D, Engine::KeyCode::F};
    Area(tall.chromatic, {1000, 300});
    // The label goes on the template before the jam is entered, so that every key copied from it
    // has a label of its own.
    Engine::GameObject* label = world.Create("Key Label", buttonTemplate->transform());
    buttonTemplate->keyboardButton = label->AddComponent<Engine::Text>();
    EnterFromCrate();
    const auto& row = tall.chromatic->Buttons();
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[1]->keyboardButton->text(), Engine::KeyDisplayName(Engine::KeyCode::S));
    EXPECT_EQ(row[4]->keyboardButton->text(), "") << "no key past the list";

    Engine::HeadlessInput::KeyDown(Engine::KeyCode::D);
    world.Step(kDt);
    // D is third in the key list and so plays the third button, whose note is 64.
    EXPECT_EQ(tall.chromatic->CurrentButtonIndex, 64);
    Engine::HeadlessInput::KeyUp(Engine::KeyCode::D);
    world.Step(kDt);
    EXPECT_EQ(tall.chromatic->CurrentButtonIndex, -1);

    // Once the controls are hidden for the save sequence, the keys play nothing.
    handler->HideUI();
    Engine::HeadlessInput::KeyDown(Engine::KeyCode::D);
    world.Step(kDt);
    EXPECT_EQ(tall.chromatic->CurrentButtonIndex, -1);
    Engine::HeadlessInput::KeyUp(Engine::KeyCode::D);
    world.Step(kDt);
}

}  // namespace
