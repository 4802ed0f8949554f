// Which graphics a screen point hits, front to back, and what lets hits through.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace Engine;

namespace {

// Builds a small stack of overlapping graphics and checks the order in which a screen point hits
// them, then changes siblings, canvases, groups and transforms and asks again. The last test
// checks the opposite order, back to front, in the draw list, and how group alpha and
// interactability reach a child. Each test calls Build first, since the pointers are null until
// then, and later steps in a test build on the state left by earlier ones.
class RaycastTest : public UiTest::RaycastFixture {
protected:
    // A full-screen backdrop, then two overlapping cards in the middle, on a canvas scaled by 2.
    void Build() {
        main = MakeCanvas("Main", 0.0f, 0);
        Image* back = MakeGraphic("Back", main);
        // Anchors on opposite corners with no size delta stretch the backdrop over the whole
        // canvas.
        back->rectTransform()->SetAnchorMin({0, 0});
        back->rectTransform()->SetAnchorMax({1, 1});
        back->rectTransform()->SetSizeDelta({0, 0});
        cardA = MakeGraphic("CardA", main, {0, 0}, {100, 100});
        // A child of CardA, so it follows the card when that is reordered, deactivated or put
        // under a group. It spans x 940..980 on screen, which includes the centre.
        badge = MakeGraphic("Badge", cardA, {0, 0}, {20, 20});
        cardB = MakeGraphic("CardB", main, {40, 0}, {100, 100});
    }
    Canvas* main = nullptr;
    Image* cardA = nullptr;
    Image* badge = nullptr;
    Image* cardB = nullptr;
    const Vector2 centre{960, 540};
    // Inside CardA only (CardB starts at x = 960 + 2 * (40 - 50) = 940).
    const Vector2 leftOfCentre{900, 540};
};

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreHitFirstAndHigherCanvasesAboveAll) {
    Build();
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"CardB", "Badge", "CardA", "Back"}));
    EXPECT_EQ(HitsAt(leftOfCentre), (std::vector<std::string>{"CardA", "Back"}));
    EXPECT_EQ(HitsAt({5, 5}), (std::vector<std::string>{"Back"}));
    // Left of the screen's edge, where even the backdrop does not reach.
    EXPECT_TRUE(HitsAt({-5, 5}).empty());

    cardB->transform()->SetSiblingIndex(1);  // just above the backdrop
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"Badge", "CardA", "CardB", "Back"}));

    Canvas* popup = MakeCanvas("Popup", 0.0f, 5);
    // 10 units become 20 pixels, x 950..970, just enough to cover the centre.
    MakeGraphic("Dialog", popup, {0, 0}, {10, 10});
    EXPECT_EQ(HitsAt(centre).front(), "Dialog");
    // Below Main's order of 0, so the dialog falls behind even the backdrop.
    popup->sortingOrder = -1;
    EXPECT_EQ(HitsAt(centre).back(), "Dialog");

    // A nested canvas with its own sorting rises above its parent canvas; without it, it stays in line.
    popup->sortingOrder = 5;
    // Badge is a child of CardA and rises with it, while CardB stays behind in Main.
    Canvas* nested = cardA->gameObject()->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"Badge", "CardA", "Dialog", "CardB", "Back"}));
    // The order of 10 no longer counts: CardA and Badge return to their place in Main, and Dialog
    // at 5 is in front again.
    nested->overrideSorting = false;
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"Dialog", "Badge", "CardA", "CardB", "Back"}));
}

TEST_F(RaycastTest, TargetsOffInactiveDisabledAndNonBlockingGroupsLetHitsThrough) {
    Build();
    const std::vector<std::string> all{"CardB", "Badge", "CardA", "Back"};

    cardB->raycastTarget = false;
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"Badge", "CardA", "Back"}));
    cardB->raycastTarget = true;

    // Deactivating the object takes its child Badge out too, whereas disabling only the image, as
    // below, leaves Badge to be hit.
    cardA->gameObject()->SetActive(false);
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"CardB", "Back"}));
    cardA->gameObject()->SetActive(true);

    cardA->SetEnabled(false);
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"CardB", "Badge", "Back"}));
    cardA->SetEnabled(true);

    auto* group = cardA->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"CardB", "Back"}));
    auto* inner = badge->gameObject()->AddComponent<CanvasGroup>();
    // Badge stops listening to CardA's group and blocks hits by its own, while CardA itself still
    // lets them through.
    inner->ignoreParentGroups = true;
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"CardB", "Badge", "Back"}));
    // A disabled group has no say, although its blocksRaycasts is still false.
    group->SetEnabled(false);
    EXPECT_EQ(HitsAt(centre), all);
    // Alpha and interactable do not change hits.
    group->SetEnabled(true);
    group->blocksRaycasts = true;
    group->alpha = 0;
    group->interactable = false;
    EXPECT_EQ(HitsAt(centre), all);

    main->SetEnabled(false);
    EXPECT_TRUE(HitsAt(centre).empty());
    main->SetEnabled(true);
    // Destroyed at once, not at the end of the frame, as the next line asks without a step
    // between.
    Object::DestroyImmediate(cardB->gameObject());
    EXPECT_EQ(HitsAt(centre), (std::vector<std::string>{"Badge", "CardA", "Back"}));
}

TEST_F(RaycastTest, HitsFollowScaleAndRotationAndThePointerApiOrdersByDepth) {
    Build();
    // CardA covers x 860..1060 on screen; scaled by 2 about its pivot it reaches 760.
    const Vector2 far{780, 540};
    EXPECT_EQ(HitsAt(far), (std::vector<std::string>{"Back"}));
    cardA->transform()->SetLocalScale({2, 2, 1});
    EXPECT_EQ(HitsAt(far), (std::vector<std::string>{"CardA", "Back"}));
    cardA->transform()->SetLocalScale({1, 1, 1});
    // Turned 45 degrees, a corner of the square reaches 100 * sqrt(2) pixels right of its centre.
    cardB->transform()->SetLocalEulerAngles({0, 0, 45});
    // 130 pixels right of CardB's centre is past its unturned edge at 100 but inside the turned
    // corner at about 141.
    EXPECT_EQ(HitsAt({1040 + 130, 540}).front(), "CardB");
    // The unturned square would cover this point; the turned one ends where the two offsets add up
    // to about 141, and here they make 180.
    EXPECT_EQ(HitsAt({1040 + 90, 540 + 90}).front(), "Back");

    PointerEventData pointer;
    pointer.position = centre;
    // Starts with a stale entry, so the count of 4 also shows that RaycastAll replaces what the
    // list held. The turned CardB still covers the centre, 80 pixels from its own.
    std::vector<RaycastResult> results{RaycastResult{}};
    EventSystem::current()->RaycastAll(pointer, results);
    ASSERT_EQ(results.size(), 4u);
    for (size_t i = 1; i < results.size(); ++i) EXPECT_GT(results[i - 1].depth, results[i].depth);
}

TEST_F(RaycastTest, DrawListAndColoursFollowCanvasOrderAndGroupAlpha) {
    Build();
    Canvas* popup = MakeCanvas("Popup", 0.0f, 5);
    Image* dialog = MakeGraphic("Dialog", popup);
    dialog->color = Color(1, 0, 0, 0.5f);
    // Lowered after creation: the draw list must follow the current order, which puts Dialog
    // first, behind everything in Main.
    popup->sortingOrder = -3;
    std::vector<std::string> names;
    for (Graphic* g : Canvas::DrawList()) names.push_back(g->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Dialog", "Back", "CardA", "Badge", "CardB"}));

    auto* outer = cardA->gameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    auto* inner = badge->gameObject()->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    // Group alphas multiply down the tree: 0.5 * 0.5 for Badge, only the outer 0.5 for CardA.
    EXPECT_FLOAT_EQ(badge->drawColor().a, 0.25f);
    EXPECT_FLOAT_EQ(cardA->drawColor().a, 0.5f);
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(badge->drawColor().a, 0.5f);
    EXPECT_EQ(dialog->drawColor(), Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(CanvasGroup::IsInteractable(badge->gameObject()));
    outer->interactable = false;
    // Badge has to heed its parent groups again for the outer group's interactable to reach it;
    // its own group is still interactable.
    inner->ignoreParentGroups = false;
    EXPECT_FALSE(CanvasGroup::IsInteractable(badge->gameObject()));
}

}  // namespace
