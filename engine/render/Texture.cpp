#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"

namespace Engine {

ZE_REGISTER(Texture)
ZE_REGISTER(Texture2D)
ZE_REGISTER(RenderTexture)

Texture2D::Texture2D(int w, int h) { Reinitialize(w, h); }

void Texture2D::Reinitialize(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(255, 255, 255, 255));
    ++_revision;
}

int Texture2D::Index(int x, int y) const {
    if (width <= 0 || height <= 0) return -1;
    if (_pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return -1;
    if (wrapMode == TextureWrapMode::Clamp) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
    } else {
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
    if (_pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) Reinitialize(width, height);
    int i = Index(x, y);
    if (i >= 0) _pixels[static_cast<size_t>(i)] = Color32(color);
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    ZE_RETURN_IF(pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height), Error,
                 LogTag{"Texture2D.SetPixels32"}, "the pixel list does not match the texture's size");
    _pixels = pixels;
}

namespace {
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
