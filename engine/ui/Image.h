#pragma once
// Image: a sprite (or a plain colour without one) drawn into the rectangle, optionally filled
// only in part (progress bars, radial timers).
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
    ZE_OBJECT(Image, "Engine.Image", Graphic)

public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    Ref<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // 0..1 of the image shown when type is Filled; drawn clamped.
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    int fillOrigin = 0;
    // Draws the sprite at its own aspect, centred in the rectangle.
    bool preserveAspect = false;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("sprite", sprite);
        v("type", type);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount);
        v("fillClockwise", fillClockwise);
        v("fillOrigin", fillOrigin);
        v("preserveAspect", preserveAspect);
    }

    // The part of the rectangle the sprite covers, in local space (preserveAspect applied).
    Rect drawRect() const;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    float preferredWidth() const override;
    float preferredHeight() const override;
};

}  // namespace Engine
