// The trailer helpers and the small scene tools, on stepped frames with keys reported by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TestWorld.h"
#include "foundation/devtools/DebugPlayAudioSource.h"
#include "foundation/devtools/DestroyOnPlay.h"
#include "foundation/devtools/ScreenCaptureLoader.h"
#include "foundation/devtools/TestMoonJamFeedback.h"
#include "foundation/devtools/TrailerDeactivateObject.h"
#include "foundation/devtools/TrailerFollowCam.h"
#include "foundation/devtools/TrailerPlanetRotator.h"
#include "foundation/devtools/TrailerRotateScript.h"

using namespace Engine;
using namespace Zephyn;

namespace {

// The absolute value accepts both signs of a quaternion. The dot is the cosine of half the angle
// between the turns, so this margin allows a difference of about half a degree.
bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-5f; }

class SceneTools : public Testing::WorldTest {
protected:
    // Takes two frames, one that sees the key go down and one that sees it come up, so it serves
    // scripts that react to either edge. Both frames count towards whatever the key sets off.
    void Press(KeyCode key) {
        HeadlessInput::KeyDown(key);
        world.Step(dt);
        HeadlessInput::KeyUp(key);
        world.Step(dt);
    }
    // A quarter is exact in binary, so four frames add up to exactly 1 s and the progress values
    // in these tests carry no rounding error.
    float dt = 0.25f;
};

TEST_F(SceneTools, ATurnStepsWhileItsProgressIsBelowOneAndStopsThereWithoutSnapping) {
    const struct {
        KeyCode key;
        Vector3 turn;
    } cases[] = {{KeyCode::E, {0, 90, 0}}, {KeyCode::Q, {0, -90, 0}}, {KeyCode::W, {90, 0, 0}}, {KeyCode::S, {-90, 0, 0}}};
    for (const auto& c : cases) {
        auto* script = world.Create("Turned")->AddComponent<TrailerRotateScript>();
        script->time = 1.0f;
        script->AnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
        Press(c.key);
        EXPECT_TRUE(script->animating());
        // Six frames on top of the two in Press cover the four moving steps and the one that ends
        // the turn, with some to spare; the spare ones show that the object then stays put.
        world.StepFrames(6, dt);
        EXPECT_FALSE(script->animating());
        // Steps at progress 0, 0.25, 0.5 and 0.75; the one that reaches 1 ends the turn unmoved.
        const Quaternion expected = Quaternion::Euler(c.turn * script->AnimationCurve.Evaluate(0.75f));
        EXPECT_TRUE(SameRotation(script->transform()->rotation(), expected))
            << static_cast<int>(c.key) << ": " << script->transform()->eulerAngles().ToString();
        // Removed at once, so that the next key in the table cannot turn this object as well.
        Object::DestroyImmediate(script->gameObject());
    }
}

TEST_F(SceneTools, OneTurnAtATimeAndOnlyWithATimeAboveZero) {
    auto* script = world.Create("Turned")->AddComponent<TrailerRotateScript>();
    script->time = 1.0f;
    Press(KeyCode::E);
    Press(KeyCode::W);  // ignored: the first turn is still running
    world.StepFrames(6, dt);
    // The last moving step is at progress 0.75, and 90 * 0.75 = 67.5. No curve is set here, so
    // this also relies on the default curve giving 0.75 at that point.
    EXPECT_TRUE(SameRotation(script->transform()->rotation(), Quaternion::Euler(0, 67.5f, 0)));

    // The finished turn left the object at 67.5 degrees, so it is put back for the checks below to
    // start from the identity.
    script->transform()->SetRotation(Quaternion::identity);
    // NaN needs its own case because every ordered comparison with it is false: a guard written as
    // time <= 0 would let it through.
    for (float bad : {0.0f, -1.0f, NAN}) {
        script->time = bad;
        Press(KeyCode::E);
        world.StepFrames(6, dt);
        EXPECT_FALSE(script->animating()) << bad;
        EXPECT_TRUE(SameRotation(script->transform()->rotation(), Quaternion::identity)) << bad;
    }
    // One message for each refused key press, not one for each frame.
    EXPECT_EQ(world.logs().CountContaining("time must be a number of seconds above 0"), 3);
}

TEST_F(SceneTools, ThePlanetRotatorHoldsItsPoseOrSpinsUpAboutItsOwnDiagonal) {
    auto* rotator = world.Create("Planet")->AddComponent<TrailerPlanetRotator>();
    rotator->maxRotateSpeed = 30.0f;
    rotator->rotateAccSpeed = 80.0f;  // 20 degrees a frame more at 0.25 s frames
    // The object is created without this rotation; the first step has to put it there, since
    // holding the pose is what the rotator does until a key selects something else.
    const Quaternion pose = Quaternion::Euler(0, -45, 25);
    world.Step(dt);
    EXPECT_TRUE(SameRotation(rotator->transform()->localRotation(), pose));

    HeadlessInput::KeyDown(KeyCode::Alpha2);
    world.Step(dt);
    EXPECT_EQ(rotator->state, TrailerPlanetRotator::States::Still) << "a press alone selects nothing";
    HeadlessInput::KeyUp(KeyCode::Alpha2);
    world.Step(dt);  // 20 degrees
    EXPECT_EQ(rotator->state, TrailerPlanetRotator::States::Rotate);
    // The speed is in degrees per frame, while the acceleration is per second: 80 * 0.25 = 20. The
    // next frame would reach 40 and is capped at 30, and the two frames together turn 20 + 30 = 50
    // degrees.
    EXPECT_FLOAT_EQ(rotator->currentRotateSpeed(), 20.0f);
    world.Step(dt);  // 10 more: the top speed is reached
    EXPECT_FLOAT_EQ(rotator->currentRotateSpeed(), 30.0f);
    EXPECT_TRUE(SameRotation(rotator->transform()->localRotation(), pose * Quaternion::AngleAxis(50.0f, Vector3(1, 1, 0))))
        << "turned about its own (1, 1, 0), not the world's";
    // The same factors in the other order would turn about the parent's axis. This shows that the
    // two results differ enough for the check above to tell them apart.
    EXPECT_FALSE(SameRotation(rotator->transform()->localRotation(), Quaternion::AngleAxis(50.0f, Vector3(1, 1, 0)) * pose));

    HeadlessInput::KeyDown(KeyCode::Alpha1);
    world.Step(dt);
    HeadlessInput::KeyUp(KeyCode::Alpha1);
    world.Step(dt);
    // Going back to the held pose drops the speed and the accumulated turn at once; there is no
    // slowing down.
    EXPECT_FLOAT_EQ(rotator->currentRotateSpeed(), 0.0f);
    EXPECT_TRUE(SameRotation(rotator->transform()->localRotation(), pose));
}

TEST_F(SceneTools, TheFollowCameraCopiesTheZoomLateInEachFrame) {
    auto* followed = world.Create("Game camera")->AddComponent<Camera>();
    GameObject* go = world.Create("Film camera");
    auto* mine = go->AddComponent<Camera>();
    auto* follow = go->AddComponent<TrailerFollowCam>();
    follow->thatCam = Ref<Camera>(followed);
    followed->orthographicSize = 7.5f;
    // A single step must be enough for the copy to show, both for the first value and after a
    // change.
    world.Step();
    EXPECT_FLOAT_EQ(mine->orthographicSize, 7.5f);
    followed->orthographicSize = 3.0f;
    world.Step();
    EXPECT_FLOAT_EQ(mine->orthographicSize, 3.0f);
    // With no camera to follow, the last zoom copied stays in place.
    follow->thatCam.Reset();
    world.Step();
    EXPECT_FLOAT_EQ(mine->orthographicSize, 3.0f);
}

TEST_F(SceneTools, SelfRemovingObjectsGoWhenTheyStart) {
    GameObject* hidden = world.Create("Hidden");
    hidden->AddComponent<TrailerDeactivateObject>();
    GameObject* gone = world.Create("Gone");
    gone->AddComponent<DestroyOnPlay>();
    // The raw pointer is not to be used once the object is destroyed, so the test watches it
    // through a Ref, which then reads as null. The hidden object is only switched off, so its
    // pointer stays usable.
    Ref<GameObject> goneRef(gone);
    world.Step();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(goneRef.get(), nullptr);
}

TEST_F(SceneTools, TheMoonRingHasItsResolutionOfPointsAtRadiusEightyAroundTheObject) {
    GameObject* go = world.Create("Moon");
    go->transform()->SetPosition(Vector3(1, 2, 3));
    auto* line = go->AddComponent<LineRenderer>();
    auto* ring = go->AddComponent<TestMoonJamFeedback>();
    ring->lineRenderer = Ref<LineRenderer>(line);
    ring->resolution = 4;
    world.Step();
    ASSERT_EQ(line->positionCount(), 4);
    // Four points stand 90 degrees apart, starting on +z and going on to +x. With the object at
    // (1, 2, 3) that gives z = 3 + 80 = 83, x = 1 + 80 = 81, z = 3 - 80 = -77 and x = 1 - 80 =
    // -79, all at height 2.
    const Vector3 expected[] = {{1, 2, 83}, {81, 2, 3}, {1, 2, -77}, {-79, 2, 3}};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Vector3::Distance(line->positions[static_cast<size_t>(i)], expected[i]), 0.0f, 1e-3f) << i;

    for (int resolution : {0, -5}) {
        GameObject* other = world.Create("Moon");
        auto* otherLine = other->AddComponent<LineRenderer>();
        // Starting with three points makes the 0 below mean that the ring cleared the line, not
        // that it never touched it.
        otherLine->SetPositionCount(3);
        auto* otherRing = other->AddComponent<TestMoonJamFeedback>();
        otherRing->lineRenderer = Ref<LineRenderer>(otherLine);
        otherRing->resolution = resolution;
        world.Step();
        EXPECT_EQ(otherLine->positionCount(), 0) << resolution;
    }
}

TEST_F(SceneTools, TheAuditionSourcePlaysWhileSetAndStopsWhenCleared) {
    GameObject* go = world.Create("Audition");
    auto* source = go->AddComponent<AudioSource>();
    // 192000 samples in one channel at 48000 a second: a clip of four seconds.
    source->clip = Ref<AudioClip>(AudioClip::Create("tone", 48000 * 4, 1, 48000));
    auto* audition = go->AddComponent<DebugPlayAudioSource>();
    world.Step();
    EXPECT_FALSE(source->isPlaying());
    audition->play = true;
    world.Step();
    EXPECT_TRUE(source->isPlaying());
    audition->play = false;
    world.Step();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SceneTools, TheCaptureLoaderInstantiatesItsTemplateUnderItself) {
    // The template has to exist before the loader's first frame, because the loader starts from
    // its reference without being called by the test.
    world.WriteContent("dev/Capture.prefab.json", R"({"objects": [{"id": 1, "name": "Capture rig"}]})");
    GameObject* go = world.Create("Loader");
    auto* loader = go->AddComponent<ScreenCaptureLoader>();
    loader->screenCapture = AssetRef<GameObject>("dev/Capture.prefab.json");
    world.StepFrames(3);
    // The load runs through a handle and gets three frames to finish. Success is asserted first
    // because the next line dereferences the result.
    ASSERT_TRUE(loader->handle().succeeded());
    EXPECT_EQ(loader->handle().Result()->transform()->parent(), go->transform());

    world.Create("Bare loader")->AddComponent<ScreenCaptureLoader>();
    world.Step();
    EXPECT_TRUE(world.logs().Contains("no screen-capture template set"));
}

}  // namespace
