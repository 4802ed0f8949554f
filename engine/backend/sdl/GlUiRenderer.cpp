/*
 * Draws the UI graphics in Canvas::DrawList order as alpha-blended quads in screen pixels. For
 * each graphic, Draw works out a Frame that maps local units to the screen and sets the scissor
 * box from its masks, then sends it to DrawText, DrawSprite or LocalQuad. These all end in Quad,
 * which collects vertices for as long as mode and texture stay the same; Flush uploads and draws
 * them. Anything that changes GL state affecting queued quads must call Flush first. Init has to
 * succeed before Draw does anything.
 */
#include "engine/backend/sdl/GlUiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/sdl/GlShared.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/core/Debug.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::Sdl {
namespace {

// Positions arrive in pixels from the bottom-left and are mapped to -1..1: x = 480 on a 1920-wide
// screen gives 480 / 1920 * 2 - 1 = -0.5.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// uMode: 0 flat colour, 1 RGBA texture, 2 coverage in the red channel (glyphs).
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) c *= texture(uTexture, vUv);
    else if (uMode == 2) c.a *= texture(uTexture, vUv).r;
    fragColor = c;
}
)";

struct Vertex {
    float x, y, u, v, r, g, b, a;
};

struct Point {
    float x, y;
};

// Decodes one UTF-8 code point at i and advances i; a bad byte reads as itself.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    // The lead byte tells how many bytes follow. ASCII and stray continuation bytes (0x80 to 0xBF)
    // give 0 and are returned as they are, as is a lead byte whose sequence would run past the
    // end.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<size_t>(extra) > s.size()) return c;
    // The shift leaves only the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F,
    // so C3 gives 3; then 3 * 64 + 0x29 = 233, which is U+00E9.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i]);
        if ((next & 0xC0) != 0x80) return c;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

std::u32string Decode(const std::string& s) {
    std::u32string out;
    // NextCodePoint moves i on by at least one byte, so the loop ends even on malformed text.
    for (size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
    return out;
}

// A graphic's rectangle on screen: its bottom-left corner and the screen vectors of one local
// unit along x and y, so rotated and scaled rectangles map too.
struct Frame {
    Rect local;
    Point origin{0, 0};
    Point ex{1, 0}, ey{0, 1};

    // A point given in local units from the rectangle's bottom-left corner.
    Point Map(float px, float py) const { return {origin.x + ex.x * px + ey.x * py, origin.y + ex.y * px + ey.y * py}; }
    // Screen pixels per local unit, measured along the local x axis as a length, so rotation does
    // not change it: ex = (0, 2) gives 2.
    float pixelScale() const { return std::sqrt(ex.x * ex.x + ex.y * ex.y); }
};

// Divides the screen edges by the local size to get the vectors of one unit. With corners at x =
// 100 and x = 300 and a local width of 100, ex is (2, 0). False when the graphic has no
// RectTransform.
bool FrameOf(const Graphic& graphic, Frame& frame) {
    RectTransform* rt = graphic.rectTransform();
    if (!rt) return false;
    std::array<Vector3, 4> corners;  // bottom-left, top-left, top-right, bottom-right
    rt->GetWorldCorners(corners);
    frame.local = rt->rect();
    frame.origin = {corners[0].x, corners[0].y};
    // A side of zero length has no direction to measure, so the canvas scale along the unrotated
    // axis stands in. This avoids dividing by zero and gives text in a zero-width box a scale for
    // its glyphs.
    float fallback = 1.0f;
    if (Canvas* c = graphic.canvas()) fallback = c->scaleFactor();
    if (frame.local.width != 0)
        frame.ex = {(corners[3].x - corners[0].x) / frame.local.width, (corners[3].y - corners[0].y) / frame.local.width};
    else
        frame.ex = {fallback, 0};
    if (frame.local.height != 0)
        frame.ey = {(corners[1].x - corners[0].x) / frame.local.height, (corners[1].y - corners[0].y) / frame.local.height};
    else
        frame.ey = {0, fallback};
    return true;
}

// A texture worth binding: one with pixels, or one that names an image file.
const Texture2D* WithPixels(const Texture* texture) {
    const auto* t = dynamic_cast<const Texture2D*>(texture);
    if (!t) return nullptr;
    // File textures pass before the size test, so the result may have a width or height of 0;
    // DrawSprite checks again before dividing by them.
    if (GlTextureCache::FromFile(t)) return t;
    if (t->width <= 0 || t->height <= 0) return nullptr;
    return t;
}

}  // namespace

// Holds the GL objects and the current batch. All vertices in batch share batchMode and
// batchTexture, so those two may change only after a Flush. Flush itself relies on the program and
// vertex array that Draw has bound.
struct GlUiRenderer::Impl {
    GLuint program = 0, vao = 0, vbo = 0;
    GLint uScreen = -1, uMode = -1, uTexture = -1;
    GlyphAtlas atlas;
    bool hasFont = false;

    GlTextureCache textures;

    std::vector<Vertex> batch;
    int batchMode = 0;
    GLuint batchTexture = 0;

    // Runs before the members' own destructors, so the textures in the cache are deleted after
    // these objects; the GL context must still be current throughout.
    ~Impl() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (program) glDeleteProgram(program);
    }

    GLuint TextureFor(const Texture2D* t) { return textures.For(t); }

    // Textures whose objects are gone give their GL names back.
    void DropDeadTextures() { textures.DropDead(); }

    void Flush() {
        if (batch.empty()) return;
        glUniform1i(uMode, batchMode);
        // Bound here and not when the quad is queued, because uploading another texture in between
        // changes the binding. Flat batches carry texture 0 and skip this, since mode 0 does not
        // sample.
        if (batchTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, batchTexture);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        // The mode and texture are kept, so further quads of the same kind start the next batch
        // without another flush.
        batch.clear();
    }

    // A quad p0..p3 (bottom-left, bottom-right, top-right, top-left) with texture coordinates
    // (u0, v0) at the bottom-left and (u1, v1) at the top-right.
    void Quad(int mode, GLuint texture, const std::array<Point, 4>& p, float u0, float v0, float u1, float v1,
              const Color& c) {
        // Flat quads are all given texture 0, so they join one batch whatever the caller passed.
        if (mode == 0) texture = 0;
        if (mode != batchMode || texture != batchTexture) {
            Flush();
            batchMode = mode;
            batchTexture = texture;
        }
        const Vertex v[4] = {{p[0].x, p[0].y, u0, v0, c.r, c.g, c.b, c.a},
                             {p[1].x, p[1].y, u1, v0, c.r, c.g, c.b, c.a},
                             {p[2].x, p[2].y, u1, v1, c.r, c.g, c.b, c.a},
                             {p[3].x, p[3].y, u0, v1, c.r, c.g, c.b, c.a}};
        // Two triangles share the diagonal from bottom-left to top-right. The corners are repeated
        // because Flush draws without an index buffer.
        for (int k : {0, 1, 2, 0, 2, 3}) batch.push_back(v[k]);
    }

    // A local-space rectangle of a frame, showing the part uv of a texture (or a flat colour).
    void LocalQuad(const Frame& f, const Rect& r, const Texture2D* texture, const Rect& uv, const Color& c) {
        // Map counts from the rectangle's corner while r uses the same local space as f.local, so
        // the corner is subtracted: with f.local.x = -50, an r.x of -20 becomes 30.
        const float x0 = r.x - f.local.x, y0 = r.y - f.local.y;
        const std::array<Point, 4> p = {f.Map(x0, y0), f.Map(x0 + r.width, y0), f.Map(x0 + r.width, y0 + r.height),
                                        f.Map(x0, y0 + r.height)};
        const GLuint id = texture ? TextureFor(texture) : 0;
        // A texture that yields no GL name falls back to a flat quad in colour c.
        Quad(id ? 1 : 0, id, p, uv.x, uv.y, uv.x + uv.width, uv.y + uv.height, c);
    }

    // r and uv are taken by value, so the fill below cuts copies. The uv passed in is used only
    // when the sprite has no texture with a known size; filled may be null.
    void DrawSprite(const Frame& f, Rect r, const Sprite* sprite, Rect uv, const Image* filled, const Color& c) {
        const Texture2D* texture = sprite ? WithPixels(sprite->texture.get()) : nullptr;
        if (texture && texture->width > 0 && texture->height > 0) {
            // Turns the sprite's pixel rectangle into 0..1 coordinates: x = 64 in a texture 256
            // wide becomes 0.25.
            const Rect tr = sprite->textureRect();
            uv = Rect(tr.x / static_cast<float>(texture->width), tr.y / static_cast<float>(texture->height),
                      tr.width / static_cast<float>(texture->width), tr.height / static_cast<float>(texture->height));
        }
        if (filled && filled->type == Image::Type::Filled) {
            const float amount = std::clamp(filled->fillAmount, 0.0f, 1.0f);
            if (amount <= 0.0f) return;
            // Radial fills are shown whole: only the straight fills cut the quad.
            if (filled->fillMethod == Image::FillMethod::Horizontal) {
                // The quad and its uv lose the same share, so the image is uncovered and not
                // squeezed. With width 200 and amount 0.25 the cut is 150: origin 1 moves the left
                // edge by 150 and keeps the rightmost 50, other origins keep the leftmost 50.
                const float cut = r.width * (1.0f - amount), ucut = uv.width * (1.0f - amount);
                if (filled->fillOrigin == 1) {
                    r.x += cut;
                    uv.x += ucut;
                }
                r.width -= cut;
                uv.width -= ucut;
            } else if (filled->fillMethod == Image::FillMethod::Vertical) {
                // The same cut along y, which grows upwards: origin 1 keeps the top part, other
                // origins the bottom.
                const float cut = r.height * (1.0f - amount), vcut = uv.height * (1.0f - amount);
                if (filled->fillOrigin == 1) {
                    r.y += cut;
                    uv.y += vcut;
                }
                r.height -= cut;
                uv.height -= vcut;
            }
        }
        LocalQuad(f, r, texture, uv, c);
    }

    void DrawText(const Text& text, const Frame& f) {
        if (!hasFont) return;
        const std::vector<TextLine> lines = text.lines();
        // Which laid-out characters are shown: the lines hold the characters of the whole text
        // in order, less the spaces dropped at wraps and the breaks, so a walk along the plain
        // text finds each one's index.
        const std::u32string plain = Decode(RichText::PlainText(text.runs()));
        const int shown = RichText::CharacterCount(text.visibleRuns());
        size_t cursor = 0;
        // Has to be called exactly once per laid-out character, in order, hidden ones included,
        // since each call moves the cursor. For "ab cd" wrapped after "ab", looking for c skips
        // the space and finds index 3; with 3 characters shown, c stays hidden.
        auto visible = [&](char32_t c) {
            while (cursor < plain.size() && plain[cursor] != c) ++cursor;
            const bool v = cursor < plain.size() && static_cast<int>(cursor) < shown;
            // Steps past the match, so a doubled letter finds its second copy next time.
            if (cursor < plain.size()) ++cursor;
            return v;
        };

        float total = 0.0f;
        for (const TextLine& l : lines) total += l.height;
        const int align = static_cast<int>(text.alignment);
        // Reads the alignment as a 3 x 3 grid, row by row: value 5 gives column 2 (right) and row
        // 1 (middle).
        const int column = align % 3, row = align / 3;
        const float w = f.local.width, h = f.local.height;
        // Height of the text's top edge above the bottom of the box. For a box of 100 and lines
        // totalling 40 this is 100, 70 or 40 for the top, middle and bottom rows.
        float top = row == 0 ? h : row == 1 ? (h + total) * 0.5f : total;
        const float scale = f.pixelScale();
        // Runs carry the text's own colour already; only the canvas groups' fade is left to apply.
        const float alpha = CanvasGroup::GroupAlpha(text.gameObject());

        for (const TextLine& line : lines) {
            // DejaVu's ascent is 1901 of its 2384-unit line: the baseline sits that far down.
            const float baseline = top - line.height * (1901.0f / 2384.0f);
            float pen = column == 0 ? 0.0f : column == 1 ? (w - line.width) * 0.5f : w - line.width;
            for (const TextRun& run : line.runs) {
                Color c = run.color;
                c.a *= alpha;
                if (run.kind == TextRun::Kind::Sprite) {
                    const float em = run.size;
                    // An inline sprite is looked up as a single character, U+FFFC, so the cursor
                    // stays in step with the plain text.
                    if (visible(U'\uFFFC')) {
                        const float y0 = baseline - em * 0.2f;
                        Quad(0, 0, {f.Map(pen, y0), f.Map(pen + em, y0), f.Map(pen + em, y0 + em), f.Map(pen, y0 + em)},
                             0, 0, 0, 0, c);
                    }
                    // Moves on even when the sprite is hidden, so revealing text gradually does
                    // not shift what is already on screen.
                    pen += RichText::RunWidth(run);
                    continue;
                }
                if (run.kind != TextRun::Kind::Glyphs) continue;
                // Glyphs are requested at their final pixel size: size 20 at scale 1.5 asks for
                // 30. The minimum of 1 covers tiny or zero scales.
                const int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
                for (size_t i = 0; i < run.text.size();) {
                    const char32_t cp = NextCodePoint(run.text, i);
                    const bool show = visible(cp);
                    // A hidden character asks nothing of the atlas, yet it still moves the cursor
                    // above and the pen below.
                    const Glyph* g = show ? atlas.Get(cp, px, run.bold) : nullptr;
                    if (g && g->width > 0) {
                        // Only the pen position goes through the frame. Bearings and glyph sizes
                        // are already screen pixels, because px includes the scale.
                        const Point o = f.Map(pen, baseline);
                        const float x0 = o.x + static_cast<float>(g->bearingX);
                        const float y1 = o.y + static_cast<float>(g->bearingY);
                        const float y0 = y1 - static_cast<float>(g->height);
                        const float x1 = x0 + static_cast<float>(g->width);
                        // Italics lean the top of the glyph by a fifth of its height above the baseline.
                        const float lean = run.italic ? 0.2f : 0.0f;
                        // The shift is measured from the baseline: an edge 20 pixels above it
                        // moves 4 to the right, and one 5 below it moves 1 to the left.
                        const float b0 = (y0 - o.y) * lean, b1 = (y1 - o.y) * lean;
                        // The atlas rows run top of the glyph first, so v grows downwards.
                        Quad(2, atlas.texture(), {Point{x0 + b0, y0}, Point{x1 + b0, y0}, Point{x1 + b1, y1}, Point{x0 + b1, y1}},
                             g->u0, g->v1, g->u1, g->v0, c);
                    }
                    // Uses the unscaled run size because the pen is in local units; Map applies
                    // the scale.
                    pen += RichText::Advance(cp, run.size, run.bold);
                }
            }
            top -= line.height;
        }
    }
};

GlUiRenderer::GlUiRenderer() : _impl(std::make_unique<Impl>()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Impl to destroy it.
GlUiRenderer::~GlUiRenderer() = default;

bool GlUiRenderer::Init() {
    Impl& g = *_impl;
    g.program = BuildProgram(kVertexShader, kFragmentShader, "UI renderer");
    if (!g.program) return false;
    g.uScreen = glGetUniformLocation(g.program, "uScreen");
    g.uMode = glGetUniformLocation(g.program, "uMode");
    g.uTexture = glGetUniformLocation(g.program, "uTexture");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    // The vertex array remembers the layout and the buffer behind each attribute, so Draw only has
    // to bind it again. Position, uv and colour start at bytes 0, 8 and 16 of each vertex.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    // A missing font does not fail Init; DrawText returns early and the other graphics still draw.
    g.hasFont = g.atlas.Init();
    return true;
}

void GlUiRenderer::Draw(int width, int height) {
    Impl& g = *_impl;
    if (!g.program || width <= 0 || height <= 0) return;
    const std::vector<Graphic*> graphics = Canvas::DrawList();
    // Done before the check for an empty list, so dead textures are released even while no UI is
    // showing.
    g.DropDeadTextures();
    if (graphics.empty()) return;
    g.atlas.BeginFrame();

    glViewport(0, 0, width, height);
    // With depth testing off, list order alone decides what covers what: later graphics are
    // blended over earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.program);
    glUniform2f(g.uScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(g.uTexture, 0);
    glBindVertexArray(g.vao);

    // Masks become the scissor box; a change of box ends the batch drawn under the old one.
    bool scissoring = false;
    std::array<GLint, 4> box{0, 0, 0, 0};
    for (Graphic* graphic : graphics) {
        Frame f;
        if (!FrameOf(*graphic, f)) continue;
        Rect clip;
        const bool clipped = RectMask::ClipRectFor(graphic->gameObject(), clip);
        std::array<GLint, 4> want{0, 0, 0, 0};
        if (clipped) {
            // Clamped first because converting a float outside int's range is undefined. Rounding
            // outwards keeps partly covered pixels: a clip from 10.4 to 20.2 becomes 10 to 21, a
            // width of 11.
            const auto x0 = static_cast<GLint>(std::floor(std::clamp(clip.xMin(), -1e6f, 1e6f)));
            const auto y0 = static_cast<GLint>(std::floor(std::clamp(clip.yMin(), -1e6f, 1e6f)));
            const auto x1 = static_cast<GLint>(std::ceil(std::clamp(clip.xMax(), -1e6f, 1e6f)));
            const auto y1 = static_cast<GLint>(std::ceil(std::clamp(clip.yMax(), -1e6f, 1e6f)));
            want = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            // Nothing of the graphic can show, so it is skipped with the current batch and scissor
            // box left alone.
            if (want[2] == 0 || want[3] == 0) continue;
        }
        if (clipped != scissoring || (clipped && want != box)) {
            // Queued quads belong to the old box, so they must be drawn before the scissor state
            // changes.
            g.Flush();
            if (clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(want[0], want[1], want[2], want[3]);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            scissoring = clipped;
            box = want;
        }
        const Color c = graphic->drawColor();
        // Text has no test of c.a, because it is drawn in its runs' colours and not in c.
        if (auto* text = dynamic_cast<Text*>(graphic)) {
            g.DrawText(*text, f);
        } else if (auto* image = dynamic_cast<Image*>(graphic)) {
            if (c.a > 0) g.DrawSprite(f, image->drawRect(), image->sprite.get(), Rect(0, 0, 1, 1), image, c);
        } else if (auto* raw = dynamic_cast<RawImage*>(graphic)) {
            if (c.a > 0) g.LocalQuad(f, f.local, WithPixels(raw->texture.get()), raw->uvRect, c);
        } else if (auto* vector = dynamic_cast<VectorImage*>(graphic)) {
            if (c.a > 0) g.DrawSprite(f, f.local, vector->sprite.get(), Rect(0, 0, 1, 1), nullptr, c);
        }
    }
    // The last batch has to go out while its scissor box, program and vertex array are still set.
    g.Flush();
    // Left on, the scissor test would also cut later draws and glClear.
    if (scissoring) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace Engine::Sdl
