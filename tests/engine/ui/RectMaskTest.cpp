// Masks: what the rectangles below one draw and take hits in, nested masks, padding, and masks
// that are switched off or moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace Engine;

namespace {

class RectMaskTest : public UiTest::UiFixture {
protected:
    // A 200 x 100 window (canvas units; 400 x 200 pixels at the canvas's factor 2) in the middle of
    // the screen, masked, holding a row of 100 x 100 cards at x = -100, 0, 100, 200.
    void Build() {
        canvas = MakeCanvas("Main");
        window = MakeGraphic("Window", canvas, {0, 0}, {200, 100});
        mask = window->gameObject()->AddComponent<RectMask>();
        for (int i = 0; i < 4; ++i)
            cards.push_back(MakeGraphic("Card" + std::to_string(i), window, {-100.0f + 100.0f * i, 0}));
        events = world.Create("EventSystem")->AddComponent<EventSystem>();
    }
    std::vector<std::string> Drawn() const {
        std::vector<std::string> names;
        for (Graphic* g : Canvas::DrawList()) names.push_back(g->gameObject()->name());
        return names;
    }
    std::string TopHit(Vector2 point) {
        auto hits = events->RaycastAll(point);
        return hits.empty() ? "" : hits.front().gameObject->name();
    }

    Canvas* canvas = nullptr;
    Image* window = nullptr;
    RectMask* mask = nullptr;
    std::vector<Image*> cards;
    EventSystem* events = nullptr;
};

TEST_F(RectMaskTest, ChildrenDrawAndTakeHitsOnlyInsideTheMask) {
    Build();
    Rect clip;
    ASSERT_TRUE(RectMask::ClipRectFor(cards[0]->gameObject(), clip));
    EXPECT_EQ(clip, Rect(760, 440, 400, 200));
    // The mask's own rectangle is not clipped by it.
    EXPECT_FALSE(RectMask::ClipRectFor(window->gameObject(), clip));

    // Card 3 (x 1260..1460 in pixels) lies wholly outside; cards 0 and 2 are cut.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Window", "Card0", "Card1", "Card2"}));

    // Card 2 spans 1060..1260, the mask ends at 1160.
    EXPECT_EQ(TopHit({1100, 540}), "Card2");
    EXPECT_EQ(TopHit({1200, 540}), "");
    // Card 0 spans 660..860, the mask starts at 760; the window itself still takes its own hits.
    EXPECT_EQ(TopHit({700, 540}), "");
    EXPECT_EQ(TopHit({800, 540}), "Card0");
    EXPECT_EQ(TopHit({960, 450}), "Card1");
    EXPECT_EQ(TopHit({960, 430}), "");
}

TEST_F(RectMaskTest, NestedMasksClipToTheirOverlapAndPaddingInsetsInTheMasksUnits) {
    Build();
    // An inner mask on card 2 (1060..1260 x 440..640) overlaps the outer one on 1060..1160.
    cards[2]->gameObject()->AddComponent<RectMask>();
    RectTransform* dot = MakeRect("Dot", cards[2], {0, 0}, {10, 10});
    Rect clip;
    ASSERT_TRUE(RectMask::ClipRectFor(dot->gameObject(), clip));
    EXPECT_EQ(clip, Rect(1060, 440, 100, 200));

    // Ten units in from the left and five from the top: 20 and 10 pixels at factor 2.
    mask->padding = Vector4(10, 0, 0, 5);
    ASSERT_TRUE(RectMask::ClipRectFor(cards[0]->gameObject(), clip));
    EXPECT_EQ(clip, Rect(780, 440, 380, 190));
    EXPECT_EQ(TopHit({770, 540}), "Window") << "card 0 is cut off there";

    // Padding that eats the rectangle lets nothing through: every child is culled.
    mask->padding = Vector4(150, 0, 150, 0);
    ASSERT_TRUE(RectMask::ClipRectFor(cards[1]->gameObject(), clip));
    EXPECT_EQ(clip.width, 0.0f);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Window"}));
    EXPECT_EQ(TopHit({960, 540}), "Window");
}

TEST_F(RectMaskTest, AMaskSwitchedOffOrMovedClipsByItsCurrentState) {
    Build();
    mask->SetEnabled(false);
    Rect clip;
    EXPECT_FALSE(RectMask::ClipRectFor(cards[3]->gameObject(), clip));
    EXPECT_EQ(Drawn().size(), 5u);
    EXPECT_EQ(TopHit({1300, 540}), "Card3");

    mask->SetEnabled(true);
    // Moving the window moves its mask with it: the same cards show.
    window->rectTransform()->SetAnchoredPosition({200, 0});
    ASSERT_TRUE(RectMask::ClipRectFor(cards[3]->gameObject(), clip));
    EXPECT_EQ(clip, Rect(1160, 440, 400, 200));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Window", "Card0", "Card1", "Card2"}));
    // Scrolling the cards under the still window reveals card 3.
    for (Image* c : cards) c->rectTransform()->SetAnchoredPosition(c->rectTransform()->anchoredPosition() - Vector2(200, 0));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Window", "Card2", "Card3"}));
    EXPECT_EQ(TopHit({1400, 540}), "Card3");
}

}  // namespace
