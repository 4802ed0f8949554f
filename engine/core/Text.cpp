/*
 * Turns numbers into text the way C# prints them, and supplies composite formatting and small
 * string helpers. Plain conversion goes through the shortest digits that read back to the same
 * value, while fixed-point conversion rounds first and then prints. FormatImpl joins the two: an
 * argument arrives with its plain text already made, and a numeric one also carries a double that
 * is printed afresh when the placeholder asks for a number of decimals. The functions share no
 * state.
 */
#include "engine/core/Text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// Shortest round-trip digits in C#'s general form: plain notation for exponents from -4 to 14,
// else "1E-05" / "1E+15".
template <class F>
std::string ShortestGeneral(F value) {
    // NaN, infinities and zero leave early because the digit handling below expects a mantissa and
    // an exponent.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that round-trip for type F. Keeping
    // float as float matters: 0.1f gives 1e-01, whereas widened to double it would show the extra
    // digits.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    auto epos = sci.find('e');
    std::string mant = sci.substr(0, epos);
    int exp = std::stoi(sci.substr(epos + 1));
    bool neg = mant[0] == '-';
    if (neg) mant.erase(0, 1);
    // Sign, digits and exponent are now separate: -1234.5 gives neg, "12345" and exp 3. The point
    // belongs after digit exp + 1.
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Built by appending: GCC 12 misreads chains of operator+ on strings at -O3 (-Wrestrict).
    std::string out;
    if (neg) out.push_back('-');
    if (exp < -4 || exp >= 15) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        out.append(e);
    } else if (exp < 0) {
        // A value of 0.05 has digits "5" and exp -2, so one zero goes between "0." and the digits.
        out.append("0.");
        out.append(static_cast<size_t>(-exp - 1), '0');
        out.append(digits);
    } else if (static_cast<int>(digits.size()) <= exp + 1) {
        // The digits end at or before the point, so zeros fill the rest: 1500 has digits "15" and
        // exp 3, and gets two zeros.
        out.append(digits);
        out.append(static_cast<size_t>(exp + 1 - static_cast<int>(digits.size())), '0');
    } else {
        // The point falls inside the digits: "12345" with exp 3 splits after four digits into
        // 1234.5.
        out.append(digits, 0, static_cast<size_t>(exp + 1));
        out.push_back('.');
        out.append(digits, static_cast<size_t>(exp + 1), std::string::npos);
    }
    return out;
}

}  // namespace

std::string ToString(float value) { return ShortestGeneral(value); }
std::string ToString(double value) { return ShortestGeneral(value); }

std::string ToStringFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    double scale = std::pow(10.0, decimals);
    // Rounding before printing settles ties, which printf would send to the even digit: 0.125 with
    // 2 decimals becomes 12.5, then 13, and prints 0.13 instead of 0.12.
    double rounded = std::round(value * scale) / scale;  // half away from zero
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    std::string s(buf);
    // A small negative value can round to minus zero. With 2 decimals, -0.001 prints as "-0.00",
    // and the sign is dropped to give "0.00".
    if (s[0] == '-') {
        bool allZero = true;
        for (char c : s.substr(1))
            if (c != '0' && c != '.') allZero = false;
        if (allZero) s.erase(0, 1);
    }
    return s;
}

namespace detail {
// Copies the format through, replacing each placeholder by its argument. An unclosed brace, or an
// index that is missing or out of range, throws FormatException.
std::string FormatImpl(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            size_t close = format.find('}', i);
            if (close == std::string_view::npos) throw FormatException("Input string was not in a correct format.");
            std::string_view spec = format.substr(i + 1, close - i - 1);
            std::string_view indexPart = spec, fmtPart;
            if (auto colon = spec.find(':'); colon != std::string_view::npos) {
                indexPart = spec.substr(0, colon);
                fmtPart = spec.substr(colon + 1);
            }
            int index = 0;
            auto r = std::from_chars(indexPart.data(), indexPart.data() + indexPart.size(), index);
            if (r.ec != std::errc() || index < 0 || static_cast<size_t>(index) >= args.size())
                throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
            const FormatArg& arg = args[static_cast<size_t>(index)];
            // A format after the colon matters for numeric arguments only; strings and bools print
            // their plain text whatever it says.
            if (!fmtPart.empty() && arg.numeric) {
                // Stays -1 when the format is not recognised, which selects the plain text below.
                // "F" alone means 2 decimals, "F3" means 3, and "0.00" has 4 characters less the
                // leading 2, so 2.
                int decimals = -1;
                if (fmtPart[0] == 'F' || fmtPart[0] == 'f') {
                    decimals = fmtPart.size() > 1 ? std::stoi(std::string(fmtPart.substr(1))) : 2;
                } else if (fmtPart.starts_with("0.")) {
                    decimals = static_cast<int>(fmtPart.size()) - 2;
                } else if (fmtPart == "0") {
                    decimals = 0;
                }
                out += decimals >= 0 ? ToStringFixed(arg.number, decimals) : arg.text;
            } else {
                out += arg.text;
            }
            // Continues from the closing brace; the loop's own increment steps past it.
            i = close;
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            out += '}';
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace detail

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

std::string Replace(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop below would not end.
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skips the inserted text so it is not searched again; replacing "a" by "aa" therefore
        // finishes.
        pos += to.size();
    }
    return text;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs one step past the end to emit the last part. Empty parts are kept: "a,,b" gives three
    // parts, and an empty text gives one empty part.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The casts to unsigned char are needed because isspace is undefined for negative char values.
std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

// Converts byte by byte, so a multi-byte character is not treated as one letter.
std::string ToLower(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string ToUpper(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace Engine
