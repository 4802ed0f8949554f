/*
 * Parses marked-up text into runs of one style, counts and cuts those runs by character, and
 * breaks them into measured lines using built-in width tables. Parse feeds characters and tags to
 * a Builder, which holds the current style and produces the runs that Truncate, PlainText and
 * Layout take as input. Counting, cutting and measuring all step through text with the same
 * decoder, so they agree on what one character is even in broken UTF-8. Nothing is kept between
 * calls; every function works from its arguments and the constant tables.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine {

namespace {

// Advance widths of DejaVu Sans, printable ASCII from the space, in units of 1/2048 em.
constexpr short kRegular[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,  1303, 1303, 1303,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087, 2048, 1401, 1405, 1430, 1577, 1294,
    1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612, 1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403,
    1251, 1403, 799,  690,  799,  1716, 1024, 1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186,
    569,  1995, 1298, 1253, 1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};
// Same order as the regular table, so one index, the character code minus 32, serves both.
constexpr short kBold[95] = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,  1425, 1425, 1425,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188, 2048, 1585, 1561, 1503, 1700, 1399,
    1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741, 1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579,
    1483, 1485, 936,  748,  936,  1716, 1024, 1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362,
    702,  2134, 1458, 1407, 1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};
constexpr float kUnitsPerEm = 2048.0f;
// Stands in for characters past the ASCII tables, about 0.63 em each.
constexpr float kOtherAdvance = 1300.0f;
constexpr float kLineHeightEm = 2384.0f / 2048.0f;

// Decodes one UTF-8 code point at i and advances i; a bad byte reads as itself.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    // The caller must make sure that i is inside the string. At least one byte is consumed per
    // call, which is what lets the loops over a text end.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    // The lead byte tells how many continuation bytes follow, and its marker bits are masked off
    // below. For C3 A9, one byte follows: C3 leaves 3, and 3 shifted by six bits joined with 29
    // hex gives E9. A stray continuation byte has no followers and reads as itself.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    for (int k = 0; k < extra && i < s.size(); ++k) {
        unsigned char n = static_cast<unsigned char>(s[i]);
        // A byte that does not continue the sequence is left for the next call, so a cut-off
        // sequence does not swallow the character after it.
        if ((n & 0xC0) != 0x80) break;
        cp = (cp << 6) | (n & 0x3F);
        ++i;
    }
    return cp;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes the text by value because it is stripped and lowered in place. The output colour is
// written only on success.
bool ParseColor(std::string v, Color& out) {
    // Quotes go only as a matching pair. The length check keeps a single quote mark from counting
    // as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string h = v.substr(1);
        // All digits are checked up front because byte and nibble below use HexDigit's result
        // without testing for -1.
        for (char c : h)
            if (HexDigit(c) < 0) return false;
        auto byte = [&](size_t at) { return static_cast<float>(HexDigit(h[at]) * 16 + HexDigit(h[at + 1])) / 255.0f; };
        // Multiplying by 17 repeats the digit, as the short form means: F becomes 255 and 8
        // becomes 136, which is 88 hex.
        auto nibble = [&](size_t at) { return static_cast<float>(HexDigit(h[at]) * 17) / 255.0f; };
        // Six digits leave alpha at 1, and eight supply it. Lengths other than 3, 4, 6 and 8, a
        // lone # included, are refused.
        if (h.size() == 6 || h.size() == 8) {
            out = Color(byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f);
            return true;
        }
        if (h.size() == 3 || h.size() == 4) {
            out = Color(nibble(0), nibble(1), nibble(2), h.size() == 4 ? nibble(3) : 1.0f);
            return true;
        }
        return false;
    }
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {{"black", Color(0, 0, 0, 1)},        {"blue", Color(0, 0, 1, 1)},
                                  {"green", Color(0, 1, 0, 1)},        {"orange", Color(1, 128.0f / 255.0f, 0, 1)},
                                  {"purple", Color(160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1)},
                                  {"red", Color(1, 0, 0, 1)},          {"white", Color(1, 1, 1, 1)},
                                  {"yellow", Color(1, 1, 0, 1)}};
    for (const Named& n : names)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

// A finite number written out whole; inf, nan and overflowing texts are no number here.
bool ParseNumber(const std::string& v, float& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    // The end pointer stops at the first character not read, so 12px is refused for its tail. The
    // output may already be overwritten when this returns false.
    out = std::strtof(v.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// A sprite index: a whole number from 0 that an int holds.
bool ParseIndex(const std::string& v, int& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    // Read as a double because it holds every int exactly, which a float does not. The range is
    // tested before the cast, since casting a value out of range is undefined. 3.0 and 1e2 pass as
    // 3 and 100, while 2.5 fails.
    const double n = std::strtod(v.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(n) || n < 0 || n > std::numeric_limits<int>::max() || n != std::trunc(n))
        return false;
    out = static_cast<int>(n);
    return true;
}

// Holds the style that new runs take on. Colours and sizes are stacks whose bottom entry is the
// base style and is never popped, so reading the top is valid at any time. Bold and italic have
// just two states, so a count of open tags is enough to nest them.
class Builder {
public:
    Builder(const Color& color, float size, bool bold, bool italic) : _baseSize(size) {
        _colors.push_back(color);
        _sizes.push_back(size);
        // A bold base counts as one open tag, so a closing tag with no opening one turns it off.
        // The base colour and size, by contrast, cannot be closed.
        _bold = bold ? 1 : 0;
        _italic = italic ? 1 : 0;
    }

    void Glyphs(const std::string& s) {
        if (s.empty()) return;
        // Joining text of equal style keeps a refused tag from splitting a run. Parse flushes
        // before trying the tag, so a<x>b arrives as two pieces and ends up as one run.
        if (!_runs.empty() && _runs.back().kind == TextRun::Kind::Glyphs && SameStyle(_runs.back())) {
            _runs.back().text += s;
            return;
        }
        TextRun r = Styled(TextRun::Kind::Glyphs);
        r.text = s;
        _runs.push_back(std::move(r));
    }
    // The break carries the current size, which Layout uses as the height of an otherwise empty
    // line.
    void Break() { _runs.push_back(Styled(TextRun::Kind::LineBreak)); }
    void SpriteRun(int index) {
        TextRun r = Styled(TextRun::Kind::Sprite);
        r.spriteIndex = index;
        _runs.push_back(std::move(r));
    }

    // Applies a tag; false when it is not one this parser knows (shown as text then).
    bool Tag(const std::string& tag) {
        std::string name = tag, value;
        // Splits at the first equals sign only, so the value may contain more of them. Names are
        // compared in lower case, while the value is passed on as written.
        if (auto eq = tag.find('='); eq != std::string::npos) {
            name = tag.substr(0, eq);
            value = tag.substr(eq + 1);
        }
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == "b") return ++_bold, true;
        // Stopping at zero keeps a surplus closing tag from cancelling an opening one that comes
        // later.
        if (lower == "/b") return _bold = std::max(0, _bold - 1), true;
        if (lower == "i") return ++_italic, true;
        if (lower == "/i") return _italic = std::max(0, _italic - 1), true;
        if (lower == "br" || lower == "br/" || lower == "br /") return Break(), true;
        if (lower == "color") {
            Color c;
            // A bad value pushes nothing and makes the whole tag show as text. Its closing tag is
            // still accepted and would then pop an enclosing colour, if there is one.
            if (!ParseColor(value, c)) return false;
            _colors.push_back(c);
            return true;
        }
        if (lower == "/color") {
            if (_colors.size() > 1) _colors.pop_back();
            return true;
        }
        if (lower == "size") {
            float n = 0;
            // Percentages refer to the base size, not to the enclosing tag: with base 36, 50% is
            // 18 even inside a size of 72.
            bool percent = !value.empty() && value.back() == '%';
            if (!ParseNumber(percent ? value.substr(0, value.size() - 1) : value, n) || n < 0) return false;
            float size = percent ? _baseSize * n / 100.0f : n;
            // Two finite numbers can still overflow when multiplied, so the product is tested as
            // well.
            if (!std::isfinite(size)) return false;
            _sizes.push_back(size);
            return true;
        }
        if (lower == "/size") {
            if (_sizes.size() > 1) _sizes.pop_back();
            return true;
        }
        // The longer name is what stands before the equals sign in <sprite index=3>.
        if (lower == "sprite" || lower == "sprite index") {
            int index = 0;
            if (!ParseIndex(value, index)) return false;
            SpriteRun(index);
            return true;
        }
        return false;
    }

    // Moves the runs out, so the builder is finished after this call.
    std::vector<TextRun> Take() { return std::move(_runs); }

private:
    TextRun Styled(TextRun::Kind kind) const {
        TextRun r;
        r.kind = kind;
        r.color = _colors.back();
        r.size = _sizes.back();
        r.bold = _bold > 0;
        r.italic = _italic > 0;
        return r;
    }
    // Compares the effect and not the depth: two nested bold tags look the same as one. Kind is
    // left out, and Glyphs tests it first.
    bool SameStyle(const TextRun& r) const {
        return r.color == _colors.back() && r.size == _sizes.back() && r.bold == (_bold > 0) && r.italic == (_italic > 0);
    }

    std::vector<TextRun> _runs;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
    float _baseSize;
    int _bold = 0;
    int _italic = 0;
};

}  // namespace

int TextRun::characterCount() const {
    if (kind != Kind::Glyphs) return 1;
    // Counted as Truncate and the layout step through the text, so a stray byte of broken UTF-8
    // is one character everywhere.
    int n = 0;
    for (size_t i = 0; i < text.size(); ++n) NextCodePoint(text, i);
    return n;
}

std::vector<TextRun> RichText::Parse(const std::string& text, const Color& color, float size, bool bold, bool italic,
                                     bool richText) {
    Builder b(color, size, bold, italic);
    // Collects plain characters until something ends the stretch, so the builder gets whole pieces
    // and not single characters.
    std::string pending;
    auto flush = [&] {
        b.Glyphs(pending);
        pending.clear();
    };
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            flush();
            b.Break();
            ++i;
            continue;
        }
        // Dropping carriage returns makes a CR LF pair one break, with or without markup.
        if (c == '\r') {
            ++i;
            continue;
        }
        if (richText && c == '<') {
            size_t close = text.find('>', i + 1);
            // A tag has to close before another < appears. In a < b <b>, the first < finds the
            // second one before any >, so it stays text.
            size_t reopen = text.find('<', i + 1);
            if (close != std::string::npos && (reopen == std::string::npos || reopen > close)) {
                std::string tag = text.substr(i + 1, close - i - 1);
                // Text gathered so far belongs to the style before the tag, so it must be handed
                // over before Tag changes that style.
                flush();
                if (b.Tag(tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // The < of an unclosed or unknown tag also ends up here. Only that one character is taken,
        // and the rest of the tag is then read as ordinary text.
        pending += c;
        ++i;
    }
    flush();
    return b.Take();
}

int RichText::CharacterCount(const std::vector<TextRun>& runs) {
    int n = 0;
    for (const TextRun& r : runs) n += r.characterCount();
    return n;
}

std::vector<TextRun> RichText::Truncate(const std::vector<TextRun>& runs, int maxCharacters) {
    std::vector<TextRun> out;
    int left = std::max(0, maxCharacters);
    for (const TextRun& r : runs) {
        if (left <= 0) break;
        int n = r.characterCount();
        if (n <= left) {
            out.push_back(r);
            left -= n;
            continue;
        }
        // Only glyph runs get this far: sprites and breaks count as 1, and at least 1 is left, so
        // they were copied whole above.
        TextRun part = r;
        size_t i = 0;
        // Steps by code points to find the byte offset, so the cut never lands inside a character.
        // Keeping 2 characters of héllo ends at byte 3, because é takes two bytes.
        for (int k = 0; k < left; ++k) NextCodePoint(r.text, i);
        part.text = r.text.substr(0, i);
        out.push_back(std::move(part));
        left = 0;
    }
    return out;
}

std::string RichText::PlainText(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs) {
        if (r.kind == TextRun::Kind::Glyphs) s += r.text;
        if (r.kind == TextRun::Kind::LineBreak) s += '\n';
        // One code point per sprite, in step with the 1 that characterCount gives it.
        if (r.kind == TextRun::Kind::Sprite) s += "\xEF\xBF\xBC";
    }
    return s;
}

float RichText::Advance(char32_t c, float size, bool bold) {
    float units = kOtherAdvance;
    // The tab is tested first because the control character case below would give it no width. It
    // is as wide as four spaces.
    if (c == '\t') units = 4.0f * (bold ? kBold[0] : kRegular[0]);
    else if (c >= 32 && c < 127) units = bold ? kBold[c - 32] : kRegular[c - 32];
    else if (c < 32 || c == 0x200B) units = 0.0f;
    // A regular space at size 32 is 651 * 32 / 2048, about 10.17.
    return units * size / kUnitsPerEm;
}

float RichText::RunWidth(const TextRun& run) {
    if (run.kind == TextRun::Kind::Sprite) return run.size;
    if (run.kind == TextRun::Kind::LineBreak) return 0.0f;
    float w = 0.0f;
    // A plain sum without kerning, so the widths of pieces add up to the width of the whole, apart
    // from rounding. Layout relies on this when it adds words and trims spaces.
    for (size_t i = 0; i < run.text.size();) w += Advance(NextCodePoint(run.text, i), run.size, run.bold);
    return w;
}

float RichText::LineHeight(float size) { return size * kLineHeightEm; }

std::vector<TextLine> RichText::Layout(const std::vector<TextRun>& runs, float wrapWidth, float emptyLineSize) {
    // Starting with one line keeps lines.back() valid throughout, and an empty text still yields
    // one line.
    std::vector<TextLine> lines(1);
    auto append = [&](const TextRun& piece, float width) {
        TextLine& line = lines.back();
        TextRun* last = line.runs.empty() ? nullptr : &line.runs.back();
        // Layout cuts runs into words, and this joins them again, so a line holds one run per
        // stretch of equal style and not one per word.
        if (last && last->kind == TextRun::Kind::Glyphs && piece.kind == TextRun::Kind::Glyphs && last->color == piece.color &&
            last->size == piece.size && last->bold == piece.bold && last->italic == piece.italic)
            last->text += piece.text;
        else
            line.runs.push_back(piece);
        line.width += width;
        // The tallest piece sets the height of the line.
        line.height = std::max(line.height, LineHeight(piece.size));
    };
    // A line that breaks by wrapping ends without its trailing spaces.
    auto wrapLine = [&] {
        TextLine& line = lines.back();
        while (!line.runs.empty() && line.runs.back().kind == TextRun::Kind::Glyphs && !line.runs.back().text.empty() &&
               line.runs.back().text.back() == ' ') {
            TextRun& last = line.runs.back();
            line.width -= Advance(' ', last.size, last.bold);
            last.text.pop_back();
            // Removing an emptied run exposes the one before it, so the trimming can go on across
            // a change of style.
            if (last.text.empty()) line.runs.pop_back();
        }
        lines.emplace_back();
    };
    // An empty line accepts anything, which lets an overlong word overflow on a line of its own
    // instead of leaving a blank line before it. A wrap width of zero or less turns wrapping off.
    auto fits = [&](float width) { return wrapWidth <= 0 || lines.back().runs.empty() || lines.back().width + width <= wrapWidth; };
    for (const TextRun& r : runs) {
        if (r.kind == TextRun::Kind::LineBreak) {
            // A line with content already has its height from its pieces; a blank one takes it
            // from the break, so a blank line at size 20 is about 23.3 high.
            if (lines.back().runs.empty()) lines.back().height = LineHeight(r.size);
            lines.emplace_back();
            continue;
        }
        if (r.kind == TextRun::Kind::Sprite) {
            float w = RunWidth(r);
            if (!fits(w)) wrapLine();
            append(r, w);
            continue;
        }
        // Words and single spaces, so a line only breaks between words.
        for (size_t i = 0; i < r.text.size();) {
            size_t start = i;
            // Searching for the space byte is sound in UTF-8, because no byte of a longer
            // character has that value. Each space is a piece of its own, so several in a row are
            // measured one by one.
            bool space = r.text[i] == ' ';
            if (space) ++i;
            else
                while (i < r.text.size() && r.text[i] != ' ') ++i;
            TextRun piece = r;
            piece.text = r.text.substr(start, i - start);
            float w = RunWidth(piece);
            if (space && wrapWidth > 0 && !fits(w)) continue;  // a space at a wrap is dropped
            // With a wrap width of 100, a word of 60, a space of 10 and a word of 50 would reach
            // 120. The space is trimmed, the line closes at 60, and the second word opens the next
            // one.
            if (!fits(w)) wrapLine();
            append(piece, w);
        }
    }
    // A line still at height 0, such as the one after a final break or the single line of an empty
    // text, falls back to the caller's size.
    for (TextLine& l : lines)
        if (l.height == 0) l.height = LineHeight(emptyLineSize);
    return lines;
}

}  // namespace Engine
