// The UI root's choice of layout, and the controller layout's legends as the puzzle's blocks add
// and remove their lines.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/input/GameManager.h"
#include "ui/LegendPanel.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIHandler.h"

using namespace Engine;
using Zephyn::UI::UIGroupBase;
using Zephyn::UI::UIGroupSwitch;
using Zephyn::UI::UIHandler;
using Zephyn::UI::Switch::LegendData;
using Zephyn::UI::Switch::LegendItem;
using Zephyn::UI::Switch::LegendPanel;
using Buttons = Zephyn::ButtonIconHandler::ControllerButtons;

namespace {

// Builds a UI root over three layout groups and checks which one becomes current, first by the
// screen's shape under the desktop profile, then by the console profile alone. The root is read
// back through static calls on UIHandler, and the profile and screen size are static too, so each
// test sets its profile before the root wakes and TearDown puts both back. The legend tests
// further down work on the controller layout by itself, without a root.
class Layouts : public Testing::WorldTest {
protected:
    // Profile and screen size outlive the test's world; without this reset the console profile or
    // the 600 by 600 screen would carry over into whichever test runs next.
    void TearDown() override {
        Platform::SetProfile(PlatformProfile::Desktop);
        Screen::Reset();
    }
    UIHandler* Root(UIGroupBase*& landscape, UIGroupBase*& portrait, UIGroupBase*& controller) {
        GameObject* go = world.Create("UI");
        // The object stays inactive until the three layouts are assigned, so that the root does
        // not start choosing among empty references; SetActive(true) below is what lets it run.
        go->SetActive(false);
        auto* root = go->AddComponent<UIHandler>();
        landscape = world.Create("Landscape", go->transform())->AddComponent<UIGroupBase>();
        portrait = world.Create("Portrait", go->transform())->AddComponent<UIGroupBase>();
        controller = world.Create("Controller", go->transform())->AddComponent<UIGroupSwitch>();
        root->uiLandscape = landscape;
        root->uiPortrait = portrait;
        root->uiSwitch = controller;
        go->SetActive(true);
        return root;
    }
};

TEST_F(Layouts, TheRootKeepsTheLayoutOfTheScreensShapeCurrent) {
    Platform::SetProfile(PlatformProfile::Desktop);
    Screen::SetSize(800, 600);
    // With no root alive there is no current layout, which also shows that no earlier test left
    // one behind.
    EXPECT_EQ(UIHandler::CurrentUI(), nullptr);
    UIGroupBase *landscape, *portrait, *controller;
    UIHandler* root = Root(landscape, portrait, controller);
    EXPECT_EQ(UIHandler::CurrentUI(), landscape);
    EXPECT_TRUE(UIHandler::IsLandScape());
    EXPECT_TRUE(landscape->gameObject()->activeSelf());
    EXPECT_FALSE(portrait->gameObject()->activeSelf());
    EXPECT_FALSE(controller->gameObject()->activeSelf());
    // Exactly one switch is logged for the activation, so the first choice is not made twice.
    EXPECT_EQ(world.logs().Count("#UI# Setting UI to: PointerLandscape"), 1);

    Screen::SetSize(600, 600);
    // The size change is picked up in a frame, not inside SetSize, so a step is needed before the
    // new layout can be read.
    world.Step();
    EXPECT_EQ(UIHandler::CurrentUI(), portrait) << "a square screen counts as portrait";
    EXPECT_FALSE(UIHandler::IsLandScape());
    // A second frame at the same size must not log again; the count below stays at 1 only if the
    // root compares the wanted layout with the current one.
    world.Step();
    EXPECT_EQ(world.logs().Count("#UI# Setting UI to: PointerPortrait"), 1) << "no change, no switch";
    Object::Destroy(root->gameObject());
    // The static current layout is cleared along with its root, so no pointer to a destroyed group
    // remains; the test expects this without a further step.
    EXPECT_EQ(UIHandler::CurrentUI(), nullptr);
}

TEST_F(Layouts, ConsolesUseTheControllerLayout) {
    Platform::SetProfile(PlatformProfile::Console);
    UIGroupBase *landscape, *portrait, *controller;
    Root(landscape, portrait, controller);
    EXPECT_EQ(UIHandler::CurrentUI(), controller);
    EXPECT_NE(dynamic_cast<UIGroupSwitch*>(UIHandler::CurrentUI()), nullptr);
    // The controller layout counts as landscape although this test never sets a screen size.
    EXPECT_TRUE(UIHandler::IsLandScape());
}

// Sets up a controller layout with two authored legends, one for solving and one for selecting,
// each built from templates when Init runs. Tests add and remove lines through the group and read
// the result with Lines.
class Legends : public Testing::WorldTest {
protected:
    void SetUp() override {
        // The table has to exist before Init, because the legend lines resolve their texts from
        // it. PushA and PushB get different words so a test can tell which of the two push lines
        // was used.
        world.WriteContent("localization/Legend.json",
                           R"({"Draw": {"en": "Draw"}, "Back": {"en": "Back"}, "Switch": {"en": "Flip switch"},
                               "Ice": {"en": "Slide ice"}, "PushA": {"en": "Push"}, "PushB": {"en": "Push row"}})");
        GameObject* states = world.Create("States");
        solving = world.Create("Solving", states->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSolving>();
        select = world.Create("Select", states->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSelect>();

        GameObject* templates = world.Create("Templates");
        GameObject* line = world.Create("Line", templates->transform());
        line->AddComponent<RectTransform>();
        auto* item = line->AddComponent<LegendItem>();
        item->textField = line->AddComponent<Text>();
        GameObject* panelTemplate = world.Create("Legend", templates->transform());
        panelTemplate->AddComponent<RectTransform>();
        auto* panel = panelTemplate->AddComponent<LegendPanel>();
        panel->legendItemTemplate = item;

        group = world.Create("Controller layout")->AddComponent<UIGroupSwitch>();
        group->legendPanelTemplate = panel;
        // The order here fixes the panel indexes used by the tests: 0 is the solving legend with
        // two lines, 1 the select legend with one.
        group->legendPanelObjects = {{solving, {Line(Buttons::A, "Draw"), Line(Buttons::B, "Back")}}, {select, {Line(Buttons::B, "Back")}}};
        group->pushLegendDatas = {Line(Buttons::X, "PushA"), Line(Buttons::Y, "PushB")};
        // Init builds the panels from the templates and lists above, so all of them must be
        // assigned first.
        group->Init();
        ASSERT_EQ(group->LegendPanels().size(), 2u);
    }
    static LegendData Line(Buttons button, const std::string& entry) { return {button, {"Legend", entry}}; }
    // Each line of a legend as its text and its resting height.
    std::vector<std::pair<std::string, float>> Lines(size_t panel) const {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& item : group->LegendPanels()[panel]->Items()) out.emplace_back(item->textField->text(), item->idlePosition.y);
        return out;
    }
    Zephyn::GameStates::StatePuzzleSolving* solving = nullptr;
    Zephyn::GameStates::StatePuzzleSelect* select = nullptr;
    UIGroupSwitch* group = nullptr;
};

TEST_F(Legends, EachStateGetsItsLegendWithLinesStackedDownward) {
    using L = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(group->LegendPanels()[0]->stateType.get(), solving);
    // Lines stand 45 units apart going down: the first at 0, the second at -45. Each text is the
    // button's sprite tag followed by the localized words.
    EXPECT_EQ(Lines(0), (L{{"<sprite=10> Draw", 0.0f}, {"<sprite=11> Back", -45.0f}}));
    EXPECT_EQ(Lines(1), (L{{"<sprite=11> Back", 0.0f}}));
    group->Init();
    EXPECT_EQ(group->LegendPanels().size(), 2u) << "a second turn as the current layout makes no second set";
}

TEST_F(Legends, BlockLinesGoOnThePuzzleSolvingLegendOnlyAndNeverTwice) {
    using L = std::vector<std::pair<std::string, float>>;
    const LegendData flip = Line(Buttons::Y, "Switch");
    group->AddLegendItem(flip);
    // The same line again, to show that a repeat is dropped and does not take a place: the ice
    // line lands at -135, the fourth place, not at -180.
    group->AddLegendItem(flip);
    group->AddLegendItem(Line(Buttons::LeftStick, "Ice"));
    EXPECT_EQ(Lines(0), (L{{"<sprite=10> Draw", 0.0f}, {"<sprite=11> Back", -45.0f}, {"<sprite=12> Flip switch", -90.0f},
                           {"<sprite=48> Slide ice", -135.0f}}));
    EXPECT_EQ(Lines(1).size(), 1u);

    // The new line waits 0.8 s parked to the left, then slides into place.
    LegendItem* added = group->LegendPanels()[0]->Items()[2].get();
    // The height is final from the start and only x moves, from -360 to 0.
    auto* rect = added->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-360.0f, -90.0f));
    world.AdvanceSeconds(0.75f, 0.05f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-360.0f, -90.0f));
    // 0.75 s plus 0.35 s makes 1.1 s, which is past the 0.8 s wait and leaves 0.3 s for the slide
    // to finish.
    world.AdvanceSeconds(0.35f, 0.05f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0.0f, -90.0f));

    // Removing a line leaves the others in place; the next line goes below as many lines as held.
    group->RemoveLegendItem(flip);
    // Removing a line the legend does not hold changes nothing.
    group->RemoveLegendItem(Line(Buttons::A, "Nothing"));
    EXPECT_EQ(Lines(0), (L{{"<sprite=10> Draw", 0.0f}, {"<sprite=11> Back", -45.0f}, {"<sprite=48> Slide ice", -135.0f}}));
    // Three lines are held at this point, so the new one is placed at 3 times -45, which is -135.
    group->AddLegendItem(flip);
    EXPECT_EQ(Lines(0).back(), (std::pair<std::string, float>{"<sprite=12> Flip switch", -135.0f}));
}

TEST_F(Legends, PushBlocksTakeAlternatePushLines) {
    using L = std::vector<std::pair<std::string, float>>;
    // Even indexes take the first push line and odd ones the second. Index 2 therefore asks for
    // the first line again and is dropped as a repeat: three calls are logged but only two lines
    // appear.
    for (int index : {0, 1, 2}) group->AddControllerPushLegendItem(index);
    EXPECT_EQ(world.logs().Count("adding controller push legend item"), 3);
    EXPECT_EQ(Lines(0), (L{{"<sprite=10> Draw", 0.0f}, {"<sprite=11> Back", -45.0f}, {"<sprite=13> Push", -90.0f},
                           {"<sprite=12> Push row", -135.0f}}));
    // A negative index must also find its line: -1 is odd, so it removes the second push line and
    // leaves the first as the last of three.
    group->RemoveControllerPushLegendItem(-1);
    EXPECT_EQ(Lines(0).size(), 3u);
    EXPECT_EQ(Lines(0).back().first, "<sprite=13> Push") << "-1 takes the second line";
}

TEST_F(Legends, FewerThanTwoPushLinesAreSaidAndAddNothing) {
    group->pushLegendDatas.resize(1);
    // Index 0 is refused as well, although its own line is still there: the check is on the length
    // of the list, not on the entry asked for, so both calls log.
    group->AddControllerPushLegendItem(0);
    group->AddControllerPushLegendItem(1);
    EXPECT_EQ(Lines(0).size(), 2u) << "only the authored lines";
    EXPECT_EQ(world.logs().Count("UIGroupSwitch: the push legend needs two lines, 1 authored"), 2);
}

}  // namespace
