// The hits at a pointer position are kept for the rest of the frame and shared by everyone who asks
// there. Each case asks once so that the hits are kept, changes one thing the hits hang on within the
// same frame, and asks again: the answer must be what a fresh raycast gives.
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/backend/headless/HeadlessInput.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace EngineTests {

// "Hide" deactivates its object, "Note" only records; both record the object's name.
class HideOnPress : public Engine::Behaviour, public Engine::IUIEventTarget {
    ZE_OBJECT(HideOnPress, "Tests.HideOnPress", Engine::Behaviour)

public:
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    bool CallBoundMethod(const std::string& method) override {
        if (method != "Hide" && method != "Note") return false;
        Calls().push_back(gameObject()->name() + "." + method);
        if (method == "Hide") gameObject()->SetActive(false);
        return true;
    }
};

}  // namespace EngineTests

ZE_REGISTER(EngineTests::HideOnPress)

using namespace Engine;
using EngineTests::HideOnPress;

namespace {

struct Scene {
    Canvas* main = nullptr;
    CanvasScaler* scaler = nullptr;
    RectTransform* holder = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Image* card = nullptr;
    RectTransform* other = nullptr;
    Canvas* below = nullptr;
    std::function<Canvas*(const std::string&, int)> addCanvas;
    std::function<Image*(const std::string&, Component*)> addGraphic;
};

struct Case {
    const char* what;
    Vector2 at;
    std::function<void(Scene&)> change;
    std::vector<std::string> before, after;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class HitCacheFixture : public UiTest::RaycastFixture {
protected:
    // On a canvas scaled by 2: a full-screen backdrop, then a 100 x 100 holder in the middle (with a
    // group and a mask) holding a card of the same size, which spans x 860..1060 on the screen; a
    // 100 x 100 rectangle to the right of it; and a second canvas sorted below with a dialog in the middle.
    Scene Build() {
        Scene s;
        s.main = MakeCanvas("Main");
        s.scaler = s.main->GetComponent<CanvasScaler>();
        Image* back = MakeGraphic("Back", s.main);
        back->rectTransform()->SetAnchorMin({0, 0});
        back->rectTransform()->SetAnchorMax({1, 1});
        back->rectTransform()->SetSizeDelta({0, 0});
        s.holder = MakeRect("Holder", s.main);
        s.group = s.holder->gameObject()->AddComponent<CanvasGroup>();
        s.mask = s.holder->gameObject()->AddComponent<RectMask>();
        s.card = MakeGraphic("Card", s.holder);
        s.other = MakeRect("Other", s.main, {200, 0});
        s.below = MakeCanvas("Below", 0.0f, -1);
        MakeGraphic("Dialog", s.below, {0, 0}, {10, 10});
        s.addCanvas = [this](const std::string& name, int order) { return MakeCanvas(name, 0.0f, order); };
        s.addGraphic = [this](const std::string& name, Component* parent) { return MakeGraphic(name, parent); };
        return s;
    }
};

class HitCacheTest : public HitCacheFixture, public ::testing::WithParamInterface<Case> {};

const Vector2 kCentre{960, 540};
// Inside the card near its right edge.
const Vector2 kEdge{1050, 540};

TEST_P(HitCacheTest, AChangeWithinTheFrameIsSeenAtOnce) {
    const Case& c = GetParam();
    Scene s = Build();
    world.Step();
    EXPECT_EQ(HitsAt(c.at), c.before) << c.what;
    EXPECT_EQ(HitsAt(c.at), c.before) << c.what << ", asked again";
    c.change(s);
    EXPECT_EQ(HitsAt(c.at), c.after) << c.what;
    world.Step();
    EXPECT_EQ(HitsAt(c.at), c.after) << c.what << ", next frame";
}

const std::vector<std::string> kOnCard{"Card", "Back", "Dialog"};
const std::vector<std::string> kOffCard{"Back", "Dialog"};
const std::vector<std::string> kOffCardEdge{"Back"};

INSTANTIATE_TEST_SUITE_P(
    Changes, HitCacheTest,
    ::testing::Values(
        Case{"the rectangle shrinks", kEdge, [](Scene& s) { s.card->rectTransform()->SetSizeDelta({50, 50}); },
             {"Card", "Back"}, kOffCardEdge},
        Case{"the graphic's transform is scaled", kEdge,
             [](Scene& s) { s.card->transform()->SetLocalScale({0.5f, 0.5f, 1}); }, {"Card", "Back"}, kOffCardEdge},
        Case{"a parent's transform is scaled", kEdge,
             [](Scene& s) { s.holder->transform()->SetLocalScale({0.5f, 0.5f, 1}); }, {"Card", "Back"}, kOffCardEdge},
        Case{"a parent's transform turns", kEdge,
             [](Scene& s) { s.holder->transform()->SetLocalEulerAngles({0, 0, 45}); }, {"Card", "Back"},
             {"Card", "Back"}},
        Case{"a parent's transform turns the card away", {1055, 635},
             [](Scene& s) { s.holder->transform()->SetLocalEulerAngles({0, 0, 45}); }, {"Card", "Back"},
             kOffCardEdge},
        Case{"the graphic is disabled", kCentre, [](Scene& s) { s.card->SetEnabled(false); }, kOnCard, kOffCard},
        Case{"the graphic's object is deactivated", kCentre, [](Scene& s) { s.card->gameObject()->SetActive(false); },
             kOnCard, kOffCard},
        Case{"a parent is deactivated", kCentre, [](Scene& s) { s.holder->gameObject()->SetActive(false); }, kOnCard,
             kOffCard},
        Case{"raycastTarget is turned off", kCentre, [](Scene& s) { s.card->raycastTarget = false; }, kOnCard,
             kOffCard},
        Case{"the group above lets hits through", kCentre, [](Scene& s) { s.group->blocksRaycasts = false; },
             kOnCard, kOffCard},
        Case{"a group that lets hits through is added", kCentre,
             [](Scene& s) { s.card->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, kOnCard,
             kOffCard},
        Case{"the mask's padding cuts the point off", kCentre, [](Scene& s) { s.mask->padding = {60, 0, 0, 0}; },
             kOnCard, kOffCard},
        Case{"the mask is disabled after a padding that hid the card", kCentre,
             [](Scene& s) {
                 s.mask->padding = {60, 0, 0, 0};
                 s.mask->SetEnabled(false);
             },
             kOnCard, kOnCard},
        Case{"the scaler matches the height", kEdge, [](Scene& s) { s.scaler->matchWidthOrHeight = 1.0f; },
             {"Card", "Back"}, kOffCardEdge},
        Case{"the screen shrinks", kEdge, [](Scene&) { Screen::SetSize(960, 540); }, {"Card", "Back"}, {}},
        Case{"the graphic is destroyed", kCentre, [](Scene& s) { Object::Destroy(s.card->gameObject()); }, kOnCard,
             kOffCard},
        Case{"the graphic moves to another parent", kCentre,
             [](Scene& s) { s.card->transform()->SetParent(s.other->transform(), false); }, kOnCard, kOffCard},
        Case{"the other canvas sorts on top", kCentre, [](Scene& s) { s.below->sortingOrder = 5; }, kOnCard,
             {"Dialog", "Card", "Back"}},
        Case{"the other canvas is disabled", kCentre, [](Scene& s) { s.below->SetEnabled(false); }, kOnCard,
             {"Card", "Back"}},
        Case{"a canvas is added on top", kCentre,
             [](Scene& s) { s.addGraphic("Popup", s.addCanvas("Top", 9)); },
             kOnCard, {"Popup", "Card", "Back", "Dialog"}},
        Case{"a graphic is added under the card", kCentre,
             [](Scene& s) { s.addGraphic("Badge", s.card); },
             kOnCard, {"Badge", "Card", "Back", "Dialog"}},
        Case{"the card goes behind the backdrop", kCentre,
             [](Scene& s) { s.holder->transform()->SetAsFirstSibling(); }, kOnCard, {"Back", "Card", "Dialog"}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

class HitCachePointer : public HitCacheFixture {};

TEST_F(HitCachePointer, EachPositionHasItsOwnHitsAndANewFrameAsksAgain) {
    Scene s = Build();
    world.Step();
    EXPECT_EQ(HitsAt(kCentre), kOnCard);
    EXPECT_EQ(HitsAt({1100, 540}), kOffCardEdge);
    EXPECT_EQ(HitsAt(kEdge), (std::vector<std::string>{"Card", "Back"}));
    EXPECT_EQ(HitsAt(kCentre), kOnCard);

    // A rectangle moved between two asks at the same point.
    s.holder->SetAnchoredPosition({200, 0});
    EXPECT_EQ(HitsAt(kCentre), kOffCard);
    world.Step();
    EXPECT_EQ(HitsAt(kCentre), kOffCard);
    EXPECT_EQ(HitsAt({1360, 540}), (std::vector<std::string>{"Card", "Back"}));
}

// Two buttons on one spot: the front one hides itself as it is pressed, and the one behind, whose
// trigger runs later in the same frame, is under the finger at once.
TEST_F(HitCachePointer, AButtonHiddenByAPressUncoversTheOneBehindInTheSameFrame) {
    Canvas* canvas = MakeCanvas("Main");
    auto button = [&](const std::string& name, const char* method) {
        Image* image = MakeGraphic(name, canvas);
        auto* target = image->gameObject()->AddComponent<HideOnPress>();
        auto* trigger = image->gameObject()->AddComponent<EventTrigger>();
        EventTrigger::Entry entry;
        entry.eventID = EventTriggerType::PointerDown;
        entry.target = Ref<Component>(target);
        entry.method = method;
        trigger->triggers.push_back(entry);
    };
    button("Front", "Hide");
    button("Back", "Note");
    // Front is drawn on top but runs first: a later sibling is in front only when made later.
    canvas->transform()->Find("Front")->SetAsLastSibling();
    world.Step();
    HideOnPress::Calls().clear();
    HeadlessInput::TouchDown(0, kCentre);
    world.Step();
    EXPECT_EQ(HideOnPress::Calls(), (std::vector<std::string>{"Front.Hide", "Back.Note"}));
}

}  // namespace
