// The playback ring: which dots are lit, the play head's glide and its wrap, the dots' pop, the
// ring's entrance after the intro beat, its place on the core, and the random-note button.
#include <cmath>

#include "JamModeFixture.h"
#include "jam/track/JamModeRecordingFeedbackDot.h"
#include "ui/ZephynUIButton.h"

namespace {

using namespace JamTest;
using Zephyn::JamMode::JamModeObjectEffect;
using Zephyn::JamMode::JamModeObjectPercussion;
using Zephyn::JamMode::JamModeRecordingFeedbackDot;

// Side length of a lit dot at rest, and the base for the sizes checked below: a dark dot shrinks
// to a tenth of it, 2, and a pop may reach 1.75 times it, 35.
constexpr float kDotSize = 20.0f;

// Adds a ring of sixteen real dots to the jam world. The index carries the meaning: dots[i] stands
// for step i and is the same component the track holds at place i of its own list. Tests drive the
// handler, the recorder and stepped frames, then read the result off the dots' rects and colours
// and off the play head.
class PlaybackTrack : public JamModeWorld {
protected:
    void SetUp() override {
        JamModeWorld::SetUp();
        XPlatInputManager::Instance()->inputModeSwitchingDisabled = true;
        track = tall.track;
        // The head and the track get a rect only if the base scene has not given them one; the
        // ring's place is later read from the track's rect.
        for (Engine::Component* c : std::initializer_list<Engine::Component*>{tall.head, track})
            if (!c->GetComponent<Engine::RectTransform>()) c->gameObject()->AddComponent<Engine::RectTransform>();
        Engine::GameObject* holder = world.Create("Dots", track->transform());
        holder->AddComponent<Engine::RectTransform>()->SetSizeDelta(Engine::Vector2(400.0f, 400.0f));
        track->dotsHolder = holder->transform();
        for (int i = 0; i < 16; ++i) {
            Engine::GameObject* go = world.Create("Dot " + std::to_string(i), holder->transform());
            go->AddComponent<Engine::RectTransform>()->SetSizeDelta(Engine::Vector2(kDotSize, kDotSize));
            auto* dot = go->AddComponent<JamModeRecordingFeedbackDot>();
            dot->image = go->AddComponent<Engine::Image>();
            dot->image->color = Engine::Color(0, 0, 0, 1);
            // The track's list and the fixture's list are filled in the same pass, so both keep
            // step order. Inserting a dot anywhere but at the end would shift the step that each
            // later dot stands for.
            track->jamModeRecordingFeedbackDots.emplace_back(dot);
            dots.push_back(dot);
        }
        // Runs last, when the holder has its size of 400 by 400 and all sixteen dots are listed.
        // The rest positions used by the tests lie on this ring.
        track->EditorPositionDots();
    }

    // Jam mode from the crate, past the clock's restart, with the recorder running.
    void StartPlaying() {
        // As the game leaves it when the last record went into the crate.
        recorder->Stop();
        // Entering comes after the Stop above, so a recorder seen running later can only have been
        // started by jam mode itself.
        EnterFromCrate();
        StepToStateTime(1.05f);
        // An ASSERT in a helper returns from the helper alone. If this one fails, the test is
        // marked failed but its body still carries on after the call.
        ASSERT_TRUE(recorder->IsStopped()) << "the intro beat";
        StepUntil([&] { return !recorder->IsStopped(); });
    }

    Engine::RectTransform* Rect(Engine::Component* c) { return c->GetComponent<Engine::RectTransform>(); }

    // Steps frames until the recorder has played the step (within any bar but the intro).
    void StepToPlayedStep(int step) {
        auto recording = handler->CurrentRecording();
        // Read once, on entry, and a step equal to it never ends the wait. Ask for a step other
        // than the current one, as the wrap test does with 14 and then 15.
        const int before = recording->InternalStep();
        StepUntil([&] { return !recorder->IsStopped() && recording->GetCurrentBar() >= 0 && recording->InternalStep() == step &&
                               (recording->InternalStep() != before); });
    }

    // Uses the triangle inequality: the detour from a over p to b is as long as the straight way
    // only when p lies between the two. With a at 0 and b at 10, a point at 12 gives 12 + 2 - 10 =
    // 4 and fails. The tolerance absorbs float rounding.
    static bool OnSegment(Engine::Vector2 p, Engine::Vector2 a, Engine::Vector2 b) {
        return std::fabs(Engine::Vector2::Distance(a, p) + Engine::Vector2::Distance(p, b) - Engine::Vector2::Distance(a, b)) < 1e-2f;
    }

    JamModePlaybackTrack* track = nullptr;
    std::vector<JamModeRecordingFeedbackDot*> dots;
};

// Only the first event of a step decides about its dot. Step 5 holds a NoteOff followed by a
// NoteOn and stays dark, while step 7 is lit by a NoteDown, a note held over from before.
TEST_F(PlaybackTrack, ADotIsLitWhenTheFirstEventOfItsStepStartsOrHoldsANote) {
    // Before any jam there is no recording: every dot dark, nothing read.
    track->Init(handler, nullptr);
    track->UpdateRecordingDots();
    for (auto* dot : dots) EXPECT_FALSE(dot->State());

    handler->Init(keys);
    auto recording = handler->CurrentRecording();
    recording->events.push_back(Event(2, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    recording->events.push_back(Event(5, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOff));
    recording->events.push_back(Event(5, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    recording->events.push_back(Event(7, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteDown));
    track->UpdateRecordingDots();
    // Size and colour are checked after half a second, so that the change from dark to lit and
    // back has run out and the exact end values can be compared.
    world.AdvanceSeconds(0.5f, kDt);
    for (int i = 0; i < 16; ++i) {
        const bool lit = i == 2 || i == 7;
        EXPECT_EQ(dots[size_t(i)]->State(), lit) << "dot " << i;
        EXPECT_FLOAT_EQ(Rect(dots[size_t(i)])->sizeDelta().x, lit ? kDotSize : kDotSize * 0.1f) << "dot " << i;
        EXPECT_EQ(dots[size_t(i)]->image->color, lit ? Engine::Color(1, 1, 1, 1) : Engine::Color(0, 0, 0, 1));
    }
}

// Follows the ring from hidden to gliding. Until the recorder runs, the head is hidden and scaled
// to zero; the first bar that is not the intro brings it in.
TEST_F(PlaybackTrack, TheRingWaitsForThePlaybackThenThePlayHeadGlidesStepByStepAndWrapsToTheTop) {
    recorder->Stop();
    EnterFromCrate();
    StepToStateTime(1.05f);
    ASSERT_TRUE(recorder->IsStopped()) << "the intro beat";
    EXPECT_TRUE(tall.head->IsHidden());
    EXPECT_EQ(tall.head->transform()->localScale(), Engine::Vector3::zero);

    StepUntil([&] { return !recorder->IsStopped() && handler->CurrentRecording()->GetCurrentBar() >= 0; });
    // One more frame after the condition holds, so the track has had an update with the playback
    // running before the head is checked.
    world.Step(kDt);
    EXPECT_FALSE(tall.head->IsHidden());
    EXPECT_EQ(tall.head->transform()->localScale(), Engine::Vector3::one);
    world.AdvanceSeconds(0.6f, kDt);
    EXPECT_EQ(track->dotsHolder->localScale(), Engine::Vector3::one) << "grown in over 0.5 s";

    // After step 15 the head runs from dot 15 back to dot 0, not off the ring.
    for (int step : {14, 15}) {
        StepToPlayedStep(step);
        // The modulo closes the ring: step 14 leads to dot 15, and step 15 gives 16 % 16 = 0, the
        // dot at the top.
        const int next = (step + 1) % 16;
        for (int f = 0; f < 4; ++f) {
            world.Step(kDt);
            EXPECT_TRUE(OnSegment(tall.head->Position(), dots[size_t(step)]->RestPosition(), dots[size_t(next)]->RestPosition()))
                << "after step " << step << ", frame " << f;
        }
    }
    // Four frames after step 15 the head must have passed the middle between dot 15 and dot 0.
    // Being on the segment alone would also hold for a head that never left dot 15.
    EXPECT_LT(Engine::Vector2::Distance(tall.head->Position(), dots[0]->RestPosition()),
              Engine::Vector2::Distance(tall.head->Position(), dots[15]->RestPosition()));
}

// Watches one dot through a whole pop, frame by frame, and keeps the largest width and the largest
// distance seen, because the peak falls somewhere between the start and the end.
TEST_F(PlaybackTrack, ALitDotPopsOutwardWhenItsStepPlaysAndSettlesWithinASixteenth) {
    StartPlaying();
    // Set up twice: each dot and the ring still listen once.
    const int listeners = clock->OnTick16.Count();
    track->Init(handler, keys);
    EXPECT_EQ(clock->OnTick16.Count(), listeners);

    auto recording = handler->CurrentRecording();
    // The note goes straight into the recording that is already playing, so the ring has to pick
    // up a step that was empty when playback began.
    recording->events.push_back(Event(4, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    JamModeRecordingFeedbackDot* dot = dots[4];
    const Engine::Vector2 rest = dot->RestPosition();
    // Dot 4 of 16 sits at 4/16 of a turn, 90 degrees from the top. Its outward direction is
    // therefore plain +x, which lets the pop be measured on x alone while y stays 0.
    ASSERT_NEAR(rest.x, 160.0f, 1e-3f) << "a quarter round, clockwise from the top";
    ASSERT_NEAR(rest.y, 0.0f, 1e-3f);
    world.AdvanceSeconds(0.5f, kDt);
    StepToPlayedStep(4);
    float widest = 0.0f, furthest = 0.0f;
    const float sixteenth = float(clock->GetLength(Metronome::TickRate::Sub16));
    // Covers one sixteenth rounded up to whole frames, plus two to let the dot settle. A sixteenth
    // of 0.125 s at 0.02 s a frame would give 7 + 2 = 9 frames.
    const int frames = int(std::ceil(sixteenth / kDt)) + 2;
    for (int f = 0; f < frames; ++f) {
        world.Step(kDt);
        widest = std::max(widest, Rect(dot)->sizeDelta().x);
        furthest = std::max(furthest, Rect(dot)->anchoredPosition().x);
        EXPECT_NEAR(Rect(dot)->anchoredPosition().y, 0.0f, 1e-3f) << "straight out from the centre";
    }
    // The peak is 35 wide and 200 from the centre, but a frame may miss the exact moment. The
    // lower limits, 31 and 185, leave room for that; the upper ones forbid any overshoot.
    EXPECT_GT(widest, 1.55f * kDotSize);
    EXPECT_LE(widest, 1.75f * kDotSize + 1e-3f);
    EXPECT_GT(furthest, 185.0f);
    EXPECT_LE(furthest, 200.0f + 1e-3f);
    EXPECT_FLOAT_EQ(Rect(dot)->sizeDelta().x, kDotSize) << "settled";
    EXPECT_EQ(Rect(dot)->anchoredPosition(), rest);
    EXPECT_EQ(Rect(dots[3])->anchoredPosition(), dots[3]->RestPosition()) << "a dark dot never pops";

    track->Disable();
    // Seventeen listeners go: one for each of the sixteen dots and one for the ring itself.
    EXPECT_EQ(clock->OnTick16.Count(), listeners - 17);
}

TEST_F(PlaybackTrack, ALoopLongerThanTheRingShowsTheStepsWithDotsAndSaysSoOnce) {
    // Set before playback starts, so the recording is made with the longer loop: 2 times 16 steps,
    // of which only steps 0 to 15 have a dot.
    keys->loopLength = 2;
    StartPlaying();
    auto recording = handler->CurrentRecording();
    StepUntil([&] { return recording->InternalStep() == 20; });
    // Thirty further frames past step 20 give the warning many chances to repeat, yet it may stand
    // in the log only once.
    world.StepFrames(30, kDt);
    EXPECT_EQ(world.logs().CountContaining("a loop of 32 steps on a ring of 16 dots"), 1);
    EXPECT_EQ(tall.head->Position(), dots[0]->RestPosition()) << "waits at the top past the ring";
}

TEST_F(PlaybackTrack, TheRingStaysOnTheCoresViewportPoint) {
    Engine::GameObject* canvasObject = world.Create("Jam Canvas");
    canvasObject->AddComponent<Engine::RectTransform>()->SetSizeDelta(Engine::Vector2(720.0f, 1280.0f));
    canvasObject->AddComponent<Engine::Canvas>();
    // Passing false keeps the group's local values, so its layout is now read relative to the 720
    // by 1280 canvas.
    tall.group->transform()->SetParent(canvasObject->transform(), false);
    handler->Init(keys);
    handler->SetIsActive(true);
    world.Step(kDt);
    const Engine::Vector3 v = camera->Camera()->WorldToViewportPoint(core->transform()->position());
    // Viewport coordinates run from 0 to 1 across the screen and are scaled by the canvas size: a
    // core at (0.5, 0.5) would put the ring at (360, 640).
    EXPECT_EQ(Rect(track)->anchoredPosition(), Engine::Vector2(v.x * 720.0f, v.y * 1280.0f));
}

TEST_F(PlaybackTrack, TheRandomNoteButtonDrawsFromTheInstrumentsOwnNotes) {
    keys->notes = {60, 64, 67};
    handler->Init(keys);
    handler->SetIsActive(true);
    auto* button = world.Create("Random Note")->AddComponent<Zephyn::UI::ZephynUIButton>();
    track->startStopButton = button;
    track->Init(handler, keys);
    JamModeInputInterfaceBase* input = handler->CurrentInterface();
    ASSERT_EQ(input, tall.chromatic);
    // The draw is random, so ten presses are checked for membership in the set, not for a
    // particular order. Each release must bring the index back to -1, which means no button is
    // held.
    for (int i = 0; i < 10; ++i) {
        button->onTapDown();
        EXPECT_TRUE(track->CurrentNoteIndex() == 60 || track->CurrentNoteIndex() == 64 || track->CurrentNoteIndex() == 67);
        EXPECT_EQ(input->CurrentButtonIndex, track->CurrentNoteIndex());
        button->onTapUp();
        EXPECT_EQ(input->CurrentButtonIndex, -1);
    }

    // Nothing to draw from, or a tutorial message up: nothing is played.
    tutorials->IsDisplayingMessage = true;
    // With a message up the press must leave the index at -1. The same check follows for an empty
    // note list, where a draw has no valid range and must not throw.
    button->onTapDown();
    EXPECT_EQ(input->CurrentButtonIndex, -1);
    tutorials->IsDisplayingMessage = false;
    keys->notes.clear();
    EXPECT_NO_THROW(button->onTapDown());
    EXPECT_EQ(input->CurrentButtonIndex, -1);
    button->onTapUp();

    handler->SetIsActive(false);
    auto* effect = MakeJam<JamModeObjectEffect>("Sweep");
    effect->effectParameterNames = {"Cutoff"};
    effect->effectParameterRestValues = {0.0f};
    // For an effect the draw is an index into its presets, not a note. Four presets allow 0 to 3.
    effect->effectPresetSettings.resize(4);
    for (auto& preset : effect->effectPresetSettings) preset.effectValues = {1.0f};
    recorder->jamObjects.emplace_back(effect);
    handler->Init(effect);
    handler->SetIsActive(true);
    // The track is set up again for each new instrument, after the handler, so that the same
    // button draws from the effect and no longer from the keys.
    track->Init(handler, effect);
    ASSERT_EQ(handler->CurrentInterface(), tall.effect);
    button->onTapDown();
    EXPECT_GE(track->CurrentNoteIndex(), 0);
    EXPECT_LE(track->CurrentNoteIndex(), 3);
    EXPECT_EQ(tall.effect->CurrentButtonIndex, track->CurrentNoteIndex()) << "held until released";
    button->onTapUp();
    EXPECT_EQ(tall.effect->CurrentButtonIndex, -1);

    handler->SetIsActive(false);
    auto* kit = MakeJam<JamModeObjectPercussion>("Drums");
    recorder->jamObjects.emplace_back(kit);
    handler->Init(kit);
    track->Init(handler, kit);
    EXPECT_NO_THROW(button->onTapDown()) << "a kit without pads";
}

}  // namespace
