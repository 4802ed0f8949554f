/*
 * Holds the low-level halves of a JSON writer and a pull reader. The writer appends keys, strings
 * and numbers to one output string. The reader moves a single cursor over the caller's text: Peek
 * names the next value by its first character, the matching Read method consumes it, and SkipValue
 * passes over a value of any kind. Errors leave through Fail, which throws with the byte position.
 * The text must outlive the reader, because keys and numbers come back as views into it.
 */
#include "engine/persist/RecordJson.h"

#include <cstring>

#include "engine/core/Debug.h"

namespace Engine::RecordJsonDetail {
namespace {
constexpr LogTag kRecordJson{"RecordJson"};
}  // namespace

namespace {
// Bounds the recursion of nested values, so deeply nested input ends in a parse error instead of
// exhausting the stack.
constexpr int kMaxDepth = 256;
constexpr char kHex[] = "0123456789abcdef";

// Expects a code point up to 0x10FFFF that is not a surrogate; DecodeString makes sure of both.
// For example 0xE9 takes two bytes: 0xC0 | 3 and 0x80 | 0x29, giving C3 A9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void LogNonFinite(std::string_view key) {
    Debug::LogWarning(kRecordJson, "field \"" + std::string(key) +
                      "\" holds a value that is not a finite number; it was written as 0");
}
}  // namespace

void Writer::WriteKey(std::string_view name, bool comma) {
    // Field names are short identifiers: one append of the whole key, and no escaping unless a
    // name needs it. This runs for every field of every record, so it is most of a save's work.
    char buffer[64];
    // The 4 covers the comma, two quotes and colon, so names of up to 60 bytes fit the buffer.
    bool plain = name.size() + 4 <= sizeof buffer;
    for (size_t i = 0; plain && i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Bytes from 0x80 up count as plain, so UTF-8 names are copied unchanged.
        plain = c >= 0x20 && c != '"' && c != '\\';
    }
    if (!plain) {
        if (comma) out += ',';
        WriteString(name);
        out += ':';
        return;
    }
    size_t n = 0;
    if (comma) buffer[n++] = ',';
    buffer[n++] = '"';
    std::memcpy(buffer + n, name.data(), name.size());
    n += name.size();
    buffer[n++] = '"';
    buffer[n++] = ':';
    out.append(buffer, n);
}

// Copies stretches of plain text in one append and stops only at characters that need an escape.
// For a"b it appends a, then the escaped quote, moves run to 2 and leaves b for the append after
// the loop.
void Writer::WriteString(std::string_view text) {
    out += '"';
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

void Writer::WriteFloat(float value) {
    if (!std::isfinite(value)) {
        LogNonFinite(key);
        // JSON has no form for NaN or infinity, and writing one would make the whole text
        // unparsable.
        value = 0;
    }
    char buffer[32];
    // The float overload gives the shortest digits that read back to the same float: 0.1f is
    // written as 0.1, where widening to double first would give 0.10000000149011612. It ignores
    // the locale, so the decimal separator is always a point.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void Writer::WriteDouble(double value) {
    if (!std::isfinite(value)) {
        LogNonFinite(key);
        value = 0;
    }
    char buffer[32];
    // The shortest exact form of a double takes at most 24 characters, so the buffer suffices and
    // the error code needs no check.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Steps over a UTF-8 byte order mark. _begin stays in front of it, so error positions count bytes
// of the text as given.
Reader::Reader(std::string_view text) : _begin(text.data()), _p(text.data()), _end(text.data() + text.size()) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        _p += 3;
}

// Always throws, so methods may end in a call to it without returning a value.
void Reader::Fail(std::string_view what) const {
    throw FormatException("JSON parse error at byte " + std::to_string(_p - _begin) + ": " + std::string(what));
}

void Reader::FailElements() const {
    Fail("more than " + std::to_string(kMaxElements) + " list elements");
}

void Reader::SkipSpace() {
    while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
}

// Skips white space but consumes nothing else. Only the first character is judged: "tx" answers
// True here and fails in ReadBoolean.
Token Reader::Peek() {
    SkipSpace();
    if (_p >= _end) return Token::Invalid;
    switch (*_p) {
        case '{': return Token::Object;
        case '[': return Token::Array;
        case '"': return Token::String;
        case 't': return Token::True;
        case 'f': return Token::False;
        case 'n': return Token::Null;
        default: return (*_p == '-' || IsDigit(*_p)) ? Token::Number : Token::Invalid;
    }
}

void Reader::Expect(char c) {
    SkipSpace();
    if (_p >= _end || *_p != c) Fail(std::string("expected '") + c + "'");
    ++_p;
}

// On a mismatch only white space has been passed, so the caller can go on to test for something
// else.
bool Reader::TryConsume(char c) {
    SkipSpace();
    if (_p < _end && *_p == c) {
        ++_p;
        return true;
    }
    return false;
}

bool Reader::AtEnd() {
    SkipSpace();
    return _p == _end;
}

void Reader::Enter() {
    // A depth of 256 is accepted and 257 fails.
    if (++_depth > kMaxDepth) Fail("nesting too deep");
}

// Gives each nesting level its own list, created on demand: asking an empty pool for level 2 adds
// three lists.
std::vector<FieldEntry>& Reader::FieldsAtLevel(size_t level) {
    while (_fieldPool.size() <= level) _fieldPool.emplace_back();
    return _fieldPool[level];
}

// Appends to out without clearing it, which is left to the callers. Each round copies a plain
// stretch as it stands, then handles the closing quote or one escape.
void Reader::DecodeString(std::string& out) {
    // _p is just after the opening quote.
    for (;;) {
        const char* start = _p;
        while (_p < _end && *_p != '"' && *_p != '\\' && static_cast<unsigned char>(*_p) >= 0x20) ++_p;
        out.append(start, _p);
        if (_p >= _end) Fail("unterminated string");
        const char c = *_p;
        if (c == '"') {
            ++_p;
            return;
        }
        if (c != '\\') Fail("control character in string");
        if (++_p >= _end) Fail("unterminated string");
        const char e = *_p++;
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto hex4 = [this]() {
                    if (_end - _p < 4) Fail("bad \\u escape");
                    uint32_t v = 0;
                    for (int i = 0; i < 4; ++i) {
                        char h = *_p++;
                        v <<= 4;
                        if (IsDigit(h)) v |= static_cast<uint32_t>(h - '0');
                        else if (h >= 'a' && h <= 'f') v |= static_cast<uint32_t>(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F') v |= static_cast<uint32_t>(h - 'A' + 10);
                        else Fail("bad \\u escape");
                    }
                    return v;
                };
                uint32_t code = hex4();
                if (code >= 0xD800 && code < 0xDC00) {
                    if (_end - _p >= 6 && _p[0] == '\\' && _p[1] == 'u') {
                        const char* back = _p;
                        _p += 2;
                        uint32_t low = hex4();
                        if (low >= 0xDC00 && low < 0xE000) {
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            _p = back;
                            code = 0xFFFD;
                        }
                    } else {
                        code = 0xFFFD;
                    }
                } else if (code >= 0xDC00 && code < 0xE000) {
                    // A low surrogate with no high one before it has no valid UTF-8 form.
                    code = 0xFFFD;
                }
                AppendUtf8(out, code);
                break;
            }
            default: Fail("bad escape in string");
        }
    }
}

void Reader::ReadString(std::string& out) {
    Expect('"');
    out.clear();
    DecodeString(out);
}

// A key without escapes is returned as a view into the text, with no copy. Otherwise it is decoded
// into _keyBuffer, which a later ReadKey or SkipValue may overwrite, so the caller must be done
// with the view or have copied it by then.
std::string_view Reader::ReadKey() {
    Expect('"');
    const char* start = _p;
    const char* q = _p;
    while (q < _end && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20) ++q;
    if (q < _end && *q == '"') {
        _p = q + 1;
        return std::string_view(start, static_cast<size_t>(q - start));
    }
    // The scan moved only q, so _p is still at the first character and decoding starts from there.
    _keyBuffer.clear();
    DecodeString(_keyBuffer);
    return _keyBuffer;
}

// Checks the JSON number grammar and returns the characters unconverted, leaving range and type to
// the caller.
std::string_view Reader::ReadNumber() {
    SkipSpace();
    const char* start = _p;
    if (_p < _end && *_p == '-') ++_p;
    if (_p >= _end || !IsDigit(*_p)) Fail("bad number");
    // A leading zero stands alone: from 01 this takes the 0 and leaves the 1, which then fails
    // where a comma or bracket is expected.
    if (*_p == '0') {
        ++_p;
    } else {
        while (_p < _end && IsDigit(*_p)) ++_p;
    }
    if (_p < _end && *_p == '.') {
        ++_p;
        if (_p >= _end || !IsDigit(*_p)) Fail("bad number");
        while (_p < _end && IsDigit(*_p)) ++_p;
    }
    if (_p < _end && (*_p == 'e' || *_p == 'E')) {
        ++_p;
        if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
        if (_p >= _end || !IsDigit(*_p)) Fail("bad number");
        while (_p < _end && IsDigit(*_p)) ++_p;
    }
    return std::string_view(start, static_cast<size_t>(_p - start));
}

bool Reader::ReadBoolean() {
    SkipSpace();
    if (_end - _p >= 4 && std::string_view(_p, 4) == "true") {
        _p += 4;
        return true;
    }
    if (_end - _p >= 5 && std::string_view(_p, 5) == "false") {
        _p += 5;
        return false;
    }
    Fail("bad literal");
}

void Reader::ReadNull() {
    SkipSpace();
    if (_end - _p >= 4 && std::string_view(_p, 4) == "null") {
        _p += 4;
        return;
    }
    Fail("bad literal");
}

// Validates what it skips, so malformed text inside an ignored value still throws. The position
// ends just after the value.
void Reader::SkipValue() {
    switch (Peek()) {
        case Token::Object:
            Enter();
            Expect('{');
            if (!TryConsume('}')) {
                do {
                    // Also catches a trailing comma, as in {"a":1,}, where the closing brace
                    // stands in the key's place.
                    if (Peek() != Token::String) Fail("expected a key");
                    ReadKey();
                    Expect(':');
                    SkipValue();
                } while (TryConsume(','));
                Expect('}');
            }
            Leave();
            return;
        case Token::Array:
            Enter();
            Expect('[');
            if (!TryConsume(']')) {
                do SkipValue();
                while (TryConsume(','));
                Expect(']');
            }
            Leave();
            return;
        case Token::String: {
            Expect('"');
            _keyBuffer.clear();
            // Decoded rather than scanned for the closing quote, so escaped quotes are passed
            // correctly and bad escapes are reported.
            DecodeString(_keyBuffer);
            return;
        }
        case Token::Number: ReadNumber(); return;
        case Token::True:
        case Token::False: ReadBoolean(); return;
        case Token::Null: ReadNull(); return;
        case Token::Invalid: Fail(_p >= _end ? "unexpected end of text" : "unexpected character");
    }
}

}  // namespace Engine::RecordJsonDetail
