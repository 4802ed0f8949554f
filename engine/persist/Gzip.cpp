/*
 * Compresses and decompresses gzip data in memory with zlib. Compress makes a single member, in
 * one deflate call when the size estimate holds. Decompress runs a fresh inflate stream for each
 * concatenated member and appends the output to one vector, checking the size cap as it grows.
 * Both hold the zlib state in a small struct whose destructor frees it on a throw as well.
 */
#include "engine/persist/Gzip.h"

#include <algorithm>
#include <string>
#include <zlib.h>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {
constexpr int kGzipWindowBits = 15 + 16;  // 16: gzip header and trailer instead of zlib's
constexpr size_t kChunkBytes = 64 * 1024;

// The destructor also runs when initialisation failed; z starts zeroed, so deflateEnd then finds
// no state and only returns an error.
struct DeflateStream {
    z_stream z{};
    ~DeflateStream() { deflateEnd(&z); }
};
struct InflateStream {
    z_stream z{};
    ~InflateStream() { inflateEnd(&z); }
};
}  // namespace

std::vector<uint8_t> Gzip::Compress(std::span<const uint8_t> data, int level) {
    DeflateStream stream;
    if (deflateInit2(&stream.z, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw InvalidOperationException("gzip: could not start the compressor");
    std::vector<uint8_t> out(deflateBound(&stream.z, static_cast<uLong>(data.size())) + 32);
    stream.z.next_in = const_cast<Bytef*>(data.data());
    stream.z.avail_in = static_cast<uInt>(data.size());
    stream.z.next_out = out.data();
    stream.z.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream.z, Z_FINISH);
    while (result == Z_OK || result == Z_BUF_ERROR) {
        // deflateBound is an upper bound, so this only runs if zlib's promise changes.
        size_t used = out.size() - stream.z.avail_out;
        out.resize(out.size() * 2);
        // resize may have moved the buffer, so the output pointer is rebuilt from the used count.
        stream.z.next_out = out.data() + used;
        stream.z.avail_out = static_cast<uInt>(out.size() - used);
        result = deflate(&stream.z, Z_FINISH);
    }
    if (result != Z_STREAM_END) throw InvalidOperationException("gzip: compression failed");
    out.resize(out.size() - stream.z.avail_out);
    return out;
}

std::vector<uint8_t> Gzip::Decompress(std::span<const uint8_t> data, size_t maxOutputBytes) {
    std::vector<uint8_t> out;
    size_t offset = 0;
    bool first = true;
    // The first flag sends empty input through the loop once, where inflate finds it truncated and
    // it is refused.
    while (first || offset < data.size()) {
        std::span<const uint8_t> rest = data.subspan(offset);
        if (!first && (rest.size() < 2 || rest[0] != 0x1f || rest[1] != 0x8b))
            throw FormatException("gzip: unexpected data after the end of the stream");
        first = false;
        InflateStream stream;
        if (inflateInit2(&stream.z, kGzipWindowBits) != Z_OK)
            throw InvalidOperationException("gzip: could not start the decompressor");
        stream.z.next_in = const_cast<Bytef*>(rest.data());
        stream.z.avail_in = static_cast<uInt>(rest.size());
        int result = Z_OK;
        while (result != Z_STREAM_END) {
            size_t used = out.size();
            // With a cap of 100 the output may grow to 101 bytes; a stream that wants more after
            // that is refused here, and one that ends at exactly 101 is refused after the loop.
            if (used >= maxOutputBytes + 1) throw FormatException("gzip: uncompressed data exceeds " +
                                                                  std::to_string(maxOutputBytes) + " bytes");
            // One byte beyond the cap tells "exactly at the cap" from "over it".
            size_t room = std::min(kChunkBytes, maxOutputBytes + 1 - used);
            out.resize(used + room);
            stream.z.next_out = out.data() + used;
            stream.z.avail_out = static_cast<uInt>(room);
            result = inflate(&stream.z, Z_NO_FLUSH);
            out.resize(out.size() - stream.z.avail_out);
            if (result == Z_STREAM_END) break;
            if (result != Z_OK && result != Z_BUF_ERROR)
                throw FormatException(std::string("gzip: ") + (stream.z.msg ? stream.z.msg : "corrupt data"));
            // A cut-off stream uses up its input with Z_OK; the next call can make no progress,
            // returns Z_BUF_ERROR and ends here instead of looping.
            if (result == Z_BUF_ERROR && stream.z.avail_in == 0)
                throw FormatException("gzip: unexpected end of the stream");
        }
        if (out.size() > maxOutputBytes)
            throw FormatException("gzip: uncompressed data exceeds " + std::to_string(maxOutputBytes) + " bytes");
        // avail_in is what this member left unread, so offset moves to the first byte after its
        // trailer.
        offset += rest.size() - stream.z.avail_in;
    }
    return out;
}

}  // namespace Engine
