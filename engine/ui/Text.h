#pragma once
// Text: a UI label with rich-text markup (see RichText.h), a typewriter limit on the characters
// shown, and a preferred size from the font metrics for fitters and layout groups.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace Engine {

enum class TextAlignment {
    TopLeft = 0, Top = 1, TopRight = 2,
    Left = 3, Center = 4, Right = 5,
    BottomLeft = 6, Bottom = 7, BottomRight = 8,
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
    ZE_OBJECT(Text, "Engine.Text", Graphic)

public:
    float fontSize = 36.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    // Long lines wrap at the rectangle's width.
    bool enableWordWrapping = true;
    // Characters shown, counting each code point, inline sprite and line break as one; the rest
    // keeps its place in the layout but is not drawn.
    int maxVisibleCharacters = 99999;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("text", _text);
        v("fontSize", fontSize);
        v("fontStyle", fontStyle);
        v("alignment", alignment);
        v("richText", richText);
        v("enableWordWrapping", enableWordWrapping);
        v("maxVisibleCharacters", maxVisibleCharacters);
    }

    const std::string& text() const { return _text; }
    // Changing the text lays out the canvases' fitters again at the next layout pass.
    void SetText(std::string text);

    // The parsed markup, all of it.
    std::vector<TextRun> runs() const;
    // The part drawn under maxVisibleCharacters.
    std::vector<TextRun> visibleRuns() const;
    // Characters in the text (markup excluded).
    int characterCount() const;
    // The drawn characters without markup (sprites as U+FFFC).
    std::string visibleText() const;
    // Lines as laid out in the current rectangle.
    std::vector<TextLine> lines() const;
    int lineCount() const { return static_cast<int>(lines().size()); }

    // The widest line unwrapped, and the height of the lines wrapped at the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    std::string _text;
};

}  // namespace Engine
