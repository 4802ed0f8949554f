/*
 * Derives runs, lines and preferred sizes from the stored string at each call and keeps no cached
 * result. Counting, truncating and measuring all start from the same parse, so they agree on what
 * is markup.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ZE_REGISTER(Text)

void Text::SetText(std::string text) { _text = std::move(text); }

std::vector<TextRun> Text::runs() const {
    // The enum values work as bits: BoldAndItalic is 3, which sets both 1 and 2.
    int style = static_cast<int>(fontStyle);
    return RichText::Parse(_text, color, fontSize, (style & 1) != 0, (style & 2) != 0, richText);
}

std::vector<TextRun> Text::visibleRuns() const { return RichText::Truncate(runs(), maxVisibleCharacters); }

int Text::characterCount() const { return RichText::CharacterCount(runs()); }

std::string Text::visibleText() const { return RichText::PlainText(visibleRuns()); }

std::vector<TextLine> Text::lines() const {
    RectTransform* rt = rectTransform();
    // A width of 0 asks for unwrapped lines, as in preferredWidth.
    float wrap = enableWordWrapping && rt ? rt->rect().width : 0.0f;
    return RichText::Layout(runs(), std::max(0.0f, wrap), fontSize);
}

float Text::preferredWidth() const {
    if (_text.empty()) return 0.0f;
    float w = 0.0f;
    for (const TextLine& l : RichText::Layout(runs(), 0.0f, fontSize)) w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() const {
    if (_text.empty()) return 0.0f;
    float h = 0.0f;
    // The height depends on the rectangle's current width, so the width has to be settled first.
    for (const TextLine& l : lines()) h += l.height;
    return h;
}

}  // namespace Engine
