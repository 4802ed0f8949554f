#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/math/Mathf.h"

namespace Engine {

ZE_REGISTER(CanvasScaler)

namespace {
// The last screen-size factor worked out: layout and hit tests ask for it many times a frame with
// the same screen and settings. Main thread only.
struct ScreenFactorMemo {
    float screenWidth = -1, screenHeight = -1, referenceWidth = 0, referenceHeight = 0, match = 0, factor = 1;
};
ScreenFactorMemo memo;
}  // namespace

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    float f = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
        float match = Mathf::Clamp01(matchWidthOrHeight);
        if (memo.screenWidth == screenWidth && memo.screenHeight == screenHeight &&
            memo.referenceWidth == referenceResolution.x && memo.referenceHeight == referenceResolution.y &&
            memo.match == match) {
            f = memo.factor;
        } else {
            float logWidth = std::log2(screenWidth / referenceResolution.x);
            float logHeight = std::log2(screenHeight / referenceResolution.y);
            f = std::exp2(logWidth + (logHeight - logWidth) * match);
            memo = {screenWidth, screenHeight, referenceResolution.x, referenceResolution.y, match, f};
        }
    }
    return (f > 0 && std::isfinite(f)) ? f : 1.0f;
}

}  // namespace Engine
