#pragma once
// Graphic: a UI element that draws into its rectangle and can take pointer hits.
#include "engine/core/Animatable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour, public IAnimatable {
    ZE_OBJECT(Graphic, "Engine.Graphic", Behaviour)

public:
    Color color = Color::white;
    // Whether pointer raycasts can hit this graphic.
    bool raycastTarget = true;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    // The rectangle; null when the object has none.
    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above the object; null outside any canvas.
    Canvas* canvas() const;
    // color with its alpha multiplied by the canvas groups above: what is drawn.
    Color drawColor() const;
    // Whether a screen point (pixels, bottom-left) lies on this graphic and it takes hits:
    // active, enabled, raycastTarget, not under a group that lets hits through, inside the masks above.
    bool Raycast(const Vector2& screenPoint) const;

    // Clips drive "color.r|g|b|a".
    bool SetAnimatedFloat(const std::string& property, float value) override;

    // Natural size for layout (fitters and layout groups); 0 when the graphic has none.
    virtual float preferredWidth() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }
};

}  // namespace Engine
