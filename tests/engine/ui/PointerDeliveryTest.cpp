// The event system delivering the pointer to toggles, sliders and dropdowns: a click is a press
// and a release over the same control, a slider follows a press and a drag, and a dropdown's
// list opens on top, picks an option or closes when clicked beside it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/internal/InputDevices.h"

using namespace Engine;

namespace {

// Screen 1920 x 1080, canvas scale 2: a rect at canvas (x, y) from the centre lies at screen
// (960 + 2x, 540 + 2y).
class PointerDelivery : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        world.Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas");
    }
    void TearDown() override {
        InputDevices::Reset();
        UiFixture::TearDown();
    }
    static Vector2 Screen(Vector2 canvasPoint) { return Vector2(960, 540) + canvasPoint * 2.0f; }
    void MouseTo(Vector2 canvasPoint) {
        InputDevices::SetPointerPosition(Screen(canvasPoint));
        world.Step();
    }
    void Down(Vector2 canvasPoint) {
        InputDevices::SetPointerPosition(Screen(canvasPoint));
        InputDevices::SetMouseButton(0, true);
        world.Step();
    }
    void Up(Vector2 canvasPoint) {
        InputDevices::SetPointerPosition(Screen(canvasPoint));
        InputDevices::SetMouseButton(0, false);
        world.Step();
    }
    void Click(Vector2 canvasPoint) {
        Down(canvasPoint);
        Up(canvasPoint);
    }
    Toggle* MakeToggle(const std::string& name, Vector2 at) {
        Image* box = MakeGraphic(name, canvas, at, {100, 100});
        Toggle* t = box->gameObject()->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(false);
        return t;
    }
    Canvas* canvas = nullptr;
};

TEST_F(PointerDelivery, AToggleFlipsOnceForAClickReleasedOverIt) {
    Toggle* toggle = MakeToggle("Toggle", {0, 0});
    std::vector<bool> changes;
    toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
    // The label over the box is part of the toggle: a click on it reaches the toggle above.
    MakeGraphic<Text>("Label", toggle, {0, 0}, {50, 50});

    Click({10, 10});
    EXPECT_EQ(changes, std::vector<bool>{true});
    // Pressed on it, released beside it: no click.
    Down({0, 0});
    Up({300, 0});
    EXPECT_EQ(changes.size(), 1u);
    // Pressed beside it, released on it: no click either.
    Down({300, 0});
    Up({0, 0});
    EXPECT_EQ(changes.size(), 1u);
    // A press and a release that both fall between two frames still count (a finger that lands
    // and lifts between frames ends in the frame after).
    InputDevices::SetPointerPosition(Screen({0, 0}));
    InputDevices::SetMouseButton(0, true);
    InputDevices::SetMouseButton(0, false);
    world.StepFrames(2);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle->interactable = false;
    Click({0, 0});
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(PointerDelivery, OnlyTheTopmostControlUnderThePointerIsHit) {
    Toggle* below = MakeToggle("Below", {0, 0});
    Toggle* above = MakeToggle("Above", {30, 0});
    Click({10, 0});
    EXPECT_TRUE(above->isOn());
    EXPECT_FALSE(below->isOn());
    Click({-40, 0});
    EXPECT_TRUE(below->isOn());
}

TEST_F(PointerDelivery, AFingerClicksAsTheMouseDoes) {
    Toggle* toggle = MakeToggle("Toggle", {0, 0});
    InputDevices::FingerDown(0, Screen({0, 0}));
    world.Step();
    EXPECT_FALSE(toggle->isOn()) << "a click is only complete on release";
    InputDevices::FingerUp(0, Screen({5, 0}));
    world.Step();
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(PointerDelivery, ASliderFollowsThePressAndTheDragAlongItsArea) {
    struct Case {
        Slider::Direction direction;
        Vector2 press, drag;
        float atPress, atDrag;
    };
    // The slider's area is 200 x 40 canvas units at the centre: x from -100 to 100.
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {-50, 0}, {100, 0}, 0.25f, 1.0f},
        {Slider::Direction::RightToLeft, {-50, 0}, {500, 0}, 0.75f, 0.0f},
        {Slider::Direction::BottomToTop, {0, 10}, {0, -20}, 0.75f, 0.0f},
    };
    for (const Case& c : cases) {
        const bool vertical = c.direction == Slider::Direction::BottomToTop;
        RectTransform* area = MakeRect("Slider", canvas, {0, 0}, vertical ? Vector2(40, 40) : Vector2(200, 40));
        area->gameObject()->AddComponent<Image>();
        auto* slider = area->gameObject()->AddComponent<Slider>();
        slider->direction = c.direction;
        std::vector<float> seen;
        slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
        Down(c.press);
        EXPECT_NEAR(slider->value(), c.atPress, 1e-4f) << static_cast<int>(c.direction);
        // The drag keeps the slider even when the pointer leaves it.
        MouseTo(c.drag);
        EXPECT_NEAR(slider->value(), c.atDrag, 1e-4f) << static_cast<int>(c.direction);
        Up(c.drag);
        EXPECT_EQ(seen.size(), 2u);
        slider->interactable = false;
        Down(c.press);
        Up(c.press);
        EXPECT_NEAR(slider->value(), c.atDrag, 1e-4f) << "not interactable";
        Object::DestroyImmediate(area->gameObject());
    }
}

TEST_F(PointerDelivery, ASlidersHandleAreaSetsTheScale) {
    // The handle moves in an inner area 100 units wide: the value follows that area, not the
    // slider's own, wider rectangle.
    RectTransform* root = MakeRect("Slider", canvas, {0, 0}, {300, 40});
    root->gameObject()->AddComponent<Image>();
    auto* slider = root->gameObject()->AddComponent<Slider>();
    RectTransform* slide = MakeRect("Handle Slide Area", root, {0, 0}, {100, 40});
    slider->handleRect = MakeRect("Handle", slide, {0, 0}, {20, 40});
    Down({25, 0});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    Up({25, 0});
}

class DropdownPointer : public PointerDelivery {
protected:
    void SetUp() override {
        PointerDelivery::SetUp();
        Image* body = MakeGraphic("Dropdown", canvas, {0, 200}, {300, 60});
        dropdown = body->gameObject()->AddComponent<Dropdown>();
        dropdown->captionText = MakeGraphic<Text>("Label", dropdown, {0, 0}, {300, 60});
        // The list opens under the control; its items are 50 units apart.
        RectTransform* templ = MakeRect("Template", dropdown, {0, -100}, {300, 150});
        templ->gameObject()->AddComponent<Image>();
        RectTransform* item = MakeRect("Item", templ, {0, 50}, {300, 50});
        item->gameObject()->AddComponent<Image>();
        MakeGraphic<Text>("Item Label", item, {0, 0}, {300, 50});
        templ->gameObject()->SetActive(false);
        dropdown->listTemplate = templ;
        dropdown->AddOptions(std::vector<std::string>{"English", "Deutsch", "Suomi"});
        dropdown->onValueChanged.Add([this](int v) { picked.push_back(v); });
        // Something else on the screen the open list must shield.
        beside = MakeToggle("Beside", {-400, -200});
    }
    // Item i lies at canvas y = 200 - 100 + 50 - 50 i.
    static Vector2 Item(int i) { return {0.0f, 150.0f - 50.0f * static_cast<float>(i)}; }
    std::vector<std::string> ItemTexts() const {
        std::vector<std::string> out;
        GameObject* list = dropdown->shownList();
        if (!list) return out;
        for (int i = 0; i < list->transform()->childCount(); ++i) {
            GameObject* item = list->transform()->GetChild(i)->gameObject();
            if (item->activeSelf()) out.push_back(item->GetComponentInChildren<Text>()->text());
        }
        return out;
    }
    Dropdown* dropdown = nullptr;
    Toggle* beside = nullptr;
    std::vector<int> picked;
};

TEST_F(DropdownPointer, AClickOpensTheListAndAClickOnAnOptionPicksIt) {
    Click({0, 200});
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"English", "Deutsch", "Suomi"}));
    Click(Item(2));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->shownList(), nullptr);
    EXPECT_EQ(picked, std::vector<int>{2});
    EXPECT_EQ(dropdown->captionText->text(), "Suomi");
    // Opened again, the same option picked: no change to report.
    Click({0, 200});
    Click(Item(2));
    EXPECT_EQ(picked.size(), 1u);
    world.Step();
    EXPECT_EQ(canvas->transform()->childCount(), 2) << "the list and its blocker are gone";
}

TEST_F(DropdownPointer, AClickBesideTheOpenListClosesItAndReachesNothingElse) {
    Click({0, 200});
    ASSERT_TRUE(dropdown->IsExpanded());
    Click({-400, -200});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_FALSE(beside->isOn()) << "the blocker takes the click";
    EXPECT_TRUE(picked.empty());
    // A click on the open control closes it as well.
    Click({0, 200});
    Click({0, 200});
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownPointer, TheListClosesWithItsControlAndNeverOpensEmptyOrInert) {
    Click({0, 200});
    dropdown->gameObject()->SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded());
    world.Step();
    EXPECT_EQ(canvas->transform()->childCount(), 2);
    dropdown->gameObject()->SetActive(true);
    dropdown->interactable = false;
    Click({0, 200});
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->interactable = true;
    dropdown->ClearOptions();
    Click({0, 200});
    EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
