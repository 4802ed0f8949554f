/*
 * Turns texture pixels into PNG bytes and back with libpng's simplified API. Both directions use a
 * tightly packed byte buffer and a negative row stride, which makes libpng do the vertical flip.
 * DecodePNG reports failures through its result and a reason; LoadImage logs that reason and
 * touches the texture only once decoding has succeeded.
 */
#include "engine/render/ImageConversion.h"

#include <png.h>

#include <cstring>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

constexpr LogTag kTag{"ImageConversion"};

}  // namespace

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    const int w = texture.width, h = texture.height;
    const std::vector<Color32> pixels = texture.GetPixels32();
    // The product is taken in size_t, since large sides could overflow an int.
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        Debug::LogWarning(kTag, "EncodeToPNG: the texture holds no pixels");
        return {};
    }
    const bool alpha = texture.format != TextureFormat::RGB24;
    const size_t channels = alpha ? 4 : 3;
    std::vector<std::uint8_t> rows(pixels.size() * channels);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Pixel i starts at byte i * channels: with three channels, pixel 2 fills bytes 6 to 8.
        std::uint8_t* out = &rows[i * channels];
        out[0] = pixels[i].r;
        out[1] = pixels[i].g;
        out[2] = pixels[i].b;
        if (alpha) out[3] = pixels[i].a;
    }

    png_image image;
    // libpng expects a zeroed struct with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Negative: the buffer's first row is the bottom one.
    const png_int_32 stride = -static_cast<png_int_32>(static_cast<size_t>(w) * channels);
    // The first call only measures the encoded size for the allocation; the second one writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rows.data(), stride, nullptr)) {
        Debug::LogError(kTag, std::string("EncodeToPNG failed: ") + image.message);
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), stride, nullptr)) {
        Debug::LogError(kTag, std::string("EncodeToPNG failed: ") + image.message);
        png_image_free(&image);
        return {};
    }
    out.resize(size);
    return out;
}

bool ImageConversion::DecodePNG(const std::vector<std::uint8_t>& data, int& width, int& height,
                                std::vector<Color32>& pixels, std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        // Empty data never reaches libpng, so the message is still blank and the colon is left
        // out.
        why = std::string("not a readable PNG") + (data.empty() ? "" : ": ") + image.message;
        png_image_free(&image);
        return false;
    }
    // Widened before multiplying: in 32 bits, 65536 x 65536 would wrap to 0 and slip under the
    // limit.
    const std::uint64_t count = static_cast<std::uint64_t>(image.width) * image.height;
    // Only the header has been read so far, so an oversized image is refused before its buffer is
    // allocated.
    if (image.width == 0 || image.height == 0 || count > kMaxPixels) {
        why = "the image is empty or too large";
        png_image_free(&image);
        return false;
    }
    // Makes libpng convert any PNG colour type to RGBA. It must come before the size and stride
    // macros, which read the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rows(PNG_IMAGE_SIZE(image));
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, rows.data(), stride, nullptr)) {
        why = std::string("the PNG is damaged: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The outputs are written from here on, so a failed decode leaves width, height and pixels as
    // they were.
    pixels.resize(static_cast<size_t>(count));
    // The rows already start at the bottom, so pixels copy across in order, four bytes each.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32(rows[4 * i], rows[4 * i + 1], rows[4 * i + 2], rows[4 * i + 3]);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool ImageConversion::LoadImage(Texture2D& texture, const std::vector<std::uint8_t>& data) {
    int w = 0, h = 0;
    std::vector<Color32> pixels;
    std::string why;
    if (!DecodePNG(data, w, h, pixels, why)) {
        Debug::LogWarning(kTag, "LoadImage: " + why);
        return false;
    }
    texture.format = TextureFormat::RGBA32;
    texture.Reinitialize(w, h);
    texture.SetPixels32(pixels);
    texture.Apply();
    return true;
}

}  // namespace Engine
