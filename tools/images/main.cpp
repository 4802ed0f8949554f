// zephyn-imagegen --out DIR: writes the images the content refers to into DIR/render/images.
// Each sun system's logo is a white emblem on a clear ground (the game tints it with the system's
// logo colour): a ring around a motif of the system's instrument, drawn with soft edges.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;

// Coverage of a shape given as a signed distance in pixels (negative inside).
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float Segment(float px, float py, float ax, float ay, float bx, float by, float halfWidth) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    const float dx = px - (ax + vx * t), dy = py - (ay + vy * t);
    return std::sqrt(dx * dx + dy * dy) - halfWidth;
}

// Distance to the motif at (x, y), in pixels from the image centre, y up.
using Motif = std::function<float(float x, float y)>;

float Ring(float x, float y, float radius, float halfWidth) { return std::fabs(std::sqrt(x * x + y * y) - radius) - halfWidth; }

bool Write(const std::string& path, const Motif& motif) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4), 255);
    for (int row = 0; row < kSize; ++row)
        for (int col = 0; col < kSize; ++col) {
            const float x = static_cast<float>(col) + 0.5f - kSize / 2.0f;
            const float y = kSize / 2.0f - (static_cast<float>(row) + 0.5f);
            const float d = std::min(Ring(x, y, 110.0f, 7.0f), motif(x, y));
            rgba[static_cast<size_t>((row * kSize + col) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(Cover(d) * 255.0f));
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kSize;
    image.height = kSize;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), kSize * 4, nullptr)) {
        std::fprintf(stderr, "zephyn-imagegen: cannot write %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: zephyn-imagegen --out DIR\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(out) / "render" / "images";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "zephyn-imagegen: cannot make %s: %s\n", dir.string().c_str(), error.message().c_str());
        return 1;
    }

    // Circuit: a square of traces with a node at each corner.
    const Motif circuit = [](float x, float y) {
        float d = std::max(std::fabs(x), std::fabs(y)) - 50.0f;
        d = std::fabs(d) - 6.0f;
        for (float sx : {-50.0f, 50.0f})
            for (float sy : {-50.0f, 50.0f}) d = std::min(d, std::sqrt((x - sx) * (x - sx) + (y - sy) * (y - sy)) - 14.0f);
        return d;
    };
    // Gong: a disc with a boss at its middle.
    const Motif gong = [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        return std::min(std::fabs(r - 62.0f) - 10.0f, r - 22.0f);
    };
    // Kalimba: tines of falling length, longest in the middle.
    const Motif kalimba = [](float x, float y) {
        float d = 1e9f;
        for (int i = -3; i <= 3; ++i) {
            const float tx = static_cast<float>(i) * 22.0f;
            const float top = 70.0f - static_cast<float>(std::abs(i)) * 14.0f;
            d = std::min(d, Segment(x, y, tx, -60.0f, tx, top, 6.0f));
        }
        return d;
    };
    // Krar: a lyre's two arms, its yoke and five strings.
    const Motif krar = [](float x, float y) {
        float d = std::min(Segment(x, y, -30, -70, -70, 70, 7), Segment(x, y, 30, -70, 70, 70, 7));
        d = std::min(d, Segment(x, y, -74, 66, 74, 66, 7));
        d = std::min(d, Segment(x, y, -34, -72, 34, -72, 7));
        for (int i = -2; i <= 2; ++i) {
            const float sx = static_cast<float>(i) * 13.0f;
            d = std::min(d, Segment(x, y, sx, -72, sx * 1.8f, 66, 2.5f));
        }
        return d;
    };
    bool ok = true;
    ok &= Write((dir / "CircuitLogo.png").string(), circuit);
    ok &= Write((dir / "GongLogo.png").string(), gong);
    ok &= Write((dir / "KalimbaLogo.png").string(), kalimba);
    ok &= Write((dir / "KrarLogo.png").string(), krar);
    return ok ? 0 : 1;
}
