/*
 * Plays a short timeline through a PlayableDirector and checks what its three tracks do: one
 * slides an object, one sends signals and one switches an object on and off. SetUp builds the
 * asset, binds two tracks to their objects by track name and puts the signal receiver on the
 * director's own object. Time moves in one of two ways: the world's steps carry it along after
 * Play, or a test sets it by hand in manual mode and calls Evaluate.
 */
#include <gtest/gtest.h>

#include "engine/anim/Anim.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
// Keeps the received names in order, repeats included, so a signal that fires twice or out of turn
// shows up in the list.
class SignalCounter : public Behaviour, public ISignalReceiver {
    ZE_OBJECT(SignalCounter, "Tests.SignalCounter", Behaviour)

public:
    void OnSignal(const std::string& method) override { received.push_back(method); }
    std::vector<std::string> received;
};

class TimelineTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        slide = AnimationClip::Create("Slide");
        slide->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
        timeline = TimelineAsset::Create("Sequence");
        auto& anim = timeline->AddTrack("Mover", TrackType::Animation);
        // Starts at 0.5 s and lasts 1 s. At timeline time t the mover's x is therefore t - 0.5
        // while the clip runs.
        anim.clips.push_back({"Slide", 0.5, 1.0, 0, 1, Ref<AnimationClip>(slide)});
        auto& signals = timeline->AddTrack("Signals", TrackType::Signal);
        signals.markers.push_back({0.5, "Halfway", false, false});
        signals.markers.push_back({1.0, "Done", false, false});
        auto& activation = timeline->AddTrack("Flash", TrackType::Activation);
        // Active from 0.25 s to 0.75 s.
        activation.clips.push_back({"On", 0.25, 0.5, 0, 1, {}});

        mover = world.Create("Mover");
        flash = world.Create("Flash");
        GameObject* host = world.Create("Director");
        receiver = host->AddComponent<SignalCounter>();
        director = host->AddComponent<PlayableDirector>();
        // Switched off so that a test decides for itself when playback begins.
        director->playOnAwake = false;
        director->SetPlayableAsset(timeline);
        // The key is the name of the track, so it has to match the one given to AddTrack.
        director->SetGenericBinding("Mover", mover);
        director->SetGenericBinding("Flash", flash);
        // The callback writes to this fixture, so its token is kept for TearDown to remove it.
        stopToken = director->stopped.Add([this](PlayableDirector*) { ++stops; });
    }
    // The world outlives this fixture's own fields and stops the director as it tears down.
    void TearDown() override { director->stopped.Remove(stopToken); }
    AnimationClip* slide;
    TimelineAsset* timeline;
    GameObject *mover, *flash;
    SignalCounter* receiver;
    PlayableDirector* director;
    int stops = 0;
    int stopToken = 0;
};
}  // namespace

TEST_F(TimelineTest, PlayingFiresEachSignalOnceAtItsTimeAndStopsAtTheEnd) {
    // The end of the last clip: 0.5 + 1.0.
    EXPECT_DOUBLE_EQ(director->duration(), 1.5);
    director->Play();
    director->Play();  // a no-op while playing
    world.Step(0.25f);
    // Time is exactly 0.25 here, so the start of an activation clip belongs to it.
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_TRUE(receiver->received.empty());
    world.Step(0.25f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"Halfway"}));
    world.Step(0.25f);
    // Time is exactly 0.75, so the end of the clip does not belong to it. The mover is at 0.75 -
    // 0.5 = 0.25.
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_FLOAT_EQ(mover->transform()->localPosition().x, 0.25f);
    world.Step(0.25f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"Halfway", "Done"}));
    EXPECT_TRUE(director->isPlaying());
    // Two more steps reach 1.5, the end. The director stops and its time goes back to 0, but the
    // mover stays on the last pose at x = 1.
    world.StepFrames(2, 0.25f);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(director->time(), 0.0);
    EXPECT_FLOAT_EQ(mover->transform()->localPosition().x, 1.0f);
    EXPECT_EQ(receiver->received.size(), 2u);
    // Stepping on after the end must neither send more signals nor report another stop.
    world.StepFrames(4, 0.25f);
    EXPECT_EQ(receiver->received.size(), 2u);
    EXPECT_EQ(stops, 1);

    // Playing again arms the markers again.
    director->Play();
    // Six steps of 0.25 s are one full pass, which adds two signals to the two already received.
    world.StepFrames(6, 0.25f);
    EXPECT_EQ(receiver->received.size(), 4u);
}

TEST_F(TimelineTest, TimeSetFromOutsideFiresSignalsOnceEvenWhenItJitters) {
    // In manual mode the world's steps do not move the director: its time ends at the last value
    // set, 1.2.
    director->timeUpdateMode = DirectorUpdateMode::Manual;
    director->Play();
    // The times waver around both markers. After 0.55 the drop to 0.52 stays past the marker at
    // 0.5, but 0.98 falls back behind the one at 1.0 before 1.2 passes it again. Done must still
    // arrive once.
    for (double t : {0.25, 0.45, 0.55, 0.52, 0.6, 0.99, 1.01, 0.98, 1.2}) {
        director->SetTime(t);
        director->Evaluate();
        world.Step(0.125f);
    }
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"Halfway", "Done"}));
    EXPECT_NEAR(director->time(), 1.2, 1e-9);
    EXPECT_NEAR(mover->transform()->localPosition().x, 0.7f, 1e-5f);

    // A rewind while paused is a scrub: the markers after it fire again when passed.
    director->Pause();
    // Going back to 0.4 puts both markers ahead again. The move to 0.7 passes the one at 0.5 and
    // stays short of 1.0, so one Halfway is added.
    director->SetTime(0.4);
    director->SetTime(0.7);
    director->Evaluate();
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"Halfway", "Done", "Halfway"}));
}

TEST_F(TimelineTest, RunTimeCopyWithAReplacedClipLeavesTheOriginalAlone) {
    auto* hop = AnimationClip::Create("Hop");
    // A constant 5 cannot be mistaken for the slide, which stays between 0 and 1.
    hop->SetCurve("", "localPosition.x", AnimationCurve::Constant(0, 1, 5));
    auto* copy = Instantiate(timeline);
    ASSERT_NE(copy, timeline);
    EXPECT_EQ(copy->name(), "Sequence(Clone)");
    ASSERT_TRUE(copy->GetOutputTrack(0)->isAnimationTrack());
    for (auto& clip : copy->GetOutputTrack(0)->clips) clip.animationClip = Ref<AnimationClip>(hop);
    // The copy has its own clip entries: replacing their animation must not reach the original
    // asset.
    EXPECT_EQ(timeline->tracks[0].clips[0].animationClip.get(), slide);
    EXPECT_EQ(copy->GetOutputTrack(1)->markers.size(), 2u);

    director->SetPlayableAsset(copy);
    director->timeUpdateMode = DirectorUpdateMode::Manual;
    director->SetTime(0.75);
    director->Evaluate();
    EXPECT_FLOAT_EQ(mover->transform()->localPosition().x, 5.0f);

    // The time is not set again, yet x becomes 0.75 - 0.5 = 0.25, so changing the asset keeps the
    // director's time.
    director->SetPlayableAsset(timeline);
    director->Evaluate();
    EXPECT_FLOAT_EQ(mover->transform()->localPosition().x, 0.25f);
}

TEST_F(TimelineTest, PlaysOnEnableAndStopsOnDisable) {
    // Set after the director was created, so it takes effect through the switch from disabled to
    // enabled below.
    director->playOnAwake = true;
    director->SetEnabled(false);
    EXPECT_FALSE(director->isPlaying());
    director->SetEnabled(true);
    EXPECT_TRUE(director->isPlaying());
    world.Step(0.5f);
    // Here the whole object is made inactive, where the lines above disabled just the component.
    director->gameObject()->SetActive(false);
    EXPECT_FALSE(director->isPlaying());
    // One stop in all: disabling the director before it had played did not report any.
    EXPECT_EQ(stops, 1);
}
