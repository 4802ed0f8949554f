#pragma once
// gzip streams (RFC 1952) through zlib.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class Gzip {
public:
    // One gzip member of data; level is zlib's (-1 = its default).
    static std::vector<uint8_t> Compress(std::span<const uint8_t> data, int level = -1);
    // The uncompressed content of one or more concatenated members. Throws FormatException on a
    // malformed or truncated stream, on bytes after the last member that are not another member,
    // and when the output would exceed maxOutputBytes (a bomb or a corrupt length would otherwise
    // exhaust memory).
    static std::vector<uint8_t> Decompress(std::span<const uint8_t> data, size_t maxOutputBytes);
};

}  // namespace Engine
