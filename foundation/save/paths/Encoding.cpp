/*
 * Converts text between the UTF-8 held in memory and the byte forms a file may use, with code
 * points as the meeting point. Writing pulls one code point at a time out of the UTF-8 and emits
 * it in the target form; reading rebuilds code points from the bytes and appends them as UTF-8.
 * The whole-file pair adds or recognises a byte-order mark around that core. Nothing is kept
 * between calls, and malformed input turns into replacement characters instead of an exception.
 */
#include "foundation/save/paths/Encoding.h"

#include <initializer_list>

namespace SimpleIO {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Does no checking of its own: a surrogate or a value past U+10FFFF would be packed into
// ill-formed bytes, so callers replace those first. For example 0x20AC takes the three-byte
// branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point starting at bytes[i]; advances i past it. A malformed sequence (a stray
// continuation byte, a cut-off sequence, an overlong form, a surrogate, a value past U+10FFFF)
// gives U+FFFD and moves on by one byte, so the next character still decodes.
char32_t NextUtf8(std::span<const std::uint8_t> bytes, std::size_t& i) {
    // The caller must ensure i < bytes.size(); both decoding loops test it before the call.
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    // The smallest code point that needs this sequence length. C0 80 decodes to 0, which is below
    // 0x80, so it is refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // Must come before the loop, which reads length - 1 further bytes without a bounds check. A
    // text ending in E2 82 gives two U+FFFD: one for the cut-off lead, one for the then stray 82.
    if (i + static_cast<std::size_t>(length) > bytes.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const std::uint8_t next = bytes[i + static_cast<std::size_t>(k)];
        // The offending byte is not consumed, since it may start a character itself: E2 41 42
        // reads as U+FFFD, then A, then B.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // These faults show only in the assembled value. ED A0 80 has the right shape but yields
    // 0xD800, a surrogate.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(length);
    return c;
}

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Takes a single UTF-16 unit, so unit must be below 0x10000; higher bits would be lost in the
// casts.
void PutUnit16(std::vector<std::uint8_t>& out, char32_t unit, bool bigEndian) {
    const auto high = static_cast<std::uint8_t>(unit >> 8), low = static_cast<std::uint8_t>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

std::string DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::string out;
    // Reads bytes i and i + 1 unchecked; the loop condition and the i + 3 test below keep both in
    // range.
    auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (char32_t(bytes[i]) << 8 | bytes[i + 1]) : (char32_t(bytes[i + 1]) << 8 | bytes[i]);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 3 < bytes.size()) {
                const char32_t low = unit(i + 2);
                if (low >= 0xDC00 && low < 0xE000) {
                    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of
                    // 2 here, plus the loop's own, passes over both units.
                    AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            // An unpaired high surrogate uses up its own unit alone, so the unit after it is still
            // decoded in the next round.
            c = kReplacement;
        } else if (c >= 0xDC00 && c < 0xE000) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    if (i < bytes.size()) AppendUtf8(out, kReplacement);  // an odd byte at the end
    return out;
}

std::string DecodeUtf32(std::span<const std::uint8_t> bytes) {
    std::string out;
    std::size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        const char32_t c = char32_t(bytes[i]) | char32_t(bytes[i + 1]) << 8 | char32_t(bytes[i + 2]) << 16 |
                           char32_t(bytes[i + 3]) << 24;
        AppendUtf8(out, (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) ? kReplacement : c);
    }
    // One to three leftover bytes give a single U+FFFD together.
    if (i < bytes.size()) AppendUtf8(out, kReplacement);
    return out;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    // Guards the indexing below and lets an input shorter than the mark count as having none.
    if (bytes.size() < prefix.size()) return false;
    std::size_t i = 0;
    for (std::uint8_t b : prefix)
        if (bytes[i++] != b) return false;
    return true;
}

}  // namespace

std::vector<std::uint8_t> Encoding::Preamble() const {
    switch (_kind) {
        case Kind::UTF8: return {0xEF, 0xBB, 0xBF};
        case Kind::UTF16LE: return {0xFF, 0xFE};
        case Kind::UTF16BE: return {0xFE, 0xFF};
        case Kind::UTF32LE: return {0xFF, 0xFE, 0x00, 0x00};
        case Kind::ASCII:
        case Kind::Latin1: break;
    }
    return {};
}

std::vector<std::uint8_t> Encoding::GetFileBytes(const std::string& utf8) const {
    std::vector<std::uint8_t> out;
    if (_mark) out = Preamble();
    std::vector<std::uint8_t> text = GetBytes(utf8);
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::vector<std::uint8_t> Encoding::GetBytes(const std::string& utf8) const {
    const std::span<const std::uint8_t> in = AsBytes(utf8);
    std::vector<std::uint8_t> out;
    out.reserve(in.size());
    std::string scratch;
    // There is no increment here because NextUtf8 moves i forward by at least one byte, which also
    // guarantees the loop ends.
    for (std::size_t i = 0; i < in.size();) {
        const char32_t c = NextUtf8(in, i);
        switch (_kind) {
            case Kind::UTF8:
                // Decoded and encoded again instead of copied, so malformed input leaves as EF BF
                // BD and the output is well-formed UTF-8.
                scratch.clear();
                AppendUtf8(scratch, c);
                out.insert(out.end(), scratch.begin(), scratch.end());
                break;
            case Kind::UTF16LE:
            case Kind::UTF16BE: {
                const bool bigEndian = _kind == Kind::UTF16BE;
                // The reverse of the pairing in DecodeUtf16: for 0x1F600 the offset is 0xF600,
                // whose upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
                if (c >= 0x10000) {
                    PutUnit16(out, 0xD800 + ((c - 0x10000) >> 10), bigEndian);
                    PutUnit16(out, 0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian);
                } else {
                    PutUnit16(out, c, bigEndian);
                }
                break;
            }
            case Kind::UTF32LE:
                for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((c >> shift) & 0xFF));
                break;
            case Kind::ASCII: out.push_back(c < 0x80 ? static_cast<std::uint8_t>(c) : '?'); break;
            // The first 256 code points have the same values as the Latin-1 bytes. Malformed UTF-8
            // arrives here as 0xFFFD and so also becomes '?'.
            case Kind::Latin1: out.push_back(c < 0x100 ? static_cast<std::uint8_t>(c) : '?'); break;
        }
    }
    return out;
}

std::string Encoding::GetString(std::span<const std::uint8_t> bytes) const {
    std::string out;
    switch (_kind) {
        case Kind::UTF8:
            out.reserve(bytes.size());
            for (std::size_t i = 0; i < bytes.size();) AppendUtf8(out, NextUtf8(bytes, i));
            break;
        case Kind::UTF16LE: return DecodeUtf16(bytes, false);
        case Kind::UTF16BE: return DecodeUtf16(bytes, true);
        case Kind::UTF32LE: return DecodeUtf32(bytes);
        case Kind::ASCII:
            out.reserve(bytes.size());
            for (std::uint8_t b : bytes) out += b < 0x80 ? static_cast<char>(b) : '?';
            break;
        case Kind::Latin1:
            out.reserve(bytes.size());
            // Bytes from 0x80 up take two bytes in UTF-8 (E9 becomes C3 A9), so the result can
            // outgrow the reserved size.
            for (std::uint8_t b : bytes) AppendUtf8(out, b);
            break;
    }
    return out;
}

std::string Encoding::DecodeFile(std::span<const std::uint8_t> bytes, const Encoding& fallback) {
    // UTF-32 first: its mark begins with the UTF-16 little-endian one.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return DecodeUtf32(bytes.subspan(4));
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return UTF8().GetString(bytes.subspan(3));
    if (StartsWith(bytes, {0xFF, 0xFE})) return DecodeUtf16(bytes.subspan(2), false);
    if (StartsWith(bytes, {0xFE, 0xFF})) return DecodeUtf16(bytes.subspan(2), true);
    // The mark flag of fallback plays no part in reading. An empty file matches no mark, lands
    // here and gives an empty text.
    return fallback.GetString(bytes);
}

}  // namespace SimpleIO
