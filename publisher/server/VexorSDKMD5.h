#pragma once
// The digests that sign the channel's server requests. Texts are UTF-8 (also the system's default
// encoding here).
#include <string>

namespace VexorSDK {

class VexorSDKMD5 {
public:
    // 32 uppercase hexadecimal characters.
    static std::string EncryptMD5_32(const std::string& text);
    // The middle 8 bytes of the digest as 16 uppercase hexadecimal characters.
    static std::string EncryptMD5_16(const std::string& text);
    // The digest in Base64 (24 characters).
    static std::string EncryptMD5_64(const std::string& text);
};

}  // namespace VexorSDK
