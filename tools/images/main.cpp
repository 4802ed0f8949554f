// zephyn-imagegen --out DIR [--font FILE] [--title NAME]...: writes the images the content refers
// to into DIR/render/images, all white on a clear ground (the game tints them):
// - each sun system's logo: a ring around a motif of the system's instrument, drawn with soft
//   edges;
// - each named planet's title (NAMETitle.png): the name in capitals, for the planet's header quad,
//   which is authored four times as wide as high, so the square image holds the letters at a
//   quarter of their width;
// - the credits' logo: a plate with the game's name cut out above a cut-out wave.
// The letters come from the font file (the bold face the window uses by default).
#include <ft2build.h>
#include FT_FREETYPE_H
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

// A white image of width x height whose alpha is the coverage, 0..1, row by row from the top.
bool WritePng(const std::string& path, int width, int height, const std::vector<float>& coverage) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width * height * 4), 255);
    for (size_t i = 0; i < coverage.size(); ++i)
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(coverage[i], 0.0f, 1.0f) * 255.0f));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr)) {
        std::fprintf(stderr, "zephyn-imagegen: cannot write %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

bool Write(const std::string& path, const Motif& motif) {
    std::vector<float> coverage(static_cast<size_t>(kSize * kSize));
    for (int row = 0; row < kSize; ++row)
        for (int col = 0; col < kSize; ++col) {
            const float x = static_cast<float>(col) + 0.5f - kSize / 2.0f;
            const float y = kSize / 2.0f - (static_cast<float>(row) + 0.5f);
            coverage[static_cast<size_t>(row * kSize + col)] = Cover(std::min(Ring(x, y, 110.0f, 7.0f), motif(x, y)));
        }
    return WritePng(path, kSize, kSize, coverage);
}

// Lettering from one font face; every call lays one line out centred in a box.
class Lettering {
public:
    ~Lettering() {
        if (_face) FT_Done_Face(_face);
        if (_library) FT_Done_FreeType(_library);
    }
    bool Open(const std::string& font) {
        if (FT_Init_FreeType(&_library) != 0 || FT_New_Face(_library, font.c_str(), 0, &_face) != 0) {
            std::fprintf(stderr, "zephyn-imagegen: cannot read the font %s\n", font.c_str());
            return false;
        }
        return true;
    }
    // Adds the coverage of text to the image (width pixels a row) inside the box (x, y from the
    // top left, w, h), as large as fits, the letters' widths multiplied by xScale.
    void Draw(const std::string& text, float xScale, int x, int y, int w, int h, int width, std::vector<float>& coverage) {
        FT_Matrix squeeze{static_cast<FT_Fixed>(std::lround(xScale * 65536.0f)), 0, 0, 0x10000};
        // Measured at one size, then set at the size that fills the box.
        int size = 100;
        float textW = 0, ascent = 0, descent = 0;
        for (int pass = 0; pass < 2; ++pass) {
            FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(size));
            FT_Set_Transform(_face, &squeeze, nullptr);
            textW = 0, ascent = 0, descent = 0;
            for (char c : text) {
                if (FT_Load_Char(_face, static_cast<FT_ULong>(static_cast<unsigned char>(c)), FT_LOAD_RENDER) != 0) continue;
                const FT_GlyphSlot g = _face->glyph;
                textW += static_cast<float>(g->advance.x) / 64.0f;
                ascent = std::max(ascent, static_cast<float>(g->bitmap_top));
                descent = std::max(descent, static_cast<float>(static_cast<int>(g->bitmap.rows) - g->bitmap_top));
            }
            if (pass == 1 || textW <= 0 || ascent + descent <= 0) break;
            const float fit = std::min(static_cast<float>(w) / textW, static_cast<float>(h) / (ascent + descent));
            size = std::max(4, static_cast<int>(std::floor(static_cast<float>(size) * fit)));
        }
        float pen = static_cast<float>(x) + (static_cast<float>(w) - textW) / 2.0f;
        const float baseline = static_cast<float>(y) + (static_cast<float>(h) - ascent - descent) / 2.0f + ascent;
        const int height = static_cast<int>(coverage.size()) / width;
        for (char c : text) {
            if (FT_Load_Char(_face, static_cast<FT_ULong>(static_cast<unsigned char>(c)), FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = _face->glyph;
            const int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
            const int top = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                    if (px < 0 || py < 0 || px >= width || py >= height) continue;
                    float& cell = coverage[static_cast<size_t>(py * width + px)];
                    const float ink = static_cast<float>(g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col]) / 255.0f;
                    cell = std::max(cell, ink);
                }
            pen += static_cast<float>(g->advance.x) / 64.0f;
        }
    }

private:
    FT_Library _library = nullptr;
    FT_Face _face = nullptr;
};

std::string Capitals(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A name fit for a file and a title: letters only, a handful of them.
bool PlainName(const std::string& name) {
    return !name.empty() && name.size() <= 32 &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool WriteTitle(const std::string& path, const std::string& name, Lettering& letters) {
    constexpr int kTitle = 256;
    std::vector<float> coverage(static_cast<size_t>(kTitle * kTitle), 0.0f);
    letters.Draw(Capitals(name), 0.25f, 4, 16, kTitle - 8, kTitle - 32, kTitle, coverage);
    return WritePng(path, kTitle, kTitle, coverage);
}

// 5:2, the shape of the credits' logo box. The middle band of the plate stays whole.
bool WriteCreditsLogo(const std::string& path, Lettering& letters) {
    constexpr int kW = 750, kH = 300;
    std::vector<float> name(static_cast<size_t>(kW * kH), 0.0f);
    letters.Draw("ZEPHYN", 1.0f, 60, 24, kW - 120, 108, kW, name);
    std::vector<float> coverage(name.size());
    for (int row = 0; row < kH; ++row)
        for (int col = 0; col < kW; ++col) {
            const float x = static_cast<float>(col) + 0.5f - kW / 2.0f;
            const float y = static_cast<float>(row) + 0.5f - kH / 2.0f;
            // A rounded plate, corners of radius 40.
            const float qx = std::fabs(x) - (kW / 2.0f - 40.0f), qy = std::fabs(y) - (kH / 2.0f - 40.0f);
            const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
                                  std::min(std::max(qx, qy), 0.0f) - 40.0f;
            // A wave across the lower band, a sound's line.
            const float waveY = 80.0f + 18.0f * std::sin(x / 38.0f);
            const float wave = std::fabs(x) < kW / 2.0f - 70.0f ? Cover(std::fabs(y - waveY) - 6.0f) : 0.0f;
            const float cut = std::max(name[static_cast<size_t>(row * kW + col)], wave);
            coverage[static_cast<size_t>(row * kW + col)] = Cover(outside) * (1.0f - cut);
        }
    return WritePng(path, kW, kH, coverage);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::vector<std::string> titles;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--out") out = argv[i + 1];
        else if (flag == "--font") font = argv[i + 1];
        else if (flag == "--title") titles.emplace_back(argv[i + 1]);
        else out.clear(), i = argc;
    }
    if (out.empty() || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: zephyn-imagegen --out DIR [--font FILE] [--title NAME]...\n");
        return 2;
    }
    for (const std::string& t : titles)
        if (!PlainName(t)) {
            std::fprintf(stderr, "zephyn-imagegen: a title must be 1 to 32 letters: \"%s\"\n", t.c_str());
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
    Lettering letters;
    if (!letters.Open(font)) return 1;
    bool ok = true;
    for (const std::string& t : titles) ok &= WriteTitle((dir / (t + "Title.png")).string(), t, letters);
    ok &= WriteCreditsLogo((dir / "CreditsLogo.png").string(), letters);
    ok &= Write((dir / "CircuitLogo.png").string(), circuit);
    ok &= Write((dir / "GongLogo.png").string(), gong);
    ok &= Write((dir / "KalimbaLogo.png").string(), kalimba);
    ok &= Write((dir / "KrarLogo.png").string(), krar);
    return ok ? 0 : 1;
}
