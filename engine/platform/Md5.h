#pragma once
// MD5 digests (request signatures, not security) and their text forms.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    // The digest of the bytes as given (a std::string holds UTF-8 text as its bytes).
    static Digest Compute(std::string_view bytes);
    // 32 uppercase hexadecimal characters.
    static std::string Hex(std::string_view bytes);
    // The 16 digest bytes in standard Base64 with padding (24 characters).
    static std::string Base64(std::string_view bytes);

    static std::string ToHex(const Digest& digest);
    static std::string ToBase64(const Digest& digest);
};

// Standard Base64 with padding of any bytes.
std::string Base64Encode(std::string_view bytes);

}  // namespace Engine
