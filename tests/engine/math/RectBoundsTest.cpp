/*
 * Pins down the edge rules of the two box types, which differ: a Rect holds its min edges but not
 * its max edges and needs shared interior to overlap, while a Bounds counts its faces as inside
 * and touching boxes as intersecting. A Rect is built from its min corner and a size, a Bounds
 * from its centre and a full size. The tests that change a box apply their steps to one object in
 * turn, so an expected value depends on the steps before it and reordering them changes the
 * numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Rect.h"
#include "tests/engine/math/MathTestUtil.h"

using namespace Engine;
using MathTest::Near;

namespace {

struct ContainsCase {
    Vector2 point;
    bool inside;
};

TEST(RectTest, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
    Rect r{1, 2, 4, 3};  // x 1..5, y 2..5
    const std::vector<ContainsCase> cases = {
        {{1, 2}, true},  {{3, 3}, true},   {{4.999f, 4.999f}, true}, {{5, 3}, false},
        {{3, 5}, false}, {{0.999f, 3}, false}, {{3, 1.999f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.ToString();
    EXPECT_TRUE(r.Contains(Vector3{1, 2, 99}));
    EXPECT_FALSE(Rect(0, 0, -2, 2).Contains(Vector2{-1, 1}));  // a negative width holds nothing
}

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
    Rect r{0, 0, 10, 10};
    r.SetXMin(2);
    EXPECT_EQ(r, Rect(2, 0, 8, 10));
    // The left edge stays at 2, so a right edge of 6 leaves a width of 4.
    r.SetXMax(6);
    EXPECT_EQ(r, Rect(2, 0, 4, 10));
    r.SetYMin(-5);
    EXPECT_EQ(r, Rect(2, -5, 4, 15));
    r.SetYMax(0);
    EXPECT_EQ(r, Rect(2, -5, 4, 5));
    // The max corner is (6, 0) here, from 2 + 4 and -5 + 5, so moving min to the origin gives
    // width 6 and height 0.
    r.SetMin({0, 0});
    EXPECT_EQ(r, Rect(0, 0, 6, 0));
    r.SetMax({3, 3});
    EXPECT_EQ(r, Rect(0, 0, 3, 3));

    Rect c{0, 0, 4, 2};
    EXPECT_TRUE(c.center() == Vector2(2, 1));
    c.SetCenter({10, 10});
    EXPECT_EQ(c, Rect(8, 9, 4, 2));
    EXPECT_TRUE(c.min() == Vector2(8, 9) && c.max() == Vector2(12, 11));
    EXPECT_TRUE(c.size() == Vector2(4, 2) && c.position() == Vector2(8, 9));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(Rect::zero, Rect());
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
    Rect a{0, 0, 2, 2};
    EXPECT_TRUE(a.Overlaps({1, 1, 2, 2}));
    EXPECT_TRUE(a.Overlaps({0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(a.Overlaps({2, 0, 2, 2}));  // touching edges
    EXPECT_FALSE(a.Overlaps({3, 3, 1, 1}));
    EXPECT_TRUE(Rect::PointToNormalized(a, {1, 2}) == Vector2(0.5f, 1));
    // The coordinate is clamped to 0..1 first: 3 counts as 1 and gives 2, while 0.25 gives 2 *
    // 0.25 = 0.5.
    EXPECT_TRUE(Rect::NormalizedToPoint(a, {0.25f, 3}) == Vector2(0.5f, 2));
}

TEST(BoundsTest, ContainsIntersectsAndClosestPoint) {
    Bounds b{{0, 0, 0}, {2, 4, 6}};
    EXPECT_TRUE(Near(b.extents, {1, 2, 3}));
    EXPECT_TRUE(Near(b.min(), {-1, -2, -3}));
    EXPECT_TRUE(Near(b.max(), {1, 2, 3}));
    EXPECT_TRUE(b.Contains({1, 2, 3}));  // faces count as inside
    EXPECT_TRUE(b.Contains({0, 0, 0}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds{{2, 0, 0}, {2, 2, 2}}));  // touching
    EXPECT_FALSE(b.Intersects(Bounds{{3, 0, 0}, {1, 1, 1}}));
    // Each axis is clamped on its own: 5 drops to 1, 0 stays and -10 rises to -3.
    EXPECT_TRUE(Near(b.ClosestPoint({5, 0, -10}), {1, 0, -3}));
    EXPECT_TRUE(Near(b.ClosestPoint({0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f}));
    // The nearest point is (1, 2, 0), so the gaps are 3 and 4.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 6, 0}), 9.0f + 16.0f);
    EXPECT_EQ(b.SqrDistance({0, 1, 0}), 0.0f);
}

TEST(BoundsTest, EncapsulateExpandAndSetMinMax) {
    Bounds b{{0, 0, 0}, {0, 0, 0}};
    b.Encapsulate(Vector3{2, -1, 0});
    b.Encapsulate(Vector3{-2, 3, 1});
    EXPECT_TRUE(Near(b.min(), {-2, -1, 0}));
    EXPECT_TRUE(Near(b.max(), {2, 3, 1}));
    // This box spans 9..11 in x and -1..1 in y and z, so only max x and min z move.
    b.Encapsulate(Bounds{{10, 0, 0}, {2, 2, 2}});
    EXPECT_TRUE(Near(b.max(), {11, 3, 1}));
    EXPECT_TRUE(Near(b.min(), {-2, -1, -1}));

    Bounds e;
    e.SetMinMax({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(Near(e.center, {1, 1, 1}));
    // The amount is added to the full size, not to each side: 2 + 2 = 4 around the centre (1, 1,
    // 1).
    e.Expand(2);
    EXPECT_TRUE(Near(e.size(), {4, 4, 4}));
    e.Expand({0, 2, 0});
    EXPECT_TRUE(Near(e.size(), {4, 6, 4}));
    // The box spans -1..3 in x and z and -2..4 in y here; moving min must leave that max corner
    // alone.
    e.SetMin({-5, -5, -5});
    EXPECT_TRUE(Near(e.max(), {3, 4, 3}));
    EXPECT_EQ(Bounds({0, 0, 0}, {1, 1, 1}).ToString(), "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)");
}

}  // namespace
