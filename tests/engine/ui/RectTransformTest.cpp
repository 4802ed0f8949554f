// Rectangles and world positions worked out by hand on the fixture's canvas at both scaler matches.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace Engine;

namespace {

class RectTransformTest : public UiTest::UiFixture {};

// An assertion failing in here reports this helper's own line, so the label is what tells the
// calls apart. The tolerance is a thousandth of a unit on each axis, enough to absorb float
// rounding in the scaling.
void ExpectNear(const Vector2& actual, const Vector2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One row of the table: the five values set on a rectangle, then the results expected at each
// scaler match. Each result array is indexed by the match value, so the width entry must come
// first.
struct Placement {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Per match value (0 = width, 1 = height).
    Rect rect[2];
    // Measured from the canvas's centre in canvas units. The bottom-left case at match width sits
    // at -480 + 5 = -475 across and -270 + 5 = -265 up.
    Vector2 localPosition[2];
    // World corners are in screen pixels, so canvas units are multiplied by the scale factor. The
    // centre point case at factor 2 has its centre at (960 + 20, 540 + 40) = (980, 580), and half
    // its size is (100, 50) pixels, which puts this corner at (880, 530).
    Vector2 worldMin[2];
    Vector2 worldMax[2];
};

// On an axis where the anchors differ, the size is the anchors' span plus sizeDelta, so the
// stretched case is 960 - 20 = 940 wide. Where they coincide, sizeDelta is the size itself. The
// rows cover both kinds, and the top bar mixes them, stretched across and fixed in height.
TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRectangleAtBothScalerMatches) {
    const Placement cases[] = {
        {"centre point",
         {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
         {Rect(-50, -25, 100, 50), Rect(-50, -25, 100, 50)},
         {{10, 20}, {10, 20}},
         {{880, 530}, {900, 532.5f}},
         {{1080, 630}, {1050, 607.5f}}},
        {"stretched with insets",
         {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
         {Rect(-470, -250, 940, 500), Rect(-630, -340, 1260, 680)},
         {{0, 0}, {0, 0}},
         {{20, 40}, {15, 30}},
         {{1900, 1040}, {1905, 1050}}},
        {"bottom-left corner",
         {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10},
         {Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)},
         {{-475, -265}, {-635, -355}},
         {{10, 10}, {7.5f, 7.5f}},
         {{30, 30}, {22.5f, 22.5f}}},
        {"top bar stretched across",
         {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30},
         {Rect(-480, -30, 960, 30), Rect(-640, -30, 1280, 30)},
         {{0, 260}, {0, 350}},
         {{0, 1000}, {0, 1020}},
         {{1920, 1060}, {1920, 1065}}},
    };
    for (int match = 0; match <= 1; ++match) {
        Canvas* canvas = MakeCanvas("Canvas", static_cast<float>(match));
        auto* canvasRect = RectTransform::Of(canvas->gameObject());
        ExpectNear(canvasRect->sizeDelta(), match == 0 ? Vector2(960, 540) : Vector2(1280, 720), "canvas size");
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), match == 0 ? 2.0f : 1.5f);
        EXPECT_FLOAT_EQ(canvas->pixelRect().height / canvas->scaleFactor(), match == 0 ? 540.0f : 720.0f);
        for (const Placement& c : cases) {
            // Every row runs through the same assertions, so the trace adds the case and the match
            // to a failure message.
            SCOPED_TRACE(std::string(c.name) + (match == 0 ? " / match width" : " / match height"));
            RectTransform* rt = MakeRect(c.name, canvas);
            rt->SetAnchorMin(c.anchorMin);
            rt->SetAnchorMax(c.anchorMax);
            rt->SetPivot(c.pivot);
            rt->SetAnchoredPosition(c.anchoredPosition);
            rt->SetSizeDelta(c.sizeDelta);
            Rect r = rt->rect();
            ExpectNear(r.position(), c.rect[match].position(), "rect position");
            ExpectNear(r.size(), c.rect[match].size(), "rect size");
            Vector3 local = rt->transform()->localPosition();
            ExpectNear(Vector2(local.x, local.y), c.localPosition[match], "local position");
            std::array<Vector3, 4> corners;
            rt->GetWorldCorners(corners);
            ExpectNear(Vector2(corners[0].x, corners[0].y), c.worldMin[match], "bottom-left corner");
            ExpectNear(Vector2(corners[2].x, corners[2].y), c.worldMax[match], "top-right corner");
            // Corners run from bottom-left to top-left to top-right, so index 1 pairs the smallest
            // x with the largest y.
            ExpectNear(Vector2(corners[1].x, corners[1].y), Vector2(c.worldMin[match].x, c.worldMax[match].y), "top-left");
        }
        // Takes this pass's canvas and the rectangles under it away at once, before the next pass
        // builds its own with the same names.
        Object::DestroyImmediate(canvas->gameObject());
    }
}

// Rectangles are read straight after a setter without a layout pass, but a new screen size reaches
// the canvas only through a step.
TEST_F(RectTransformTest, NestedRectanglesFollowTheirParentAndAScreenResizeAtTheNextFrame) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeRect("Panel", canvas, {10, 20}, {100, 50});
    RectTransform* fill = MakeRect("Fill", panel);
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({0, 0});
    fill->SetPivot({0, 0});
    // With the anchors at the parent's corners and a sizeDelta of zero, the child is exactly as
    // large as the panel.
    ExpectNear(fill->rect().size(), {100, 50}, "fill size");
    ExpectNear(fill->worldRect().min(), {880, 530}, "fill corner");

    // Moving the parent moves the child at once.
    panel->SetAnchoredPosition({0, 0});
    // The panel's centre is now the screen's, (960, 540), and half its size is (100, 50) pixels.
    ExpectNear(fill->worldRect().min(), {860, 490}, "after move");

    // A stretched child of the canvas follows a new screen size once the layout runs.
    RectTransform* full = MakeRect("Full", canvas);
    full->SetAnchorMin({0, 0});
    full->SetAnchorMax({1, 1});
    full->SetSizeDelta({0, 0});
    Screen::SetSize(960, 540);
    // Matching the width, the factor drops to 960 / 960 = 1. The canvas stays 960 x 540 units,
    // since the screen kept its proportions, while its pixels halve.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectNear(RectTransform::Of(canvas->gameObject())->sizeDelta(), {960, 540}, "canvas after resize");
    ExpectNear(full->worldRect().max(), {960, 540}, "full after resize");
    ExpectNear(full->rect().size(), {960, 540}, "full size");
}

TEST_F(RectTransformTest, OffsetsInsetsAndSizesKeepTheOtherValues) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect("R", canvas);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({-20, -40});
    // The offsets are the distances of the corners from their anchors. With the pivot in the
    // middle, a sizeDelta of (-20, -40) is shared evenly, 10 and 20 units on each side.
    ExpectNear(rt->offsetMin(), {10, 20}, "offsetMin");
    ExpectNear(rt->offsetMax(), {-10, -20}, "offsetMax");

    // Only the left edge moves. Keeping the right one in place means that both the size and the
    // anchored position have to change underneath.
    rt->SetOffsetMin({30, 20});
    ExpectNear(rt->offsetMin(), {30, 20}, "offsetMin after set");
    ExpectNear(rt->offsetMax(), {-10, -20}, "offsetMax kept");
    ExpectNear(rt->worldRect().min(), {60, 40}, "world corner after offset");

    // The anchors still span the canvas's 960 units, so a width of 300 needs a sizeDelta of 300 -
    // 960 = -660.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(rt->rect().width, 300);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -660);

    RectTransform* side = MakeRect("Side", canvas);
    side->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 100);
    // Each call settles one axis and must leave the other as it was, so the two can be combined.
    // From the top, 5 units of inset and 40 of height are 10 and 80 pixels, giving 1080 - 90 up to
    // 1080 - 10.
    side->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 40);
    Rect w = side->worldRect();
    ExpectNear(w.min(), {20, 1080 - 90}, "inset min");
    ExpectNear(w.max(), {220, 1080 - 10}, "inset max");

    // A new pivot turns the rectangle about the anchors' point; anchoredPosition stays.
    RectTransform* p = MakeRect("Pivot", canvas, {0, 0}, {100, 100});
    p->SetPivot({0, 0});
    ExpectNear(p->rect().position(), {0, 0}, "rect from pivot");
    ExpectNear(p->worldRect().min(), {960, 540}, "pivot at centre");
    // The depth goes to the transform's local position, while x and y remain the anchored
    // position.
    p->SetAnchoredPosition3D({5, 6, -20});
    EXPECT_FLOAT_EQ(p->transform()->localPosition().z, -20);
    ExpectNear(p->anchoredPosition(), {5, 6}, "3D set keeps x y");
}

TEST_F(RectTransformTest, ConstantPixelSizeAndDegenerateScalersFallBackSafely) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    // A reference of zero has no ratio to the screen, so the factor must come out as 1 instead of
    // infinity.
    scaler->referenceResolution = Vector2(0, 0);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    // In this mode the factor is the scaler's own number, whatever the screen size.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 4;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 4.0f);
    scaler->matchWidthOrHeight = 0.5f;
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The width ratio is 1920 / 960 = 2 and the height ratio 1080 / 720 = 1.5. An arithmetic mean
    // would give 1.75, which the tolerance below tells apart from about 1.732.
    scaler->referenceResolution = Vector2(960, 720);
    // Blended in log space: the geometric mean of 2 and 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(3.0f), 1e-5f);
    // A scaler that is switched off counts for nothing, and the canvas goes back to one pixel per
    // unit.
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

}  // namespace
