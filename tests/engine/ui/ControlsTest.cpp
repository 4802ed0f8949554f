// Toggle, slider and dropdown values: events on change only, clamping, groups, and their visuals.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"

using namespace Engine;

namespace {

class ControlsTest : public UiTest::UiFixture {};

TEST_F(ControlsTest, ToggleFiresOnChangeOnlyAndAGroupKeepsOneOn) {
    Canvas* canvas = MakeCanvas("Canvas");
    std::vector<std::string> events;
    // The starting state is set before the listener is added and without notifying, so building a
    // toggle leaves the event list empty.
    auto make = [&](const char* name, bool on) {
        Toggle* t = MakeRect(name, canvas)->gameObject()->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(on);
        t->onValueChanged.Add([&events, name](bool v) { events.push_back(std::string(name) + (v ? " on" : " off")); });
        return t;
    };
    Toggle* a = make("a", true);
    Image* check = MakeGraphic("Check", a);
    a->graphic = check;
    // The toggle is already on, so setting it again is no change and fires nothing.
    a->SetIsOn(true);
    EXPECT_TRUE(events.empty());
    a->SetIsOn(false);
    EXPECT_EQ(events, std::vector<std::string>{"a off"});
    EXPECT_FALSE(check->enabled());
    // Skipping the event does not skip the visuals: the check mark still follows the value.
    a->SetIsOnWithoutNotify(true);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(check->enabled());
    a->interactable = false;
    // Press stands for the user's click and respects interactable, whereas SetIsOn and
    // SetIsOnWithoutNotify set the value from code.
    a->Press();
    EXPECT_TRUE(a->isOn());
    a->interactable = true;
    a->Press();
    EXPECT_FALSE(a->isOn());
    // a is on before it joins the group and the others are off, so the group starts with exactly
    // one toggle on.
    a->SetIsOnWithoutNotify(true);

    events.clear();
    auto* group = world.Create("Group")->AddComponent<ToggleGroup>();
    Toggle* b = make("b", false);
    Toggle* c = make("c", false);
    for (Toggle* t : {a, b, c}) t->SetGroup(group);
    b->SetIsOn(true);
    // The toggle being replaced reports first: listeners hear "a off" before "b on".
    EXPECT_EQ(events, (std::vector<std::string>{"a off", "b on"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
    // The only toggle on cannot be switched off unless the group allows it.
    events.clear();
    b->SetIsOn(false);
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(events.empty());
    group->allowSwitchOff = true;
    b->SetIsOn(false);
    EXPECT_EQ(events, std::vector<std::string>{"b off"});
    EXPECT_FALSE(group->AnyTogglesOn());
    // A toggle that left the group no longer turns the others off.
    c->SetGroup(nullptr);
    a->SetIsOn(true);
    c->SetIsOn(true);
    // c is on as well, but it is outside the group by now, so a keeps its state.
    EXPECT_TRUE(a->isOn());
}

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractable) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeRect("Button", canvas)->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    button->Press();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    button->Press();
    button->interactable = true;
    // A canvas group on the button's own object blocks presses even though the button itself is
    // interactable again. Each block is lifted before the next is tried, so the count of 1 tests
    // them one by one.
    button->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    button->Press();
    EXPECT_EQ(clicks, 1);
    button->GetComponent<CanvasGroup>()->interactable = true;
    // With both flags allowing clicks, an inactive object is the one remaining reason to ignore
    // the press.
    button->gameObject()->SetActive(false);
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, SliderClampsRoundsAndMovesItsFill) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* area = MakeRect("Slider", canvas, {}, {200, 20});
    auto* slider = area->gameObject()->AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", area, {}, {0, 0});
    RectTransform* handle = MakeRect("Handle", area, {}, {10, 0});
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> events;
    slider->onValueChanged.Add([&](float v) { events.push_back(v); });

    const struct {
        float set;
        float value;
    } steps[] = {{3.4f, 3}, {3.2f, 3}, {20, 10}, {-5, 0}, {0, 0}, {5.5f, 6}};
    for (const auto& s : steps) {
        slider->SetValue(s.set);
        EXPECT_FLOAT_EQ(slider->value(), s.value) << s.set;
    }
    EXPECT_EQ(events, (std::vector<float>{3, 10, 0, 6}));
    // 5 of 10 is 0.5, so the fill's right anchor moves to half the 200-wide area. The fill has no
    // extra size of its own, which makes it 100 wide.
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    EXPECT_EQ(fill->anchorMax(), Vector2(0.5f, 1));
    EXPECT_FLOAT_EQ(fill->rect().width, 100);
    EXPECT_EQ(handle->anchorMin(), Vector2(0.5f, 0));
    slider->SetNormalizedValue(1);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_FLOAT_EQ(events.back(), 10);

    slider->direction = Slider::Direction::RightToLeft;
    slider->SetValue(2);
    // From right to left the fill grows from the far edge: 2 of 10 is 0.2, so it spans 1 - 0.2 =
    // 0.8 to 1.
    EXPECT_EQ(fill->anchorMin(), Vector2(0.8f, 0));
    EXPECT_EQ(fill->anchorMax(), Vector2(1, 1));
    // An empty range reads 0 along it instead of dividing by zero.
    slider->minValue = slider->maxValue = 10;
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

TEST_F(ControlsTest, DropdownShowsTheChosenOptionAndClampsToTheList) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* dropdown = MakeRect("Quality", canvas)->gameObject()->AddComponent<Dropdown>();
    Text* caption = MakeGraphic<Text>("Label", dropdown);
    dropdown->captionText = caption;
    std::vector<int> events;
    dropdown->onValueChanged.Add([&](int v) { events.push_back(v); });

    dropdown->AddOptions(std::vector<std::string>{"Low", "Mid", "High"});
    // Adding options to an empty dropdown shows the first one at once, without a call to SetValue.
    EXPECT_EQ(caption->text(), "Low");
    dropdown->SetValue(2);
    dropdown->SetValue(2);
    // The last index is 2, so 7 is clamped to it and equals the current value: no event. Below, -1
    // is clamped to 0, which is a change, leaving the events 2 and 0.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "High");
    dropdown->SetValue(-1);
    EXPECT_EQ(events, (std::vector<int>{2, 0}));
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text(), "Mid");
    EXPECT_EQ(events.size(), 2u);
    dropdown->options[1].text = "Medium";
    // The option's text was edited in place, through no setter, so the caption has to be refreshed
    // by hand.
    dropdown->RefreshShownValue();
    EXPECT_EQ(caption->text(), "Medium");
    // Emptying the list resets the value from 1 to 0 and blanks the caption, yet fires no event.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ControlsTest, UiAuthoredInContentLoadsAndCopiesWithItsFields) {
    // The dropdown's caption refers to id 5, which belongs to a child that comes later in the
    // document, so references must be resolved after the whole tree has been read.
    world.WriteContent("prefabs/Menu.prefab.json", R"({"objects": [{"name": "Menu", "id": 1,
        "components": [{"type": "Engine.RectTransform"},
                       {"type": "Engine.CanvasScaler", "uiScaleMode": 1, "referenceResolution": [960, 720],
                        "matchWidthOrHeight": 1},
                       {"type": "Engine.Canvas", "sortingOrder": 3}],
        "children": [{"name": "Title", "id": 2, "components": [
            {"type": "Engine.RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -10], "sizeDelta": [0, 30]},
            {"type": "Engine.Text", "id": 3, "text": "<b>Play</b>", "fontSize": 24, "color": [1, 0, 0, 1]},
            {"type": "Engine.CanvasGroup", "alpha": 0.5}]},
          {"name": "Quality", "components": [{"type": "Engine.RectTransform"},
            {"type": "Engine.Dropdown", "captionText": {"ref": 5}, "options": [{"text": "Low"}, {"text": "High"}],
             "value": 1}],
           "children": [{"name": "Label", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text", "id": 5}]}]}]}]})");
    auto* templ = Assets::Load<GameObject>("prefabs/Menu.prefab.json");
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(world.logs().CountContaining("Menu.prefab.json"), 0);
    GameObject* menu = Instantiate(templ);
    // The step lets the copied canvas run a frame before its scale and rectangles are read.
    world.Step(0.25f);
    auto* canvas = menu->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    // matchWidthOrHeight is 1, so height alone decides: 1080 / 720 = 1.5. Matching the width would
    // give 1920 / 960 = 2.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    Text* title = menu->transform()->Find("Title")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->visibleText(), "Play");
    EXPECT_TRUE(title->runs()[0].bold);
    // The text's own alpha of 1 is multiplied by the canvas group's 0.5.
    EXPECT_EQ(title->drawColor(), Color(1, 0, 0, 0.5f));
    Rect top = title->rectTransform()->worldRect();
    // The title hangs from the top edge, 10 units down, which the scale of 1.5 makes 15 pixels.
    // Its anchors span the full width with no extra size, so it is as wide as the screen.
    EXPECT_NEAR(top.yMax(), 1080 - 15, 1e-3f);
    EXPECT_NEAR(top.width, 1920, 1e-3f);
    auto* dropdown = menu->transform()->Find("Quality")->GetComponent<Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->value(), 1);
    ASSERT_NE(dropdown->captionText.get(), nullptr);
    EXPECT_EQ(dropdown->captionText->gameObject()->name(), "Label");
    // The caption reference in the copy must lead to the copy's own label, not back to the
    // template's.
    EXPECT_TRUE(dropdown->captionText->gameObject()->transform()->IsChildOf(menu->transform()));
    ASSERT_EQ(dropdown->options.size(), 2u);
    EXPECT_EQ(dropdown->captionText->text(), "High");  // shown when the dropdown was enabled
}

}  // namespace
