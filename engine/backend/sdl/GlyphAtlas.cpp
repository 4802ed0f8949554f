/*
 * Turns characters into small bitmaps inside one GL texture and remembers where each one lies. Get
 * looks in the map first; on a miss it has FreeType render the character, places the bitmap at the
 * pen and uploads it. When no room is left it sets a flag that turns new glyphs away until
 * BeginFrame empties the map and resets the pen.
 */
#include "engine/backend/sdl/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "engine/core/Debug.h"

namespace Engine::Sdl {
namespace {
constexpr LogTag kText{"Text"};

const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

struct GlyphAtlas::Fonts {
    FT_Library library = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
};

GlyphAtlas::GlyphAtlas() : _fonts(new Fonts) {}

GlyphAtlas::~GlyphAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
    // Faces belong to the library, so they are released before it.
    if (_fonts->bold) FT_Done_Face(_fonts->bold);
    if (_fonts->regular) FT_Done_Face(_fonts->regular);
    if (_fonts->library) FT_Done_FreeType(_fonts->library);
    delete _fonts;
}

bool GlyphAtlas::Init() {
    if (FT_Init_FreeType(&_fonts->library) != 0) {
        Debug::LogError(kText, "FreeType does not start; texts are not drawn.");
        return false;
    }
    if (FT_New_Face(_fonts->library, kRegularFont, 0, &_fonts->regular) != 0) {
        Debug::LogError(kText, std::string("no font at ") + kRegularFont + "; install fonts-dejavu-core to draw texts.");
        return false;
    }
    if (FT_New_Face(_fonts->library, kBoldFont, 0, &_fonts->bold) != 0) {
        Debug::LogWarning(kText, std::string("no bold font at ") + kBoldFont + "; bold texts use the regular face.");
        // Get and the destructor both test this pointer, so it must be null when there is no bold
        // face.
        _fonts->bold = nullptr;
    }
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    std::vector<unsigned char> zero(static_cast<size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GlyphAtlas::BeginFrame() {
    if (!_full) return;
    _glyphs.clear();
    _penX = _penY = 1;
    _shelfHeight = 0;
    _full = false;
}

const Glyph* GlyphAtlas::Get(char32_t c, int pixelSize, bool bold) {
    // The texture is made last in Init, so a non-zero name also means the regular face is loaded.
    if (!_texture || pixelSize <= 0) return nullptr;
    FT_Face face = bold && _fonts->bold ? _fonts->bold : _fonts->regular;
    // Keyed by the face really used: without a bold font, bold and regular requests share one
    // entry.
    const auto key = std::make_tuple(face == _fonts->bold, pixelSize, c);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    // Glyphs cached before the texture ran full are still served above; only new ones are refused.
    if (_full) return nullptr;

    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Glyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.bearingX = face->glyph->bitmap_left;
    glyph.bearingY = face->glyph->bitmap_top;
    if (glyph.width > 0 && glyph.height > 0) {
        // A glyph too big even for an empty texture is refused without setting _full, since
        // starting over would not help.
        if (glyph.width + 2 > kSize || glyph.height + 2 > kSize) return nullptr;
        // With the pen at x 1000, a glyph 30 wide needs 1031 > 1024, so it opens a new shelf; from
        // y 1 and a shelf height of 20 that shelf starts at y 22, one row clear.
        if (_penX + glyph.width + 1 > kSize) {
            _penX = 1;
            _penY += _shelfHeight + 1;
            _shelfHeight = 0;
        }
        if (_penY + glyph.height + 1 > kSize) {
            _full = true;
            return nullptr;
        }
        glBindTexture(GL_TEXTURE_2D, _texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // FreeType rows may be longer than the glyph is wide; at one byte a pixel the pitch is the
        // row length. It is set back to 0 below because this is context-wide state that other
        // uploads would inherit.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, bitmap.pitch);
        glTexSubImage2D(GL_TEXTURE_2D, 0, _penX, _penY, glyph.width, glyph.height, GL_RED, GL_UNSIGNED_BYTE,
                        bitmap.buffer);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glyph.u0 = static_cast<float>(_penX) / kSize;
        glyph.v0 = static_cast<float>(_penY) / kSize;
        glyph.u1 = static_cast<float>(_penX + glyph.width) / kSize;
        glyph.v1 = static_cast<float>(_penY + glyph.height) / kSize;
        _penX += glyph.width + 1;
        if (glyph.height > _shelfHeight) _shelfHeight = glyph.height;
    }
    // Map entries don't move on later inserts, so the pointer holds until BeginFrame clears the
    // map.
    return &_glyphs.emplace(key, glyph).first->second;
}

}  // namespace Engine::Sdl
