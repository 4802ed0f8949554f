#pragma once
// Glyphs rasterised with FreeType into one single-channel GL texture, cached by font, pixel size
// and code point. Shelf packing; when the texture is full the cache starts over at the next frame,
// so a frame never draws from a glyph that was overwritten under it. Needs a current GL context.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace Engine::Sdl {

struct Glyph {
    // Texture coordinates of the bitmap in the atlas (0..1, v down the rows as uploaded).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Bitmap size and offset from the pen on the baseline, in pixels (y up).
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;
};

class GlyphAtlas {
public:
    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Loads the fonts and makes the texture. False (logged) when the regular font is missing.
    bool Init();
    // Starts over when the texture ran full during the last frame.
    void BeginFrame();
    // The glyph at a pixel size; null when it cannot be made (no font, atlas full this frame).
    // A glyph with no pixels (a space) has width 0.
    const Glyph* Get(char32_t c, int pixelSize, bool bold);
    GLuint texture() const { return _texture; }

private:
    static constexpr int kSize = 1024;
    struct Fonts;
    Fonts* _fonts = nullptr;
    GLuint _texture = 0;
    int _penX = 1, _penY = 1, _shelfHeight = 0;
    bool _full = false;
    std::map<std::tuple<bool, int, char32_t>, Glyph> _glyphs;
};

}  // namespace Engine::Sdl
