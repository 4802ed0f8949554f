#pragma once
// CanvasScaler: how many screen pixels one canvas unit covers on the root canvas of its object.
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

class CanvasScaler : public Behaviour {
    ZE_OBJECT(CanvasScaler, "Engine.CanvasScaler", Behaviour)

public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: the factor itself.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the layout's authored screen size, and how far the factor follows the
    // height (1) rather than the width (0); blended in log space, so 0.5 is the geometric mean.
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

    // The factor for a screen of that size; never zero or negative (falls back to 1).
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace Engine
