// Rich text runs, the typewriter limit and text-driven sizes.
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace Engine;

namespace {

class TextTest : public UiTest::UiFixture {};

using Kind = TextRun::Kind;

// A run is a stretch with one look, so a new one starts wherever a tag changes the style. Sprites
// and line breaks take runs of their own, and the tags themselves leave no text behind.
TEST_F(TextTest, MarkupBecomesRunsOfColourStyleSpritesAndBreaks) {
    const Color base(0.2f, 0.4f, 0.6f, 1.0f);
    auto runs = RichText::Parse("<color=#FF000080>Hi</color> there<br>next\n<sprite=10><b>Bold <i>both</i></b><size=20>small</size>",
                                base, 30.0f);
    // Fatal on purpose, because the checks below index the runs directly.
    ASSERT_EQ(runs.size(), 9u);
    EXPECT_EQ(runs[0].text, "Hi");
    // The last two hex digits are the alpha, and 80 in hex is 128 of 255.
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(runs[1].text, " there");
    EXPECT_EQ(runs[1].color, base);
    // The br tag and the newline character give the same kind of run.
    EXPECT_EQ(runs[2].kind, Kind::LineBreak);
    EXPECT_EQ(runs[3].text, "next");
    EXPECT_EQ(runs[4].kind, Kind::LineBreak);
    EXPECT_EQ(runs[5].kind, Kind::Sprite);
    EXPECT_EQ(runs[5].spriteIndex, 10);
    EXPECT_EQ(runs[6].text, "Bold ");
    EXPECT_TRUE(runs[6].bold);
    // The bold words are split in two because italic begins between them; the inner tag adds to
    // the outer style instead of replacing it.
    EXPECT_FALSE(runs[6].italic);
    EXPECT_EQ(runs[7].text, "both");
    EXPECT_TRUE(runs[7].bold && runs[7].italic);
    EXPECT_EQ(runs[8].text, "small");
    // The size tag overrides the base size of 30 for its own text, and the bold closed before it
    // does not carry over.
    EXPECT_FLOAT_EQ(runs[8].size, 20.0f);
    EXPECT_FALSE(runs[8].bold);

    // Named and quoted colours, nesting back to the outer colour.
    auto named = RichText::Parse("<color=red>a<color=\"yellow\">b</color>c</color>d", base, 30.0f);
    ASSERT_EQ(named.size(), 4u);
    EXPECT_EQ(named[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(named[1].color, Color(1, 1, 0, 1));
    EXPECT_EQ(named[2].color, Color(1, 0, 0, 1));
    EXPECT_EQ(named[3].color, base);
}

TEST_F(TextTest, UnknownOrMalformedTagsAndPlainTextModeShowTheCharacters) {
    // A tag that cannot be read stays in the text character for character. Numbers that are not
    // finite, negative, fractional or too large for a sprite index count as unreadable: 2147483648
    // is one more than a signed 32-bit integer holds. In the last row the loose bracket stays, and
    // the bold tag after it is still recognised.
    const struct {
        const char* text;
        bool rich;
        const char* plain;
    } cases[] = {
        {"<wave>x</wave>", true, "<wave>x</wave>"},
        {"a < b > c", true, "a < b > c"},
        {"<color=#12>x", true, "<color=#12>x"},
        {"<sprite=x>", true, "<sprite=x>"},
        {"<sprite=1e10>", true, "<sprite=1e10>"},
        {"<sprite=nan>", true, "<sprite=nan>"},
        {"<sprite=inf>", true, "<sprite=inf>"},
        {"<sprite=-1>", true, "<sprite=-1>"},
        {"<sprite=2.5>", true, "<sprite=2.5>"},
        {"<sprite=2147483648>", true, "<sprite=2147483648>"},
        {"<size=nan>x", true, "<size=nan>x"},
        {"<size=1e39>x", true, "<size=1e39>x"},
        {"<size=1e38%>x", true, "<size=1e38%>x"},
        {"<b>x</b>", false, "<b>x</b>"},
        {"1 <2 <b>3</b>", true, "1 <2 3"},
    };
    for (const auto& c : cases) {
        // The last argument switches markup off, which is how the plain bold row keeps its tags.
        auto runs = RichText::Parse(c.text, Color::white, 20.0f, false, false, c.rich);
        EXPECT_EQ(RichText::PlainText(runs), c.plain) << c.text;
    }
}

// Counting and cutting must agree on what one character is even in damaged text, or a typewriter
// limit would show too much or too little.
TEST_F(TextTest, BrokenUtf8CountsAsItIsCut) {
    // Stray continuation bytes, and a lead byte cut short by the end of the text.
    auto runs = RichText::Parse("a\x83\x83" "b\xC3", Color::white, 20.0f);
    ASSERT_EQ(RichText::CharacterCount(runs), 5);
    for (int n = 0; n <= 5; ++n) EXPECT_EQ(RichText::CharacterCount(RichText::Truncate(runs, n)), n) << n;
    // The cut falls between the two stray bytes, and the one that is kept comes back unchanged,
    // not replaced.
    EXPECT_EQ(RichText::PlainText(RichText::Truncate(runs, 2)), "a\x83");
}

// These are the two ends of the accepted range; the malformed cases hold -1 and the number just
// above the largest.
TEST_F(TextTest, TheLargestSpriteIndexStillReads) {
    auto runs = RichText::Parse("<sprite=2147483647><sprite=0>", Color::white, 20.0f);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].spriteIndex, 2147483647);
    EXPECT_EQ(runs[1].spriteIndex, 0);
}

TEST_F(TextTest, MaxVisibleCharactersRevealsCodePointsSpritesAndBreaksInOrder) {
    Canvas* canvas = MakeCanvas("Canvas");
    Text* text = MakeGraphic<Text>("Label", canvas);
    text->SetText("<color=red>a\xC3\xA9</color><sprite=3>c\nd");
    // The letter written as two bytes counts once. With a, the sprite, c, the line break and d
    // that makes six.
    EXPECT_EQ(text->characterCount(), 6);
    // In the visible text a sprite appears as the object replacement character, the bytes EF BF
    // BC. A limit past the end shows everything and a negative one shows nothing.
    const struct {
        int limit;
        const char* shown;
    } cases[] = {
        {0, ""}, {1, "a"}, {2, "a\xC3\xA9"}, {3, "a\xC3\xA9\xEF\xBF\xBC"}, {5, "a\xC3\xA9\xEF\xBF\xBC" "c\n"},
        {6, "a\xC3\xA9\xEF\xBF\xBC" "c\nd"}, {99999, "a\xC3\xA9\xEF\xBF\xBC" "c\nd"}, {-4, ""},
    };
    for (const auto& c : cases) {
        text->maxVisibleCharacters = c.limit;
        EXPECT_EQ(text->visibleText(), c.shown) << c.limit;
    }
    text->maxVisibleCharacters = 2;
    // The limit ends exactly with the coloured text, so no empty runs may be left for the sprite
    // and what follows it.
    auto shown = text->visibleRuns();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].color, Color(1, 0, 0, 1));
}

TEST_F(TextTest, PreferredSizeGrowsWithTheTextAndWrapsAtTheRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    Text* text = MakeGraphic<Text>("Label", canvas, {}, {0, 0});
    text->fontSize = 20;
    EXPECT_FLOAT_EQ(text->preferredWidth(), 0);
    text->SetText("Hello");
    // DejaVu Sans advances H e l l o = 1540 + 1260 + 569 + 569 + 1253 units of 2048 per em.
    const float hello = 5191.0f * 20.0f / 2048.0f;
    // The line height is 2384 units of 2048 per em, about 23.28 at size 20.
    const float line = 20.0f * 2384.0f / 2048.0f;
    EXPECT_NEAR(text->preferredWidth(), hello, 1e-3f);
    EXPECT_NEAR(text->preferredHeight(), line, 1e-3f);
    text->SetText("Hello<b>Hello</b>");
    // The bold face is wider than the regular one, so the two words together exceed twice the
    // regular width.
    EXPECT_GT(text->preferredWidth(), 2 * hello);
    text->SetText("Hello<sprite=1>");
    // A sprite is as wide as the font size, here 20.
    EXPECT_NEAR(text->preferredWidth(), hello + 20.0f, 1e-3f);
    text->SetText("Hello\nHi");
    // The widest line decides the width, while the height adds up the lines.
    EXPECT_NEAR(text->preferredWidth(), hello, 1e-3f);
    EXPECT_NEAR(text->preferredHeight(), 2 * line, 1e-3f);
    text->SetText("<size=40>Hello</size>");
    // Twice the font size makes one line as tall as two at size 20.
    EXPECT_NEAR(text->preferredHeight(), 2 * line, 1e-3f);

    // Wrapping at the rectangle's width: the space at the break is dropped.
    text->SetText("Hello Hello Hello");
    // Two words and the space between them are wider than two words alone, so each word gets its
    // own line. At three words' width below, two fit with their space and the third wraps.
    text->rectTransform()->SetSizeDelta({2 * hello, 0});
    EXPECT_EQ(text->lineCount(), 3);
    EXPECT_NEAR(text->preferredHeight(), 3 * line, 1e-3f);
    EXPECT_EQ(RichText::PlainText(text->lines()[1].runs), "Hello");
    text->rectTransform()->SetSizeDelta({3 * hello, 0});
    EXPECT_EQ(text->lineCount(), 2);
    text->enableWordWrapping = false;
    EXPECT_EQ(text->lineCount(), 1);
}

// The fitter writes sizeDelta during layout only, so a text change leaves the box stale until a
// step or a forced update.
TEST_F(TextTest, ContentSizeFitterFitsTheBoxToItsTextAtTheLayoutPass) {
    Canvas* canvas = MakeCanvas("Canvas");
    Text* text = MakeGraphic<Text>("Label", canvas, {}, {10, 10});
    text->fontSize = 20;
    text->SetText("Hi");
    auto* fitter = text->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    RectTransform* rt = text->rectTransform();
    EXPECT_NEAR(rt->sizeDelta().x, text->preferredWidth(), 1e-4f);
    float small = rt->sizeDelta().x;

    text->SetText("Hi there, a longer line");
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, small);  // not before the layout pass
    world.Step(0.25f);
    EXPECT_GT(rt->sizeDelta().x, small);
    EXPECT_NEAR(rt->sizeDelta().x, text->preferredWidth(), 1e-4f);
    EXPECT_NEAR(rt->sizeDelta().y, text->preferredHeight(), 1e-4f);

    text->SetText("Two\nlines");
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rt->sizeDelta().y, 2 * 20.0f * 2384.0f / 2048.0f, 1e-3f);

    // Unconstrained on an axis leaves it alone.
    fitter->horizontalFit = ContentSizeFitter::FitMode::Unconstrained;
    // A width the text would not ask for, so it shows if the fitter still writes the horizontal
    // axis.
    rt->SetSizeDelta({500, rt->sizeDelta().y});
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 500);
}

TEST_F(TextTest, LayoutGroupStacksChildrenAndAFitterSizesTheGroup) {
    Canvas* canvas = MakeCanvas("Canvas");
    // The height of 10 is only a start and gets replaced by the fitter.
    RectTransform* column = MakeRect("Column", canvas, {}, {200, 10});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding.left = 4;
    group->padding.top = 10;
    group->spacing = 5;
    auto* fitter = column->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* a = MakeRect("A", column, {}, {100, 20});
    RectTransform* hidden = MakeRect("Hidden", column, {}, {100, 500});
    // An inactive child takes neither height nor spacing. Counted, its 500 units would show up in
    // the column's height and in where B lands.
    hidden->gameObject()->SetActive(false);
    RectTransform* b = MakeRect("B", column, {}, {50, 30});
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(column->sizeDelta().y, 10 + 20 + 5 + 30);
    // Positions run from the column's top-left corner to the child's centre: the left padding plus
    // half the width, and downwards the top padding plus half the height.
    EXPECT_EQ(a->anchoredPosition(), Vector2(4 + 50, -10 - 10));
    // B starts below the padding, A and one spacing, at 35, and its centre is 15 further down.
    EXPECT_EQ(b->anchoredPosition(), Vector2(4 + 25, -(10 + 20 + 5) - 15));
    // The column's top edge and the first child's top edge are 10 canvas units (20 pixels) apart.
    EXPECT_NEAR(column->worldRect().yMax() - a->worldRect().yMax(), 20.0f, 1e-3f);
}

}  // namespace
