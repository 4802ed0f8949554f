/*
 * Steps a test world by quarter seconds and checks what an Animator does to its state, a transform
 * and a sprite. Every test starts from a fresh controller with three one-second clips, whose
 * straight curves let the expected values be worked out from the elapsed time. A curve with an
 * empty path acts on the animator's own object, and one with the path "Body" on its child. The
 * tests set triggers or ask for a state directly, then step the world before they read the
 * animated values.
 */
#include <gtest/gtest.h>

#include "engine/anim/Anim.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
class AnimatorTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        move = AnimationClip::Create("Move");
        // Position is twice the clip time, so one step of 0.25 s gives 0.5.
        move->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 2));
        fade = AnimationClip::Create("Fade");
        fade->SetCurve("Body", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
        fade->SetCurve("Body", "material._AnimationTime", AnimationCurve::Linear(0, 0, 1, 10));
        idle = AnimationClip::Create("Idle");
        idle->loop = true;
        idle->SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));

        controller = AnimatorController::Create("Block");
        controller->AddParameter("Show", AnimatorControllerParameterType::Trigger);
        controller->AddParameter("Hide", AnimatorControllerParameterType::Trigger);
        // Idle is added first, and no start state is named. The tests rely on the animator being
        // in it after the first step.
        controller->AddState("Idle", idle);
        controller->AddState("Move", move);
        controller->AddState("Fade", fade);
        controller->AddTransition("Idle", "Move").conditions.push_back({AnimatorConditionMode::If, "Show", 0});
        auto& back = controller->AddTransition("Move", "Idle");
        // This way back has no condition. An exit time of 1 is the end of the clip as a fraction
        // of its length.
        back.hasExitTime = true;
        back.exitTime = 1;
        // The empty source name ties this transition to no single state. The trigger test uses it
        // to get from Idle to Fade.
        controller->AddTransition("", "Fade").conditions.push_back({AnimatorConditionMode::If, "Hide", 0});

        go = world.Create("Block");
        // The child's name has to match the path in the Fade curves, or they would find nothing to
        // animate.
        body = world.Create("Body", go->transform());
        sprite = body->AddComponent<SpriteRenderer>();
        animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = Ref<AnimatorController>(controller);
    }
    AnimationClip *move, *fade, *idle;
    AnimatorController* controller;
    GameObject *go, *body;
    SpriteRenderer* sprite;
    Animator* animator;
};
}  // namespace

TEST_F(AnimatorTest, TriggersDriveTransitionsAndAreRecorded) {
    world.Step(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("Show");
    EXPECT_TRUE(animator->IsTriggerSet("Show"));
    world.Step(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Move");
    // The transition consumed the trigger.
    EXPECT_FALSE(animator->IsTriggerSet("Show"));
    // Move runs to its end, then the exit-time transition returns to Idle.
    world.StepFrames(4, 0.25f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("Hide");
    animator->SetTrigger("Show");
    // Hide and Show are both pending until this reset. Without it two transitions out of Idle
    // would be possible on the next step.
    animator->ResetTrigger("Show");
    world.Step(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Fade");

    // The history lists the calls to SetTrigger, so the second Show is there although it was reset
    // before it had any effect.
    EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"Show", "Hide", "Show"}));
    EXPECT_EQ(animator->stateHistory(), (std::vector<std::string>{"Idle", "Move", "Idle", "Fade"}));
}

TEST_F(AnimatorTest, ClipMovesATransformAndFadesAColourOverTime) {
    animator->Play("Move");
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.5f);
    animator->speed = 0.5f;
    world.Step(0.25f);
    // At half speed the step adds 0.125 s: clip time 0.375, and twice that is 0.75.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.75f);
    animator->speed = 1;
    world.StepFrames(4, 0.25f);
    // A clip that does not loop ends on its last pose (then the exit transition leaves it).
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);

    animator->Play("Fade", 0, 0);
    world.StepFrames(2, 0.25f);
    // After 0.5 s alpha has gone from 1 to 0.5, while the material value has risen to 0.5 * 10 =
    // 5.
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
    EXPECT_FLOAT_EQ(sprite->GetRenderedFloat("_AnimationTime"), 5.0f);
    world.StepFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessATimeIsGivenAndRefusesUnknownStates) {
    animator->Play("Idle");
    world.StepFrames(2, 0.25f);
    animator->Play("Idle");
    world.Step(0.25f);
    // Three steps in all, so 0.75. A restart by the second Play would have given 0.25.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 0.75f);
    // The explicit time 0 is what makes this a restart, even though Idle is already running.
    animator->Play("Idle", -1, 0);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    animator->Play("Nope");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(world.logs().CountOf(LogType::Warning), 1);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheSharedPropertiesOverItsLength) {
    auto* right = AnimationClip::Create("Right");
    // Constant curves at 4 and 0 make the position a direct reading of the blend: x is 4 times the
    // weight of Right.
    right->SetCurve("", "localPosition.x", AnimationCurve::Constant(0, 1, 4));
    auto* left = AnimationClip::Create("Left");
    left->SetCurve("", "localPosition.x", AnimationCurve::Constant(0, 1, 0));
    controller->AddState("Right", right);
    controller->AddState("Left", left);
    animator->Play("Left");
    world.Step(0.25f);
    animator->CrossFadeInFixedTime("Right", 0.5f);
    // True at once, before the world has stepped.
    EXPECT_TRUE(animator->IsInTransition(0));
    world.Step(0.25f);
    // 0.25 s into a blend of 0.5 s is a weight of one half, so x is 2.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 4.0f);
    EXPECT_FALSE(animator->IsInTransition(0));
    // A zero-length cross-fade is a jump.
    animator->CrossFade("Left", 0);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);
}
