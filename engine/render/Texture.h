#pragma once
// Textures as data: sizes, sampling switches and, for Texture2D, the pixels. Drawing them is the
// window back end's job; headless they are what game code and tests read and write.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"

namespace Engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
// How a Texture2D's pixels are kept: RGB24 has no alpha (it reads as opaque).
enum class TextureFormat { RGB24 = 3, RGBA32 = 4 };

class Texture : public Object {
    ZE_OBJECT(Texture, "Engine.Texture", Object)

public:
    int width = 0;
    int height = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    // An image file under content for the window back end to upload; empty for generated textures.
    std::string source;

    template <class V>
    void Reflect(V& v) {
        v("width", width);
        v("height", height);
        v("filterMode", filterMode);
        v("wrapMode", wrapMode);
        v("source", source);
    }
};

class Texture2D : public Texture {
    ZE_OBJECT(Texture2D, "Engine.Texture2D", Texture)

public:
    Texture2D() = default;
    // A texture of the given size, filled with opaque white.
    Texture2D(int width, int height);
    // The mip chain switch is accepted for the callers' sake; textures here have one level.
    Texture2D(int width, int height, TextureFormat format, bool mipChain);

    TextureFormat format = TextureFormat::RGBA32;

    // Out-of-range coordinates are clamped (wrapMode Clamp) or wrapped (any other mode).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    std::vector<Color32> GetPixels32() const { return _pixels; }
    // Takes the pixels row by row from the bottom; a list of the wrong size is refused (logged).
    void SetPixels32(const std::vector<Color32>& pixels);
    // Resizes, keeping no pixels (all opaque white).
    void Reinitialize(int width, int height);
    // Copies the source rectangle (pixels, origin bottom-left) of the active render texture to
    // (destX, destY) here. Parts outside either texture are left out; without an active render
    // texture holding drawn pixels nothing changes (logged). Call Apply afterwards to upload.
    void ReadPixels(const Rect& source, int destX, int destY);
    // Marks the pixels as changed for the back end to upload.
    void Apply() { ++_revision; }
    int revision() const { return _revision; }

    template <class V>
    void Reflect(V& v) {
        Texture::Reflect(v);
    }

    static Texture2D* whiteTexture();
    static Texture2D* blackTexture();

private:
    int Index(int x, int y) const;
    std::vector<Color32> _pixels;
    int _revision = 0;
};

class RenderTexture : public Texture {
    ZE_OBJECT(RenderTexture, "Engine.RenderTexture", Texture)

public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth) : depth(depth) {
        this->width = width;
        this->height = height;
    }
    int depth = 24;

    // Headless textures have no memory to claim; the switch only tells the back end.
    bool Create() { return _created = width > 0 && height > 0; }
    void Release() { _created = false; }
    bool IsCreated() const { return _created; }
    // Counts the frames a camera or video wrote into the texture (tests).
    int writeCount() const { return _writes; }
    void NoteWrite() { ++_writes; }

    // What the window back end drew into the texture at the last camera render, rows from the
    // bottom; empty headless, where nothing is drawn.
    const std::vector<Color32>& pixels() const { return _pixels; }
    bool hasPixels() const { return !_pixels.empty(); }

    // The texture ReadPixels reads from; null when none is set or it has been destroyed.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    template <class V>
    void Reflect(V& v) {
        Texture::Reflect(v);
        v("depth", depth);
    }

private:
    friend class RenderBackend;
    bool _created = false;
    int _writes = 0;
    std::vector<Color32> _pixels;
};

}  // namespace Engine
