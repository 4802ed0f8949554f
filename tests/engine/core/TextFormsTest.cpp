/*
 * Compares the text that ToString and Format make of numbers and booleans with fixed strings.
 */
#include <gtest/gtest.h>

#include "engine/core/Text.h"

using namespace Engine;

namespace {

TEST(TextFormsTest, FloatsPrintInShortestRoundTripForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Small values switch to an exponent between 0.0001 and 0.00001, large ones somewhere between
    // 1e7 and 1e15.
    const Case cases[] = {{0.0f, "0"},        {1.0f, "1"},          {0.1f, "0.1"},         {-2.5f, "-2.5"},
                          {0.00001f, "1E-05"}, {0.0001f, "0.0001"},   {1234.5f, "1234.5"},   {1e7f, "10000000"},
                          {1e15f, "1E+15"},    {0.6f, "0.6"},         {-0.000123f, "-0.000123"}};
    for (const Case& c : cases) EXPECT_EQ(ToString(c.value), c.text) << c.value;
    // This double is the exact neighbour that 0.6f stands for; as a double it needs all these
    // digits.
    EXPECT_EQ(ToString(0.6000000238418579), "0.6000000238418579");
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(Format("{0} ON {1}", "Pan", false), "Pan ON False");
    // The tie 1.25 rounds away from zero to 1.3, and doubled braces print as single ones.
    EXPECT_EQ(Format("{0:F2}|{1:0.0}|{{x}}", 2.345, 1.25f), "2.35|1.3|{x}");
}

}  // namespace
