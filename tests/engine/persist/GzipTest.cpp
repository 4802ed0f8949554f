/*
 * Tests Gzip by round trips and by damaging its own output. Compress supplies the valid streams,
 * and Decompress must return the exact input or throw a FormatException when the data is malformed
 * or exceeds the output cap given by the caller.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/persist/Gzip.h"

using Engine::Gzip;

namespace {
std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }
}  // namespace

TEST(Gzip, RoundTripsEmptyTextAndRandomData) {
    // The fixed seed repeats the same noise on each run, which barely compresses and so covers
    // large packed data.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(300000);
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    for (const auto& data : {std::vector<uint8_t>{}, Bytes("{\"fileVersion\":3}"), noise}) {
        std::vector<uint8_t> packed = Gzip::Compress(data);
        // A gzip member has at least a 10-byte header and an 8-byte trailer, even for empty input.
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ(packed[0], 0x1f);
        EXPECT_EQ(packed[1], 0x8b);
        EXPECT_EQ(Gzip::Decompress(packed, 1 << 20), data);
    }
}

TEST(Gzip, ConcatenatedMembersAreOneStream) {
    std::vector<uint8_t> a = Gzip::Compress(Bytes("abc")), b = Gzip::Compress(Bytes("def"));
    a.insert(a.end(), b.begin(), b.end());
    EXPECT_EQ(Gzip::Decompress(a, 100), Bytes("abcdef"));
}

TEST(Gzip, RefusesMalformedTruncatedAndTrailingData) {
    std::vector<uint8_t> good = Gzip::Compress(Bytes(std::string(1000, 'x') + "tail"));
    // Cutting 5 bytes leaves only 3 of the 8-byte trailer.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
    std::vector<uint8_t> badCrc = good;
    // The checksum fills the first four of the last eight bytes, so the sixth byte from the end
    // lies inside it.
    badCrc[badCrc.size() - 6] ^= 0xFF;
    std::vector<uint8_t> trailing = good;
    trailing.push_back('!');
    std::vector<uint8_t> cases[] = {{}, {0x1f}, Bytes("{\"a\":1}"), truncated, badCrc, trailing};
    for (const auto& data : cases) EXPECT_THROW(Gzip::Decompress(data, 1 << 20), Engine::FormatException);
}

TEST(Gzip, OutputCapIsExactAndBoundsABomb) {
    std::vector<uint8_t> exact = Gzip::Compress(std::vector<uint8_t>(4096, 'a'));
    // Output equal to the cap is allowed; one byte less must throw, not return shortened data.
    EXPECT_EQ(Gzip::Decompress(exact, 4096).size(), 4096u);
    EXPECT_THROW(Gzip::Decompress(exact, 4095), Engine::FormatException);
    // 64 MiB of zeros packs to about 64 KiB; the cap stops it long before it is inflated.
    std::vector<uint8_t> bomb = Gzip::Compress(std::vector<uint8_t>(64u << 20, 0), 9);
    EXPECT_LT(bomb.size(), 200000u);
    EXPECT_THROW(Gzip::Decompress(bomb, 32u << 20), Engine::FormatException);
}
