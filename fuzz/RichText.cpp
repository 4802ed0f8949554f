// Rich text markup of UI texts: parsed, cut to a visible count, laid out; a cut never shows more
// than it was asked to.
#include "FuzzSupport.h"

#include "engine/ui/RichText.h"

using Engine::Color;
using Engine::RichText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the settings, the rest is the text.
    const uint8_t pick = data[0];
    const std::string text(Fuzz::Text(data + 1, size - 1));
    const bool rich = (pick & 1) != 0;
    auto runs = RichText::Parse(text, Color::white, 10.0f + static_cast<float>(pick >> 4), (pick & 2) != 0,
                                (pick & 4) != 0, rich);
    const int count = RichText::CharacterCount(runs);
    const int cutAt = static_cast<int>(pick >> 3) - 4;
    const int shown = RichText::CharacterCount(RichText::Truncate(runs, cutAt));
    const int expected = std::max(0, std::min(cutAt, count));
    if (shown != expected)
        Fuzz::Broken("a cut to " + std::to_string(cutAt) + " of " + std::to_string(count) + " shows " +
                     std::to_string(shown));
    (void)RichText::PlainText(runs);
    (void)RichText::Layout(runs, (pick & 8) ? 0.0f : 120.0f, 10.0f);
    return 0;
}
