/*
 * Offers the MD5 digest of a text in three written forms.
 */
#include "publisher/server/VexorSDKMD5.h"

#include "engine/platform/Md5.h"

namespace VexorSDK {

std::string VexorSDKMD5::EncryptMD5_32(const std::string& text) { return Engine::Md5::Hex(text); }

// Characters 8 to 23 of the 32 are bytes 4 to 11 of the digest.
std::string VexorSDKMD5::EncryptMD5_16(const std::string& text) { return Engine::Md5::Hex(text).substr(8, 16); }

std::string VexorSDKMD5::EncryptMD5_64(const std::string& text) { return Engine::Md5::Base64(text); }

}  // namespace VexorSDK
