// Clips that drive UI values (anchored position, size, graphic colour, group alpha) and the events
// a clip's playback raises on its object's components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

// Records the names of the events it receives in order, so a test can compare both sequence and
// repeats.
class Listener : public Behaviour, public IAnimationEventReceiver {
    ZE_OBJECT(Listener, "Tests.AnimationEventListener", Behaviour)

public:
    void OnAnimationEvent(const std::string& functionName) override { heard.push_back(functionName); }
    std::vector<std::string> heard;
};

TEST(UiClips, AClipMovesSizesTintsAndFadesAPanel) {
    Testing::TestWorld world;
    GameObject* go = world.Create("Panel");
    auto* rect = go->AddComponent<RectTransform>();
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    AnimationClip* clip = AnimationClip::Create("Slide");
    // The empty path means the sampled object itself, and the property name picks the component
    // that takes the value. Linear takes start time, start value, end time and end value, so
    // halfway from -100 to 0 is -50.
    clip->SetCurve("", "anchoredPosition.y", AnimationCurve::Linear(0, -100, 1, 0));
    clip->SetCurve("", "sizeDelta.x", AnimationCurve::Linear(0, 10, 1, 20));
    clip->SetCurve("", "color.a", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("", "alpha", AnimationCurve::Linear(0, 1, 1, 0));
    // Writes the values straight to the components, with no animator involved.
    clip->SampleAnimation(go, 0.5f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, -50));
    EXPECT_EQ(rect->sizeDelta(), Vector2(15, 100)) << "the height keeps its default";
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f) << "other channels stay";
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

TEST(UiClips, PlaybackRaisesEachEventOnceAsItPassesAndEveryLapWhenLooping) {
    Testing::TestWorld world;
    GameObject* go = world.Create("Animated");
    auto* listener = go->AddComponent<Listener>();
    AnimationClip* clip = AnimationClip::Create("Beat");
    clip->duration = 1.0f;
    clip->events = {{0.0f, "Start"}, {0.5f, "Half"}};
    AnimatorController* controller = AnimatorController::Create("Beat");
    controller->AddState("Beat", clip);
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller;
    // An event at time zero is raised by the first advance, not lost because playback starts on
    // it.
    animator->Advance(0.25f);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start"}));
    animator->Advance(0.5f);
    // Brings the total to 1.25 seconds, past the clip's end, where a looping clip would have
    // raised Start again.
    animator->Advance(0.5f);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start", "Half"})) << "a clip that does not loop passes each once";

    listener->heard.clear();
    clip->loop = true;
    animator->Play("Beat", -1, 0.0f);
    // One advance covers more than two laps, and no event may be skipped: they fall at 0, 0.5,
    // 1.0, 1.5 and 2.0 seconds.
    animator->Advance(2.2f);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start", "Half", "Start", "Half", "Start"}));
}

}  // namespace
