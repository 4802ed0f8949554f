/*
 * Turns a sprite's pixel rectangle into a size and a box in world units. textureRect() feeds
 * worldSize(), and localBounds() places that size around the pivot for Renderer::bounds() to
 * transform.
 */
#include "engine/render/SpriteRenderer.h"

#include <memory>

#include "engine/content/TypeRegistry.h"

namespace Engine {

ZE_REGISTER(Sprite)
ZE_REGISTER(SpriteRenderer)

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit) {
    auto s = std::make_unique<Sprite>();
    s->texture = Ref<Texture2D>(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    if (texture) s->SetName(texture->name());
    // Ownership passes to the asset store; the caller gets a plain pointer and must not delete it.
    return static_cast<Sprite*>(Assets::Adopt(std::move(s)));
}

Rect Sprite::textureRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    Texture2D* t = texture.get();
    return t ? Rect(0, 0, static_cast<float>(t->width), static_cast<float>(t->height)) : Rect();
}

Vector2 Sprite::worldSize() const {
    Rect r = textureRect();
    // A zero or negative scale falls back to 100, which avoids dividing by zero.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return {r.width / ppu, r.height / ppu};
}

Bounds SpriteRenderer::localBounds() const {
    Sprite* s = sprite.get();
    if (!s) return Bounds();
    Vector2 size = s->worldSize();
    // The pivot sits at the local origin: pivot (0, 0) with size 2 by 1 puts the centre at (1,
    // 0.5).
    Vector3 centre{(0.5f - s->pivot.x) * size.x, (0.5f - s->pivot.y) * size.y, 0};
    return Bounds(centre, Vector3(size.x, size.y, 0));
}

}  // namespace Engine
