// The star field of the galaxy zooms, and the planet-complete timeline relinked to a planet's clip.
#include <gtest/gtest.h>

#include <vector>

#include "CameraWorld.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Random.h"
#include "world/TimelineRelinkAnimationClip.h"
#include "world/TransitionDot.h"
#include "world/TransitionStars.h"

using namespace Engine;
using namespace CameraTest;
using Zephyn::TransitionDot;
using Zephyn::TransitionStars;

namespace {

// Six stars and a small timeline are built by hand, driven by calls to the classes under test, and
// then watched as world time advances. In the first fixture the stars sit beneath the camera, and
// one step lets the field give them their values; tests then turn single stars or run the field's
// zooms, which share the stars' speed and started flag. In the second, a director, a relink
// component and a timeline are wired together, and each test calls Relink and compares the
// director's asset with the component's copy and the authored timeline.
class Stars : public CameraWorld {
protected:
    void SetUp() override {
        CameraWorld::SetUp();
        // A fixed seed repeats the same draws on each run, which keeps the check that two stars
        // get different centres from depending on chance.
        Random::InitState(7);
        GameObject* field = world.Create("Stars", camera->transform());
        stars = field->AddComponent<TransitionStars>();
        for (int i = 0; i < 6; ++i) {
            GameObject* star = world.Create("Star " + std::to_string(i), field->transform());
            star->SetActive(false);
            dots.push_back(star->AddComponent<TransitionDot>());
            // The list has to be filled before the first step, because the field hands out values
            // to the stars it knows when it starts.
            stars->transitionDots.emplace_back(dots.back());
        }
        world.Step(kDt);  // the field starts: every star draws its own values
    }
    TransitionStars* stars = nullptr;
    std::vector<TransitionDot*> dots;
};

TEST_F(Stars, EveryStarDrawsItsOwnPlaceDirectionProgressAndSpeedAtStart) {
    EXPECT_EQ(TransitionStars::Instance(), stars);
    for (TransitionDot* d : dots) {
        EXPECT_LE(d->CenterPosition().magnitude(), 2.0f + 1e-4f);
        EXPECT_EQ(d->CenterPosition().z, 0.0f);
        // The direction is bounded by length 1 but need not reach it, so a star's reach also
        // depends on how long its direction is.
        EXPECT_LE(d->RandomDirection().magnitude(), 1.0f + 1e-4f);
        EXPECT_GE(d->Progress(), 0.0f);
        EXPECT_LE(d->Progress(), 1.0f);
        EXPECT_FALSE(d->gameObject()->activeSelf()) << "idle stars stay off";
    }
    EXPECT_NE(dots[0]->CenterPosition(), dots[1]->CenterPosition());
}

TEST_F(Stars, PassesReachOutBySizesOfTheCameraOutwardAndInward) {
    TransitionDot* d = dots[0];
    // This direction has length 0.5. At camera size 8 the outward target is 1.5 * 8 = 12 times it,
    // giving (3.6, 4.8), measured from the origin and not from the star's centre.
    d->SetRandomDirection(Vector3(0.3f, 0.4f, 0));
    camera->orthographicSize = 8;
    const float progress = d->Progress();
    d->SetDirection(1);
    EXPECT_TRUE(Near(d->TargetPosition(), Vector3(3.6f, 4.8f, 0))) << "1.5 sizes out";
    EXPECT_TRUE(Near(d->StartPosition(), d->CenterPosition()));
    EXPECT_FLOAT_EQ(d->Progress(), progress) << "outward keeps the star's progress";

    // Ten sizes are 10 * 8 = 80, and 80 * (0.3, 0.4) gives (24, 32).
    d->SetDirection(-1);
    EXPECT_TRUE(Near(d->StartPosition(), Vector3(24, 32, 0))) << "the first inward pass comes from ten sizes out";
    EXPECT_TRUE(Near(d->TargetPosition(), d->CenterPosition()));
    EXPECT_FLOAT_EQ(d->Progress(), 0.0f) << "inward starts over";

    // The next pass is renewed from the camera as it is then, 1.5 sizes out.
    d->SetStarted();
    d->SetSpeed(2);  // a pass takes a second at most
    // Halving the size shows that the renewed pass reads the camera again: 1.5 * 4 = 6 gives (1.8,
    // 2.4), where the old size would still give (3.6, 4.8).
    controller->SetOrthoSize(4);
    world.AdvanceSeconds(1.1f, kDt);
    EXPECT_TRUE(Near(d->StartPosition(), Vector3(1.8f, 2.4f, 0)));
    EXPECT_TRUE(Near(d->TargetPosition(), d->CenterPosition()));
}

TEST_F(Stars, ZoomingToTheGalaxyFliesTheStarsInThenEachEndsItsPassAndGoesOff) {
    stars->ZoomToSunSelect(0.5f);
    for (TransitionDot* d : dots) {
        EXPECT_TRUE(d->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(d->Speed(), 1.0f);
        EXPECT_TRUE(Near(d->StartPosition(), d->RandomDirection() * 80.0f)) << "from ten sizes out, well outside the view";
    }
    // This is past the 0.5 s handed to the zoom, so the stars are no longer started, though some
    // may still be finishing their pass.
    world.AdvanceSeconds(0.75f, kDt);
    for (TransitionDot* d : dots) EXPECT_FALSE(d->IsStarted());
    // The slowest star needs 1 / 0.5 s for a pass.
    world.AdvanceSeconds(2.1f, kDt);
    for (TransitionDot* d : dots) {
        EXPECT_FALSE(d->gameObject()->activeSelf());
        EXPECT_TRUE(Near(d->transform()->localPosition(), d->CenterPosition())) << "at the end of its inward pass";
    }
}

TEST_F(Stars, DivingIntoASystemStreamsOutwardAndTheSunInfoSlowsTheStream) {
    stars->ZoomToPlanetSelect();
    for (TransitionDot* d : dots) {
        EXPECT_TRUE(d->IsStarted());
        EXPECT_TRUE(Near(d->StartPosition(), d->CenterPosition()));
    }
    // The stream slows from speed 1 to 0.25. Five frames are half of the way, 1 - 0.75 * 0.5 =
    // 0.625, and the ten that follow go past the end, where the speed must hold.
    stars->ZoomToSunInfo(1);
    world.StepFrames(5, kDt);
    EXPECT_FLOAT_EQ(dots[0]->Speed(), 1.0f - 0.75f * 0.5f);
    world.StepFrames(10, kDt);
    for (TransitionDot* d : dots) {
        EXPECT_FLOAT_EQ(d->Speed(), 0.25f) << "and keeps flowing slowly";
        EXPECT_TRUE(d->gameObject()->activeSelf());
    }
    stars->StopTransition();
    // Stopping lets each star finish its pass at the slow speed. The slowest covers 0.5 * 0.25 =
    // 0.125 of a pass per second and needs up to 8 s, so 9 s is enough.
    world.AdvanceSeconds(9, kDt);
    for (TransitionDot* d : dots) EXPECT_FALSE(d->gameObject()->activeSelf());
}

class Relink : public Testing::WorldTest {
protected:
    void SetUp() override {
        timeline = TimelineAsset::Create("PlanetComplete");
        // The signal track comes first so that the animation track has index 1, the place where
        // the relink looks for it.
        timeline->AddTrack("Signals", TrackType::Signal).markers.push_back({2.0, "Done"});
        TrackAsset& moves = timeline->AddTrack("Moves", TrackType::Animation);
        authoredClip = AnimationClip::Create("Template");
        for (const char* name : {"Zoom in", "Spin"}) {
            TimelineClip c;
            c.displayName = name;
            c.duration = 1;
            // Both clips share one authored animation, so a single pointer comparison per clip
            // tells whether it was replaced.
            c.animationClip = Ref<AnimationClip>(authoredClip);
            moves.clips.push_back(c);
        }
        GameObject* sequence = world.Create("Sequence");
        director = sequence->AddComponent<PlayableDirector>();
        director->playOnAwake = false;
        director->SetPlayableAsset(timeline);
        relink = sequence->AddComponent<Zephyn::TimelineRelinkAnimationClip>();
        relink->playableDirector = director;
        relink->timelineAsset = timeline;
        planetClip = AnimationClip::Create("Planet 3 moves");
        relink->newClip = planetClip;
    }
    TimelineAsset* timeline = nullptr;
    AnimationClip* authoredClip = nullptr;
    AnimationClip* planetClip = nullptr;
    PlayableDirector* director = nullptr;
    Zephyn::TimelineRelinkAnimationClip* relink = nullptr;
};

TEST_F(Relink, APlanetsClipReplacesTheClipsOfACopyAndTheAuthoredTimelineComesBack) {
    relink->Relink();
    TimelineAsset* copy = director->playableAsset();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, timeline);
    EXPECT_EQ(copy, relink->RuntimeTimelineAsset());
    for (const TimelineClip& c : copy->GetOutputTrack(1)->clips) EXPECT_EQ(c.animationClip.get(), planetClip);
    // The authored timeline is an asset that others may use, so its clips must keep their
    // animation after the relink.
    for (const TimelineClip& c : timeline->GetOutputTrack(1)->clips) EXPECT_EQ(c.animationClip.get(), authoredClip);
    EXPECT_EQ(world.logs().Count("setting clip Zoom in to Planet 3 moves"), 1);
    EXPECT_EQ(world.logs().Count("setting clip Spin to Planet 3 moves"), 1);

    // The reference is taken while the copy lives and turns false once the copy is destroyed; a
    // raw pointer could not show that.
    Ref<TimelineAsset> copyRef(copy);
    Object::Destroy(relink->gameObject()->GetComponent<Zephyn::TimelineRelinkAnimationClip>());
    EXPECT_EQ(director->playableAsset(), timeline);
    EXPECT_FALSE(copyRef) << "the copy goes with it";
}

TEST_F(Relink, ASecondRelinkReplacesTheFirstCopyInsteadOfLeavingItBehind) {
    relink->Relink();
    Ref<TimelineAsset> first(director->playableAsset());
    relink->Relink();
    EXPECT_FALSE(first) << "the earlier copy is destroyed";
    ASSERT_NE(director->playableAsset(), nullptr);
    EXPECT_EQ(director->playableAsset(), relink->RuntimeTimelineAsset());
    // The log is not cleared between the two calls, so one message per relink adds up to two.
    EXPECT_EQ(world.logs().Count("setting clip Spin to Planet 3 moves"), 2);
}

TEST_F(Relink, ATimelineWithoutAnAnimationTrackInSecondPlaceIsWarnedAbout) {
    const struct {
        const char* what;
        std::vector<TrackType> tracks;
    } cases[] = {
        {"one track", {TrackType::Animation}},
        {"a signal track second", {TrackType::Animation, TrackType::Signal}},
        {"no track", {}},
    };
    // Each case puts something other than an animation track at index 1, or nothing at all.
    // Clearing the log per case ties the single warning to that case.
    for (const auto& c : cases) {
        TimelineAsset* odd = TimelineAsset::Create("Odd");
        for (TrackType type : c.tracks) odd->AddTrack("Track", type);
        relink->timelineAsset = odd;
        world.logs().Clear();
        relink->Relink();
        EXPECT_EQ(world.logs().Count("couldn't find animation track"), 1) << c.what;
        EXPECT_EQ(world.logs().CountContaining("setting clip"), 0) << c.what;
        // The copy is made and assigned even when no clip can be replaced, so the director plays a
        // copy in the failing case too.
        ASSERT_NE(director->playableAsset(), nullptr) << c.what;
        EXPECT_NE(director->playableAsset(), odd) << "the copy stays assigned: " << c.what;
        EXPECT_EQ(director->playableAsset(), relink->RuntimeTimelineAsset()) << c.what;
    }
}

}  // namespace
