// Pointer events bound in content: a template names a component's method per event; the trigger
// calls it as a finger or the mouse presses, releases, enters and leaves its object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/testing/Headless.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/PlatformProfile.h"

namespace EngineTests {

// Records the bound calls it gets, in order.
class BoundCalls : public Engine::Behaviour, public Engine::IUIEventTarget {
    ZE_OBJECT(BoundCalls, "Tests.BoundCalls", Engine::Behaviour)

public:
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    bool CallBoundMethod(const std::string& method) override {
        if (method != "Tick" && method != "Tock") return false;
        Calls().push_back(gameObject()->name() + "." + method);
        return true;
    }
};

}  // namespace EngineTests

ZE_REGISTER(EngineTests::BoundCalls)

using namespace Engine;
using EngineTests::BoundCalls;

namespace {

// Enter Tick, exit Tock, down Tick, up Tock, click Tick, all on the button's own listener.
const char* kTemplate = R"({"objects": [{"name": "Button", "id": 1, "components": [
    {"type": "Engine.RectTransform", "id": 2, "sizeDelta": [100, 50]},
    {"type": "Engine.Image", "id": 3},
    {"type": "Tests.BoundCalls", "id": 4},
    {"type": "Engine.EventTrigger", "id": 5, "triggers": [
        {"eventID": 0, "target": {"ref": 4}, "method": "Tick"},
        {"eventID": 1, "target": {"ref": 4}, "method": "Tock"},
        {"eventID": 2, "target": {"ref": 4}, "method": "Tick"},
        {"eventID": 3, "target": {"ref": 4}, "method": "Tock"},
        {"eventID": 4, "target": {"ref": 4}, "method": "Tick"}]}],
  "children": [{"name": "Label", "components": [{"type": "Engine.RectTransform", "sizeDelta": [40, 20]},
                                                 {"type": "Engine.Image"}]}]}]})";

class EventTriggerTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BoundCalls::Calls().clear();
        world.Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Main");
        world.WriteContent("ui/Button.prefab.json", kTemplate);
        auto* source = Assets::Load<GameObject>("ui/Button.prefab.json");
        ASSERT_TRUE(source);
        button = Instantiate(source, canvas->transform());
        HeadlessInput::PointerMove(far);
        world.Step();
    }
    std::vector<std::string> Frame() {
        BoundCalls::Calls().clear();
        world.Step();
        return BoundCalls::Calls();
    }
    using Calls = std::vector<std::string>;
    const std::string b = "Button(Clone)";

    Canvas* canvas = nullptr;
    GameObject* button = nullptr;
    // The button is 200 x 100 pixels in the middle of the screen (canvas factor 2); the label
    // covers its centre.
    const Vector2 centre{960, 540}, edge{1040, 540}, far{100, 100};
};

TEST_F(EventTriggerTest, AMouseClickRunsEnterDownUpClickAndLeavingRunsExit) {
    // A mouse that is not taken for a finger hovers.
    Platform::SetProfile(PlatformProfile::Desktop);
    HeadlessInput::PointerMove(edge);
    EXPECT_EQ(Frame(), (Calls{b + ".Tick"})) << "enter";
    EXPECT_EQ(Frame(), Calls{}) << "hovering raises nothing more";
    // Over a child of the button still counts as over the button.
    HeadlessInput::PointerMove(centre);
    EXPECT_EQ(Frame(), Calls{});
    HeadlessInput::MouseDown();
    EXPECT_EQ(Frame(), (Calls{b + ".Tick"})) << "down";
    HeadlessInput::MouseUp();
    EXPECT_EQ(Frame(), (Calls{b + ".Tock", b + ".Tick"})) << "up, then click";
    HeadlessInput::PointerMove(far);
    EXPECT_EQ(Frame(), (Calls{b + ".Tock"})) << "exit";
}

TEST_F(EventTriggerTest, APressDraggedOffEndsWithUpButNoClickAndAPressElsewhereWithNothing) {
    // A mouse that is not taken for a finger hovers.
    Platform::SetProfile(PlatformProfile::Desktop);
    HeadlessInput::PointerMove(centre);
    Frame();
    HeadlessInput::MouseDown();
    Frame();
    HeadlessInput::PointerMove(far);
    EXPECT_EQ(Frame(), (Calls{b + ".Tock"})) << "exit while held";
    HeadlessInput::MouseUp();
    EXPECT_EQ(Frame(), (Calls{b + ".Tock"})) << "up without click";

    HeadlessInput::MouseDown();
    Frame();
    HeadlessInput::PointerMove(centre);
    EXPECT_EQ(Frame(), (Calls{b + ".Tick"})) << "enter while held elsewhere";
    HeadlessInput::MouseUp();
    EXPECT_EQ(Frame(), Calls{}) << "a release of a press begun elsewhere is not the button's";
}

TEST_F(EventTriggerTest, AFingerEntersWithItsPressAndLeavesWithItsLift) {
    HeadlessInput::TouchDown(0, edge);
    EXPECT_EQ(Frame(), (Calls{b + ".Tick", b + ".Tick"})) << "enter, down";
    HeadlessInput::TouchUp(0, edge);
    EXPECT_EQ(Frame(), (Calls{b + ".Tock", b + ".Tick", b + ".Tock"})) << "up, click, exit";
    EXPECT_EQ(Frame(), Calls{});
}

TEST_F(EventTriggerTest, AnUnknownMethodOrAGoneTargetIsLoggedOnceOrSkipped) {
    auto* trigger = button->GetComponent<EventTrigger>();
    trigger->triggers[2].method = "Missing";
    HeadlessInput::PointerMove(centre);
    Frame();
    for (int i = 0; i < 2; ++i) {
        HeadlessInput::MouseDown();
        Frame();
        HeadlessInput::MouseUp();
        Frame();
    }
    EXPECT_EQ(world.logs().CountContaining("has no bindable method \"Missing\" for PointerDown"), 1);

    Object::Destroy(button->GetComponent<BoundCalls>());
    HeadlessInput::MouseDown();
    EXPECT_EQ(Frame(), Calls{});
    HeadlessInput::MouseUp();
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 0);
}

}  // namespace
