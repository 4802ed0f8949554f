/*
 * Keeps a texture's pixels in memory, row after row, so pixel (x, y) is at y * width + x. GetPixel
 * and SetPixel find their place through Index, while ReadPixels copies a rectangle out of the
 * active render texture, which is one process-wide reference. The list can fall out of step with
 * width and height, so the methods compare the two before using it. The white and black textures
 * are built on demand and shared by their callers.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Engine {

ZE_REGISTER(Texture)
ZE_REGISTER(Texture2D)
ZE_REGISTER(RenderTexture)

Texture2D::Texture2D(int w, int h) { Reinitialize(w, h); }

Texture2D::Texture2D(int w, int h, TextureFormat textureFormat, bool) : format(textureFormat) { Reinitialize(w, h); }

void Texture2D::Reinitialize(int w, int h) {
    // Negative sizes become 0 before the product is taken, as they would turn into huge unsigned
    // numbers. The old pixels are lost and the new ones are opaque white.
    width = std::max(0, w);
    height = std::max(0, h);
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(255, 255, 255, 255));
    ++_revision;
}

// Returns -1 when the texture is empty or its list does not match its size; callers must test for
// that before indexing.
int Texture2D::Index(int x, int y) const {
    if (width <= 0 || height <= 0) return -1;
    if (_pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return -1;
    if (wrapMode == TextureWrapMode::Clamp) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
    } else {
        // The remainder of a negative number is negative in C++, hence the second step: with width
        // 4, x = -1 gives -1, then 3, then 3.
        x = ((x % width) + width) % width;
        y = ((y % height) + height) % height;
    }
    return y * width + x;
}

Color Texture2D::GetPixel(int x, int y) const {
    int i = Index(x, y);
    return i < 0 ? Color::clear : static_cast<Color>(_pixels[static_cast<size_t>(i)]);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    // After a size change made through the fields, the list is rebuilt in white before the write.
    // A texture without area still gets -1 from Index, and the write is dropped.
    if (_pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) Reinitialize(width, height);
    int i = Index(x, y);
    if (i >= 0) _pixels[static_cast<size_t>(i)] = Color32(color);
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    ZE_RETURN_IF(pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height), Error,
                 LogTag{"Texture2D.SetPixels32"}, "the pixel list does not match the texture's size");
    _pixels = pixels;
}

// Every check comes before the first write, so a refused read leaves this texture as it was.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    constexpr LogTag tag{"Texture2D.ReadPixels"};
    const RenderTexture* from = RenderTexture::active();
    ZE_RETURN_IF(!from, Warning, tag, "no active render texture to read from");
    ZE_RETURN_IF(!from->hasPixels(), Warning, tag, "the active render texture holds no drawn pixels");
    ZE_RETURN_IF(from->pixels().size() != static_cast<size_t>(from->width) * static_cast<size_t>(from->height), Warning,
                 tag, "the active render texture was resized after it was drawn; render it again");
    // NaN would slip through the clamps below, and casting it to int is undefined.
    ZE_RETURN_IF(!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) ||
                     !std::isfinite(source.height),
                 Warning, tag, "the source rectangle is not finite");
    if (_pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) Reinitialize(width, height);
    // Whole pixels of the source that lie inside the render texture; a pixel keeps its offset from
    // the source's corner, so a source reaching past the render texture's edge is cut, not moved.
    const double left = std::floor(static_cast<double>(source.x));
    const double bottom = std::floor(static_cast<double>(source.y));
    const double fromW = from->width, fromH = from->height;
    // Clamping happens in double, before the cast, because a large finite coordinate may not fit
    // an int.
    const int x0 = static_cast<int>(std::clamp(left, 0.0, fromW));
    const int y0 = static_cast<int>(std::clamp(bottom, 0.0, fromH));
    // The far edge is floored from the unrounded sum: x 1.5 with width 2 ends at 3, so columns 1
    // and 2 are read.
    const int x1 = static_cast<int>(std::clamp(std::floor(static_cast<double>(source.x) + source.width), 0.0, fromW));
    const int y1 = static_cast<int>(std::clamp(std::floor(static_cast<double>(source.y) + source.height), 0.0, fromH));
    const bool opaque = format == TextureFormat::RGB24;
    for (int sy = y0; sy < y1; ++sy) {
        const double dy = destY + (sy - bottom);
        if (dy < 0 || dy >= height) continue;
        for (int sx = x0; sx < x1; ++sx) {
            // Measured from the unclamped left edge: with source.x = -2 and destX = 0, column 0 of
            // the render texture lands in column 2 here. Pixels that fall outside this texture are
            // skipped.
            const double dx = destX + (sx - left);
            if (dx < 0 || dx >= width) continue;
            Color32 c = from->pixels()[static_cast<size_t>(sy) * static_cast<size_t>(from->width) + static_cast<size_t>(sx)];
            // RGB24 has no alpha channel, so the copied pixels are made opaque.
            if (opaque) c.a = 255;
            _pixels[static_cast<size_t>(dy) * static_cast<size_t>(width) + static_cast<size_t>(dx)] = c;
        }
    }
}

namespace {
Ref<RenderTexture>& ActiveRenderTexture() {
    static Ref<RenderTexture> active;
    return active;
}
// Drops the reference on a runtime reset, so no render texture stays active across it.
const int kResetHook = Runtime::AddResetHook([] { ActiveRenderTexture().Reset(); });
}  // namespace

RenderTexture* RenderTexture::active() { return ActiveRenderTexture().get(); }
void RenderTexture::SetActive(RenderTexture* texture) { ActiveRenderTexture() = Ref<RenderTexture>(texture); }

namespace {
// Fills the caller's cache on first use, and again whenever the cache answers null. The asset
// store owns the texture and all callers get the same one, so painting on it would show everywhere
// it is used.
Texture2D* Solid(Ref<Texture2D>& cache, const char* name, const Color& color) {
    if (Texture2D* t = cache.get()) return t;
    auto tex = std::make_unique<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, color);
    tex->SetName(name);
    auto* raw = static_cast<Texture2D*>(Assets::Adopt(std::move(tex)));
    cache = Ref<Texture2D>(raw);
    return raw;
}
}  // namespace

Texture2D* Texture2D::whiteTexture() {
    static Ref<Texture2D> cache;
    return Solid(cache, "White", Color::white);
}
Texture2D* Texture2D::blackTexture() {
    static Ref<Texture2D> cache;
    return Solid(cache, "Black", Color::black);
}

}  // namespace Engine
