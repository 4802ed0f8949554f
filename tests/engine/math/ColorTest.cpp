/*
 * Checks colour conversions, arithmetic and text forms against fixed numbers. Float colours may
 * leave the range 0 to 1 in arithmetic, while conversion to bytes limits them. Most float results
 * are compared with a tolerance, but the colours' own equality is exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Rect.h"
#include "tests/engine/math/MathTestUtil.h"

using namespace Engine;
using MathTest::Near;

namespace {

// Hue is a fraction of a full turn, so green is 1/3 and blue 2/3.
struct HsvCase {
    Color rgb;
    float h, s, v;
};

TEST(ColorTest, HsvConversionsMatchAndRoundTrip) {
    // For (0.2, 0.4, 0.6) the largest channel is 0.6 and the spread 0.4: saturation 0.4 / 0.6 =
    // 2/3, hue (4 + (0.2 - 0.4) / 0.4) / 6 = 7/12. Greys have no spread and report hue 0; black
    // also avoids dividing by its value of 0.
    const std::vector<HsvCase> cases = {
        {{1, 0, 0}, 0, 1, 1},
        {{0, 1, 0}, 1.0f / 3, 1, 1},
        {{0, 0, 1}, 2.0f / 3, 1, 1},
        {{0, 1, 1}, 0.5f, 1, 1},
        {{1, 0, 1}, 5.0f / 6, 1, 1},
        {{1, 1, 1}, 0, 0, 1},
        {{0, 0, 0}, 0, 0, 0},
        {{0.2f, 0.4f, 0.6f}, 7.0f / 12, 2.0f / 3, 0.6f},
        {{0.5f, 0.25f, 0.25f}, 0, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rgb.ToString());
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), c.rgb, 1e-5f));
    }
    EXPECT_TRUE(Near(Color::HSVToRGB(1, 1, 1), Color::red));  // the hue wraps
    // The last argument allows values above 1; without it 2 is limited to 1.
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 2, true), {2, 2, 2, 1}));
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 2, false), Color::white));
}

struct ByteCase {
    float channel;
    std::uint8_t expected;
};

TEST(ColorTest, Color32ConversionClampsAndRoundsHalfToEven) {
    // 0.2 * 255 is 51, and 0.999 * 255 = 254.7 rounds up to 255. NaN needs a case of its own, as
    // converting it to an integer is undefined in C++.
    const std::vector<ByteCase> cases = {
        {0, 0}, {1, 255}, {0.5f, 128}, {1.2f, 255}, {-0.1f, 0}, {0.2f, 51}, {0.999f, 255}, {NAN, 0},
    };
    for (const auto& c : cases) {
        Color32 c32 = Color(c.channel, 0, 0, 1);
        EXPECT_EQ(c32.r, c.expected) << c.channel;
    }
    // 0.5 * 255 = 127.5 goes to the even 128; 0.5 / 255 * 255 = 0.5 goes to 0.
    Color32 back = Color(0.5f, 0.5f / 255.0f, 0, 0);
    EXPECT_EQ(back, Color32(128, 0, 0, 0));

    Color widened = Color32(255, 0, 128, 51);
    EXPECT_TRUE(Near(widened, {1, 0, 128.0f / 255, 0.2f}, 1e-6f));
    // Blending bytes drops the fraction: 127.5 becomes 127 here, whereas the conversion from Color
    // above gives 128.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), Color32(127, 50, 5, 127));
    // 200 * 2 = 400 stops at 255; cut down to a byte it would wrap to 144.
    EXPECT_EQ(Color32::LerpUnclamped({0, 0, 0, 0}, {200, 200, 200, 200}, 2), Color32(255, 255, 255, 255));
}

TEST(ColorTest, ArithmeticAndDerivedValues) {
    Color a{0.2f, 0.4f, 0.6f, 1}, b{1, 0.5f, 0, 0.5f};
    EXPECT_TRUE(Near(a * b, {0.2f, 0.2f, 0, 0.5f}));
    // Sums are not limited, and alpha is added like the other channels.
    EXPECT_TRUE(Near(a + b, {1.2f, 0.9f, 0.6f, 1.5f}));
    EXPECT_TRUE(Near(a * 2, {0.4f, 0.8f, 1.2f, 2}));
    EXPECT_TRUE(Near(a / 2, {0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_TRUE(Near(Color::Lerp(Color::black, Color::white, 2), Color::white));
    EXPECT_TRUE(Near(Color::LerpUnclamped(Color::black, Color::white, 0.25f), {0.25f, 0.25f, 0.25f, 1}));
    EXPECT_NEAR(Color::white.grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::red.grayscale(), 0.299f, 1e-6f);
    // Alpha is left out, otherwise the result would be 1.
    EXPECT_EQ(a.maxColorComponent(), 0.6f);
    Color g{0.5f, 0.5f, 0.5f, 0.3f};
    // The sRGB curve: ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.2140. Alpha is not on the curve and stays
    // as it is.
    EXPECT_NEAR(g.linear().r, 0.214041f, 1e-5f);
    EXPECT_EQ(g.linear().a, 0.3f);
    EXPECT_TRUE(Near(g.linear().gamma(), g, 1e-5f));
    EXPECT_TRUE(Color(1, 2, 3) == Color(1, 2, 3, 1));
    EXPECT_FALSE(Color(0.1f, 0, 0) == Color(0.1f + 1e-7f, 0, 0));  // colours compare exactly
    EXPECT_EQ(a[2], 0.6f);
    // Valid indexes are 0 to 3, for r, g, b and a.
    EXPECT_THROW(a[4], ArgumentOutOfRangeException);
    Vector4 asVector = a;
    EXPECT_EQ(asVector.z, 0.6f);
}

TEST(ColorTest, TextForms) {
    EXPECT_EQ(Color::red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    // A small negative value that rounds to zero prints without a minus sign.
    EXPECT_EQ(Color(0.125f, 0.5f, -0.0001f, 0).ToString(), "RGBA(0.125, 0.500, 0.000, 0.000)");
    EXPECT_EQ(Color32(255, 0, 128, 255).ToString(), "RGBA(255, 0, 128, 255)");
    // Each type has its own number of decimals: three for Color, two for Rect, five for
    // Quaternion.
    EXPECT_EQ(Rect(0, 0, 1, 1).ToString(), "(x:0.00, y:0.00, width:1.00, height:1.00)");
    EXPECT_EQ(Rect(-1.5f, 2, 0.333f, 10).ToString(), "(x:-1.50, y:2.00, width:0.33, height:10.00)");
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}

}  // namespace
