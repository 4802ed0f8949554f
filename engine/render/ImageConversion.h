#pragma once
// PNG files to and from Texture2D pixels (libpng). Textures keep their rows from the bottom; PNG
// files from the top, so both directions flip.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Color.h"

namespace Engine {

class Texture2D;

class ImageConversion {
public:
    // Largest image LoadImage accepts, in pixels (about 67 million: 8192 x 8192).
    static constexpr std::uint64_t kMaxPixels = 8192ull * 8192ull;

    // An 8-bit PNG of the texture: RGB for an RGB24 texture, RGBA otherwise. Empty (logged) for a
    // texture without pixels.
    static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
    // Replaces the texture's size and pixels with the PNG's (converted to RGBA) and marks them
    // changed. False (logged), with the texture untouched, for bytes that are no readable PNG or
    // an image larger than kMaxPixels.
    static bool LoadImage(Texture2D& texture, const std::vector<std::uint8_t>& data);
    // The PNG's pixels as RGBA rows from the bottom, logging nothing: false with why set for bytes
    // that are no readable PNG or an image larger than kMaxPixels.
    static bool DecodePNG(const std::vector<std::uint8_t>& data, int& width, int& height, std::vector<Color32>& pixels,
                          std::string& why);
};

}  // namespace Engine
