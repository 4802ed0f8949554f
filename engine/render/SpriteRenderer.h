#pragma once
// Sprites: a rectangle of a texture with a pivot, drawn in the world by SpriteRenderer (and by
// the UI's images).
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace Engine {

class Sprite : public Object {
    ZE_OBJECT(Sprite, "Engine.Sprite", Object)

public:
    Ref<Texture2D> texture;
    // In texture pixels, origin bottom-left; an empty rect means the whole texture.
    Rect rect;
    // 0..1 of the rect; (0.5, 0.5) is the centre.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    template <class V>
    void Reflect(V& v) {
        v("texture", texture);
        v("rect", rect);
        v("pivot", pivot);
        v("pixelsPerUnit", pixelsPerUnit);
    }

    // A sprite owned by the asset store.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit = 100.0f);
    // rect, or the whole texture when rect is empty.
    Rect textureRect() const;
    // Size in world units (pixels / pixelsPerUnit).
    Vector2 worldSize() const;
};

class SpriteRenderer : public Renderer {
    ZE_OBJECT(SpriteRenderer, "Engine.SpriteRenderer", Renderer)

public:
    Ref<Sprite> sprite;
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("sprite", sprite);
        v("color", color);
        v("flipX", flipX);
        v("flipY", flipY);
    }
    Bounds localBounds() const override;
};

}  // namespace Engine
