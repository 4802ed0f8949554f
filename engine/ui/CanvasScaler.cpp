#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/math/Mathf.h"

namespace Engine {

ZE_REGISTER(CanvasScaler)

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    float f = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
        float logWidth = std::log2(screenWidth / referenceResolution.x);
        float logHeight = std::log2(screenHeight / referenceResolution.y);
        float match = Mathf::Clamp01(matchWidthOrHeight);
        f = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    return (f > 0 && std::isfinite(f)) ? f : 1.0f;
}

}  // namespace Engine
