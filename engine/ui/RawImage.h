#pragma once
// RawImage: a whole texture (or a part of it, by uvRect) drawn into the rectangle; used for
// textures made at run time such as render targets and video frames.
#include "engine/core/math/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class RawImage : public Graphic {
    ZE_OBJECT(RawImage, "Engine.RawImage", Graphic)

public:
    Ref<Texture> texture;
    // The part of the texture drawn, in 0..1 texture coordinates.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("texture", texture);
        v("uvRect", uvRect);
    }
};

class VectorImage : public Graphic {
    ZE_OBJECT(VectorImage, "Engine.VectorImage", Graphic)

public:
    // Vector artwork is drawn from a sprite made from it at import.
    Ref<Sprite> sprite;
    bool preserveAspect = false;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("sprite", sprite);
        v("preserveAspect", preserveAspect);
    }
};

}  // namespace Engine
