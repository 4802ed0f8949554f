#pragma once
// Textures as data: sizes, sampling switches and, for Texture2D, the pixels. Drawing them is the
// window back end's job; headless they are what game code and tests read and write.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/math/Color.h"

namespace Engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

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

    // Out-of-range coordinates are clamped (wrapMode Clamp) or wrapped (any other mode).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    std::vector<Color32> GetPixels32() const { return _pixels; }
    // Takes the pixels row by row from the bottom; a list of the wrong size is refused (logged).
    void SetPixels32(const std::vector<Color32>& pixels);
    // Resizes, keeping no pixels (all opaque white).
    void Reinitialize(int width, int height);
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

    template <class V>
    void Reflect(V& v) {
        Texture::Reflect(v);
        v("depth", depth);
    }

private:
    bool _created = false;
    int _writes = 0;
};

}  // namespace Engine
