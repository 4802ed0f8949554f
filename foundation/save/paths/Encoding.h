#pragma once
// Text encodings for the text readers and writers of the file layer. Texts in memory are UTF-8;
// an encoding turns them into the bytes of a file and back. A character the encoding cannot hold
// is written as '?'; bytes that do not decode read as U+FFFD ('?' for ASCII), so a damaged file
// still reads as text.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace SimpleIO {

class Encoding {
public:
    enum class Kind { UTF8, UTF16LE, UTF16BE, UTF32LE, ASCII, Latin1 };

    // UTF-8; writers put a byte-order mark first.
    static Encoding UTF8() { return Encoding(Kind::UTF8, true); }
    // UTF-8 without a byte-order mark (what the plain text writers use).
    static Encoding UTF8WithoutMark() { return Encoding(Kind::UTF8, false); }
    // UTF-16 little-endian, with its byte-order mark.
    static Encoding Unicode() { return Encoding(Kind::UTF16LE, true); }
    static Encoding BigEndianUnicode() { return Encoding(Kind::UTF16BE, true); }
    // UTF-32 little-endian, with its byte-order mark.
    static Encoding UTF32() { return Encoding(Kind::UTF32LE, true); }
    // Seven-bit ASCII and ISO-8859-1; neither has a byte-order mark.
    static Encoding ASCII() { return Encoding(Kind::ASCII, false); }
    static Encoding Latin1() { return Encoding(Kind::Latin1, false); }

    Kind kind() const { return _kind; }
    bool writesByteOrderMark() const { return _mark; }

    // The byte-order mark of this encoding, whether or not writers emit it.
    std::vector<std::uint8_t> Preamble() const;
    // The bytes of a whole file: the byte-order mark when this encoding writes one, then the text.
    std::vector<std::uint8_t> GetFileBytes(const std::string& utf8) const;
    std::vector<std::uint8_t> GetBytes(const std::string& utf8) const;
    // The text of bytes in this encoding, without any byte-order mark handling.
    std::string GetString(std::span<const std::uint8_t> bytes) const;

    // The text of a whole file: a byte-order mark (UTF-8, UTF-16 either way, UTF-32 little-endian)
    // decides the encoding and is skipped; without one the bytes are read as fallback.
    static std::string DecodeFile(std::span<const std::uint8_t> bytes, const Encoding& fallback);

    friend bool operator==(const Encoding& a, const Encoding& b) { return a._kind == b._kind && a._mark == b._mark; }

private:
    Encoding(Kind kind, bool mark) : _kind(kind), _mark(mark) {}

    Kind _kind;
    bool _mark;
};

}  // namespace SimpleIO
