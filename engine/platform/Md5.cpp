/*
 * Computes MD5 digests through OpenSSL's EVP interface and turns them into text: Hex and Base64
 * first take the binary digest from Compute, then hand it to the matching encoder.
 */
#include "engine/platform/Md5.h"

#include <memory>

#include <openssl/evp.h>

#include "engine/core/Exceptions.h"

namespace Engine {

Md5::Digest Md5::Compute(std::string_view bytes) {
    Digest digest{};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned int length = 0;
    // The chain stops at the first step that fails, a context that could not be allocated
    // included, so the caller gets a full 16-byte digest or an exception.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1 || length != digest.size())
        throw InvalidOperationException("MD5 digest failed in OpenSSL");
    return digest;
}

std::string Md5::Hex(std::string_view bytes) { return ToHex(Compute(bytes)); }

std::string Md5::Base64(std::string_view bytes) { return ToBase64(Compute(bytes)); }

std::string Md5::ToHex(const Digest& digest) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        // High half first: 0x3F gives "3", then "F".
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

std::string Md5::ToBase64(const Digest& digest) {
    return Base64Encode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string Base64Encode(std::string_view bytes) {
    // Every started group of three bytes takes four characters: 16 bytes need 4 * ((16 + 2) / 3) =
    // 24. The NUL that EVP_EncodeBlock appends lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(written < 0 ? 0 : static_cast<size_t>(written));
    return text;
}

}  // namespace Engine
