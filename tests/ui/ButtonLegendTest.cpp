// The tap button's press, release and hover over the input router, its looks, its priority; the
// controller legend's lines; the layout helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/Headless.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Transform.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "foundation/input/InputTestSupport.h"
#include "foundation/input/XPlatInputFeed.h"
#include "foundation/utilities/Ticker.h"
#include "ui/LegendPanel.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialMessageObject.h"
#include "ui/UIZephynLayoutGroup.h"
#include "ui/ZephynUIButton.h"

using namespace Engine;
using Zephyn::UI::ZephynUIButton;
using Zephyn::UI::Switch::LegendData;
using Zephyn::UI::Switch::LegendItem;
using Zephyn::UI::Switch::LegendPanel;
using Buttons = Zephyn::ButtonIconHandler::ControllerButtons;

namespace {

// An 800 x 600 screen with a 100 x 50 button in its middle (x 350 to 450, y 275 to 325) and a
// receiver of every tap below it in priority.
class ZephynButton : public Testing::WorldTest {
protected:
    void SetUp() override {
        // This flag is static and outlives the fixture, so TearDown must switch it back on for the
        // tests that follow.
        XPlatInputFeed::enabled = false;
        Screen::SetSize(800, 600);
        world.Create("EventSystem")->AddComponent<EventSystem>();
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        canvas = world.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        lower = world.Create("Lower")->AddComponent<RecordingReceiver>();
        lower->log = &lowerCalls;
        lower->tag = "lower";
        // Priority 1 lies between the 5 and the 0 that the silencing test gives its button, so the
        // same receiver can stand below or above it.
        Heddlow::InputHandler::AttachTapReceiver(lower, 1);
    }
    void TearDown() override {
        XPlatInputFeed::enabled = true;
        Screen::Reset();
    }
    // A button with a red label and a blue image, its fields set before it wakes as content sets
    // them; switched on unless asked otherwise.
    ZephynUIButton* MakeButton(int priority = 0, bool kill = false, bool active = true) {
        GameObject* go = world.Create("Button", canvas->transform());
        // Kept inactive while it is put together, so the button is not enabled with default
        // fields; the SetActive at the end wakes it once they are set.
        go->SetActive(false);
        go->AddComponent<RectTransform>()->SetSizeDelta({100, 50});
        auto* image = go->AddComponent<Image>();
        image->color = Color(0, 0, 1, 1);
        GameObject* label = world.Create("Label", go->transform());
        label->AddComponent<RectTransform>();
        label->AddComponent<Text>()->color = Color(1, 0, 0, 1);
        auto* button = go->AddComponent<ZephynUIButton>();
        button->buttonImage = image;
        button->priority = priority;
        button->killAdditionalInput = kill;
        // Each callback adds one word to the shared list, so a test checks the order of the calls
        // as well as their number.
        button->onTapDown = [this] { actions.push_back("down"); };
        button->onTapUp = [this] { actions.push_back("up"); };
        button->onPointerOver = [this] { actions.push_back("over"); };
        button->onPointerOut = [this] { actions.push_back("out"); };
        go->SetActive(active);
        Canvas::ForceUpdateCanvases();
        return button;
    }
    // One finger: down at the first point, through the others, up at the last.
    void Drag(const std::vector<Vector2>& path) {
        // The path needs at least one point, as front and back are read unchecked. A single point
        // skips the move loop and makes a plain tap; {on} goes down and up at (400, 300).
        HeadlessInput::TouchDown(0, path.front());
        world.Step();
        for (size_t i = 1; i < path.size(); ++i) {
            HeadlessInput::TouchMove(0, path[i]);
            world.Step();
        }
        HeadlessInput::TouchUp(0, path.back());
        world.Step();
    }
    void TutorialUp() {
        // The table is written before the message that names it is shown. Mouse and touch texts
        // point at the same entry, so the message has words whichever input is in use.
        world.WriteContent("localization/T.json", R"({"M": {"en": "Hello"}})");
        auto* handler = world.Create("Tutorials")->AddComponent<Zephyn::TutorialHandler>();
        auto* message = ScriptableObject::CreateInstance<Zephyn::TutorialMessageObject>();
        message->textMessageMouse = {"T", "M"};
        message->textMessageTouch = {"T", "M"};
        handler->DisplayTutorialMessage(message, 0, {});
    }
    // Counts only the starts of taps; whatever else the receiver logs is passed over. The prefix
    // is the tag given in SetUp.
    int LowerStarts() const { return int(std::count_if(lowerCalls.begin(), lowerCalls.end(), [](const std::string& c) {
        return c.starts_with("lower:TapStart");
    })); }

    GameObject* canvas = nullptr;
    RecordingReceiver* lower = nullptr;
    std::vector<std::string> lowerCalls;
    std::vector<std::string> actions;
};

using Actions = std::vector<std::string>;
// The first point is the button's centre. The second is level with it but 150 pixels past its
// right edge at x 450, and the third is clear of it to the left.
const Vector2 on{400, 300}, off{600, 300}, elsewhere{100, 100};

// Crossing the button during a drag is enough for the release to count, even outside it, though no
// "down" was logged. The drag from (100, 100) to (600, 300) passes x 350 to 450 at y 200 to 240,
// under the button's lower edge at 275, so it logs nothing.
TEST_F(ZephynButton, PressReleaseAndHoverOverTheRouter) {
    struct Case {
        const char* label;
        std::function<void(ZephynUIButton*)> before;
        std::vector<Vector2> path;
        Actions actions;
    } cases[] = {
        {"a tap on the button", {}, {on}, {"down", "up"}},
        {"pressed on, dragged off, released outside", {}, {on, off}, {"down", "up"}},
        {"pressed elsewhere, dragged across, released outside", {}, {elsewhere, on, off}, {"over", "out", "up"}},
        {"pressed and released elsewhere", {}, {elsewhere, off}, {}},
        {"an inactive button", [](ZephynUIButton* b) { b->SetIsActive(false); }, {elsewhere, on, off}, {}},
    };
    for (const Case& c : cases) {
        actions.clear();
        ZephynUIButton* button = MakeButton();
        world.Step();
        // Most rows leave this function empty, and calling an empty std::function throws, hence
        // the check.
        if (c.before) c.before(button);
        Drag(c.path);
        EXPECT_EQ(actions, c.actions) << c.label;
        // Destroy takes effect later, so the step clears the old button away before the next one
        // is made in the same spot; two at once would both log.
        Object::Destroy(button->gameObject());
        world.Step();
    }
}

// The list of actions is never cleared here, so each expectation holds everything since the start:
// one entry while the message holds the button, six after the tutorial drags.
TEST_F(ZephynButton, ATutorialMessageHoldsPressesDragsAndReleasesOfOrdinaryButtons) {
    ZephynUIButton* button = MakeButton();
    world.Step();
    // Pressed before the message came up: the release during it runs nothing and disarms the press.
    HeadlessInput::TouchDown(0, on);
    world.Step();
    TutorialUp();
    HeadlessInput::TouchUp(0, on);
    world.Step();
    EXPECT_EQ(actions, (Actions{"down"}));
    Drag({on});
    Drag({elsewhere, on, off});
    EXPECT_EQ(actions, (Actions{"down"})) << "neither a press nor a drag across it counts";

    // The flag is changed on the live button without enabling it again, and the very next drag
    // already obeys it.
    button->isTutorialButton = true;
    Drag({elsewhere, on, off});
    Drag({on});
    EXPECT_EQ(actions, (Actions{"down", "over", "out", "up", "down", "up"})) << "a tutorial button works through it";

    button->isTutorialButton = false;
    Zephyn::TutorialHandler::Instance()->CloseTutorialMessage();
    // This drag misses the button, so only a press still armed from before could log an "up" here;
    // the count staying at six shows there is none.
    Drag({elsewhere, off});
    EXPECT_EQ(actions.size(), 6u) << "no press left armed from the held release";
}

TEST_F(ZephynButton, APressSurvivesTheButtonBeingSwitchedInactiveAndBack) {
    ZephynUIButton* button = MakeButton();
    world.Step();
    HeadlessInput::TouchDown(0, on);
    world.Step();
    button->SetIsActive(false);
    HeadlessInput::TouchUp(0, on);
    world.Step();
    EXPECT_EQ(actions, (Actions{"down"})) << "an inactive button ignores the release";
    button->SetIsActive(true);
    // In contrast to a release held by a tutorial message, one ignored while inactive leaves the
    // press armed. This drag never touches the button, so its "up" can only belong to the first
    // press.
    Drag({elsewhere, off});
    EXPECT_EQ(actions, (Actions{"down", "up"})) << "the next release anywhere runs it";
}

TEST_F(ZephynButton, APressWithKillAdditionalInputSilencesReceiversBelowItsPriority) {
    struct Case {
        const char* label;
        bool setterBeforeEnable;
        int buttonPriority;
        Vector2 at;
        int lowerStarts;
    } cases[] = {
        {"a press on the button", false, 5, on, 0},
        {"a press beside it", false, 5, elsewhere, 1},
        {"a button below the receiver", false, 0, on, 1},
        // Set up by a setter before its first enable, the button still takes its own priority.
        {"set up before it was enabled", true, 5, on, 0},
    };
    for (const Case& c : cases) {
        lowerCalls.clear();
        actions.clear();
        // Every row asks for the silencing, so the rows differ only in priority, place and order
        // of set-up. The last row leaves the button inactive so that a setter can reach it first.
        ZephynUIButton* button = MakeButton(c.buttonPriority, true, !c.setterBeforeEnable);
        if (c.setterBeforeEnable) {
            button->SetButtonText("Go");
            // The setter may prepare the button's looks, but attaching to the input waits for the
            // object to be switched on.
            EXPECT_FALSE(button->IsAttached()) << c.label;
            button->gameObject()->SetActive(true);
        }
        EXPECT_TRUE(button->IsAttached()) << c.label;
        world.Step();
        Drag({c.at});
        // With priority 5 against the receiver's 1, a press on the button leaves the receiver 0
        // starts. At priority 0 the receiver comes first and gets its 1. A press beside the button
        // silences nobody, whatever the priority.
        EXPECT_EQ(LowerStarts(), c.lowerStarts) << c.label;
        // The button acts on any press that hits it, also at priority 0, because the receiver
        // above it does not stop the tap.
        EXPECT_EQ(!actions.empty(), c.at == on) << c.label;
        Object::Destroy(button->gameObject());
        world.Step();
    }
}

TEST_F(ZephynButton, TheLooksComeBackToTheirSetUpColours) {
    ZephynUIButton* button = MakeButton();
    world.Step();
    // MakeButton never sets the label, so a value here was found by the button itself.
    Text* label = button->buttonLabel.get();
    ASSERT_TRUE(label) << "the first text among the children";
    Image* image = button->buttonImage.get();
    button->SetIsActive(false);
    EXPECT_EQ(label->color, Color(0.5f, 0.5f, 0.5f, 1));
    button->SetIsActive(true);
    // The red comes from what the button remembered at set-up; the grey has overwritten it on the
    // label, so it could not be read back from there.
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
    button->SetIsSelected(true);
    EXPECT_EQ(image->color, Color(1, 1, 1, 1));
    EXPECT_EQ(label->color, Color(0, 0, 0, 1));
    button->SetIsSelected(false);
    EXPECT_EQ(image->color, Color(0, 0, 1, 1));
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
    button->SetButtonText("Play");
    button->SetTextColor(Color(0, 1, 0, 1));
    EXPECT_EQ(label->text(), "Play");
    EXPECT_EQ(label->color, Color(0, 1, 0, 1));

    // Without a label the text setters do nothing.
    Object::DestroyImmediate(label->gameObject());
    GameObject* bare = world.Create("Bare", canvas->transform());
    auto* plain = bare->AddComponent<ZephynUIButton>();
    plain->SetButtonText("x");
    plain->SetTextColor(Color(1, 1, 1, 1));
    EXPECT_FALSE(plain->buttonLabel.get());
    // This object was made without a RectTransform and the button does not add one, so there is no
    // rectangle to return.
    EXPECT_EQ(plain->Rectangle(), nullptr);
}

// A legend panel made from a template line, on a screen of two locales.
class LegendLines : public Testing::WorldTest {
protected:
    void SetUp() override {
        world.WriteContent("localization/locales.json", R"({"locales": [{"code": "en", "name": "English"}, {"code": "de", "name": "German"}]})");
        world.WriteContent("localization/Legend.json", R"({"Draw": {"en": "Draw", "de": "Zeichnen"},
            "Back": {"en": "Back", "de": "Zurück"}, "Push": {"en": "Push", "de": "Schieben"}})");
        world.Step();
        GameObject* templates = world.Create("Templates");
        // The template sits under an inactive parent, so it does not wake or show as a line of its
        // own; the panel's lines are made from it.
        templates->SetActive(false);
        GameObject* line = world.Create("Line", templates->transform());
        line->AddComponent<RectTransform>();
        auto* item = line->AddComponent<LegendItem>();
        item->textField = line->AddComponent<Text>();
        GameObject* go = world.Create("Legend");
        go->AddComponent<RectTransform>();
        panel = go->AddComponent<LegendPanel>();
        panel->legendItemTemplate = item;
    }
    std::vector<float> Heights() const {
        // Reads the resting places, which do not depend on how far a line has slid; At below gives
        // the current place instead.
        std::vector<float> out;
        for (const auto& item : panel->Items()) out.push_back(item->idlePosition.y);
        return out;
    }
    static Vector2 At(LegendItem* item) { return item->Rectangle()->anchoredPosition(); }
    LegendPanel* panel = nullptr;
};

TEST_F(LegendLines, LinesStackDownwardAndRemovedLinesLeaveTheirPlace) {
    const LegendData draw{Buttons::A, {"Legend", "Draw"}}, back{Buttons::B, {"Legend", "Back"}}, push{Buttons::X, {"Legend", "Push"}};
    panel->Init(nullptr, {draw, back, push});
    // Each line rests 45 units below the one before: 0 times -45, 1 times -45, 2 times -45.
    EXPECT_EQ(Heights(), (std::vector<float>{0, -45, -90}));
    EXPECT_EQ(panel->Items()[1]->textField->text(), "<sprite=11> Back");
    EXPECT_EQ(At(panel->Items()[1].get()), Vector2(-360, -45)) << "parked left until it slides";

    panel->RemoveLegendItem(back);
    EXPECT_EQ(Heights(), (std::vector<float>{0, -90}));
    panel->AddLegendItem(back);
    // Two lines were held when Back returned, so it lands at 2 times -45 = -90, the height Push
    // already has. Removal moves no other line up.
    EXPECT_EQ(Heights(), (std::vector<float>{0, -90, -90})) << "placed by the count of lines held";
}

TEST_F(LegendLines, RecordsAndNamesAreComparedAsObjects) {
    const LegendData draw{Buttons::A, {"Legend", "Draw"}};
    panel->Init(nullptr, {draw});
    // Init was handed a copy of the record in its list, yet the line is recognised, so a copy
    // still counts as the same record.
    panel->AddLegendItem(draw);
    EXPECT_EQ(panel->Items().size(), 1u) << "exactly this record is shown already";
    const LegendData sameContents{Buttons::A, {"Legend", "Draw"}};
    panel->AddLegendItem(sameContents);
    EXPECT_EQ(panel->Items().size(), 2u) << "another record with the same contents is another line";

    const LegendData equalName{Buttons::B, {"Legend", "Draw"}};
    panel->RemoveLegendItem(equalName);
    EXPECT_EQ(panel->Items().size(), 2u) << "an equal name that is not the same object removes nothing";
    // This record takes over the name object of draw itself, and its different button plays no
    // part in the match. Of the two lines, the first goes and the one from sameContents stays.
    const LegendData sharedName{Buttons::Y, draw.nameObject()};
    panel->RemoveLegendItem(sharedName);
    ASSERT_EQ(panel->Items().size(), 1u) << "a different record with the same name object removes the first such line";
    EXPECT_TRUE(panel->Items()[0]->GetLegendData().IsSameRecord(sameContents));
}

TEST_F(LegendLines, LinesSlideOnFrameTimeAndFollowTheLocale) {
    const LegendData draw{Buttons::A, {"Legend", "Draw"}}, back{Buttons::B, {"Legend", "Back"}};
    panel->Init(nullptr, {draw});
    // No scheduler in this world: the lines move on the engine's frame time of their own.
    panel->Hide();
    panel->AddLegendItem(back);
    // Two seconds is well beyond the whole slide, so a line still at -360 has not begun to move
    // rather than being on its way.
    world.AdvanceSeconds(2.0f);
    LegendItem* added = panel->Items()[1].get();
    EXPECT_EQ(At(added), Vector2(-360, -45)) << "a hidden legend does not animate";

    panel->Show();
    EXPECT_EQ(At(panel->Items()[0].get()), Vector2(-300, 0));
    EXPECT_EQ(At(added), Vector2(-300, -45)) << "shown again, every line starts 300 units to the left";
    world.AdvanceSeconds(0.1f);
    EXPECT_GT(At(panel->Items()[0].get()).x, -300.0f);
    EXPECT_EQ(At(added), Vector2(-300, -45)) << "the second line waits 0.15 s";
    // At 0.6 s in all, the second line has had 0.45 s of movement after its wait of 0.15 s, and
    // both lines are at rest.
    world.AdvanceSeconds(0.5f);
    EXPECT_EQ(At(panel->Items()[0].get()), Vector2(0, 0));
    EXPECT_EQ(At(added), Vector2(0, -45));

    Localization::SetSelectedLocale(1);
    // The lines on show change their words in place, with no new Init, and keep the sprite tag of
    // their button in front.
    EXPECT_EQ(added->textField->text(), "<sprite=11> Zurück");
    EXPECT_EQ(panel->Items()[0]->textField->text(), "<sprite=10> Zeichnen");
    added->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(added->textField->color, Color(1, 0, 0, 1));
}

class LayoutHelpers : public Testing::WorldTest {
protected:
    RectTransform* Child(GameObject* parent, const std::string& name, float height, float x = 7.0f) {
        GameObject* go = world.Create(name, parent->transform());
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetSizeDelta({100, height});
        // No layout here would put a child at y 500, so finding it there later proves it was left
        // alone. The x of 7 likewise shows that stacking changes only the height.
        rect->SetAnchoredPosition({x, 500});
        return rect;
    }
};

TEST_F(LayoutHelpers, TheLayoutGroupStacksItsDirectChildrenDownwardEveryFrame) {
    for (bool reversed : {false, true}) {
        GameObject* go = world.Create("Group");
        go->AddComponent<RectTransform>();
        auto* group = go->AddComponent<Zephyn::UI::UIZephynLayoutGroup>();
        group->spacing = 10;
        group->reverseAlignment = reversed;
        RectTransform* first = Child(go, "First", 50);
        RectTransform* ignored = Child(go, "Ignored", 20);
        ignored->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
        RectTransform* hidden = Child(go, "Hidden", 20);
        hidden->gameObject()->SetActive(false);
        RectTransform* second = Child(go, "Second", 30);
        RectTransform* grandchild = Child(second->gameObject(), "Inside", 40);
        world.Step();
        EXPECT_EQ(group->ChildTransforms().size(), 2u);
        // With heights 50 and 30 and a spacing of 10, the second child rests at -(50 + 10) = -60.
        // Reversed, the second comes first at 0 and the first rests at -(30 + 10) = -40. The
        // ignored and hidden children add neither height nor spacing.
        EXPECT_EQ(first->anchoredPosition(), Vector2(7, reversed ? -40.0f : 0.0f)) << reversed;
        EXPECT_EQ(second->anchoredPosition(), Vector2(7, reversed ? 0.0f : -60.0f)) << reversed;
        EXPECT_EQ(ignored->anchoredPosition(), Vector2(7, 500)) << "a child that ignores layout keeps its place";
        EXPECT_EQ(hidden->anchoredPosition(), Vector2(7, 500));
        EXPECT_EQ(grandchild->anchoredPosition(), Vector2(7, 500)) << "only direct children";
        Object::Destroy(go);
        world.Step();
    }
}

TEST_F(LayoutHelpers, AnObjectScalesWithItsParentsSize) {
    GameObject* parent = world.Create("Parent");
    auto* rect = parent->AddComponent<RectTransform>();
    rect->SetSizeDelta({3, 2});
    auto* scaler = world.Create("Scaled", parent->transform())->AddComponent<Zephyn::UI::UIScaleWithParent>();
    scaler->parentTransform = rect;
    world.Step();
    // The parent's width of 3 becomes the x scale, and its height of 2 serves for both y and z.
    EXPECT_EQ(scaler->transform()->localScale(), Vector3(3, 2, 2));
}

}  // namespace
