#pragma once
// Rich text: the markup of UI texts parsed into runs of one style, and the font metrics that lay
// them out into lines. Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (also quoted) and
// </color>; <b>, <i> and their closings; <size=N> / </size>; <br> and "\n" break the line;
// <sprite=N> places sprite N of the text's sprite sheet inline. An unknown or malformed tag is
// shown as written.
//
// Metrics are DejaVu Sans advance widths (printable ASCII, regular and bold; other characters
// take an average width); a sprite is one em wide; a line is 1.164 em high.
#include <string>
#include <vector>

#include "engine/core/math/Color.h"

namespace Engine {

struct TextRun {
    enum class Kind { Glyphs = 0, Sprite = 1, LineBreak = 2 };
    Kind kind = Kind::Glyphs;
    // UTF-8; empty for sprites and line breaks.
    std::string text;
    Color color = Color::white;
    bool bold = false;
    bool italic = false;
    float size = 36.0f;
    // For sprites: the index in the sprite sheet.
    int spriteIndex = -1;

    // Characters the run counts towards maxVisibleCharacters: code points, or 1 for a sprite
    // or a line break.
    int characterCount() const;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0.0f;
    float height = 0.0f;
};

class RichText {
public:
    // richText false: tags are plain characters; only "\n" breaks lines.
    static std::vector<TextRun> Parse(const std::string& text, const Color& color, float size, bool bold = false,
                                      bool italic = false, bool richText = true);
    // The first maxCharacters characters of runs (a negative count shows nothing).
    static std::vector<TextRun> Truncate(const std::vector<TextRun>& runs, int maxCharacters);
    static int CharacterCount(const std::vector<TextRun>& runs);
    // The characters without markup: sprites as U+FFFC, breaks as "\n".
    static std::string PlainText(const std::vector<TextRun>& runs);

    // Advance width of one code point at a size.
    static float Advance(char32_t c, float size, bool bold);
    static float RunWidth(const TextRun& run);
    static float LineHeight(float size);
    // Breaks runs into lines; with wrapWidth > 0 a line breaks before a word that would not fit (a
    // word longer than a whole line stays on its own line, overflowing).
    static std::vector<TextLine> Layout(const std::vector<TextRun>& runs, float wrapWidth, float emptyLineSize);
};

}  // namespace Engine
