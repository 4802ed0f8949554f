/*
 * Maps a horizontal touch fraction through a curve to an effect value, ignoring the vertical
 * position.
 */
#include "audio/SettingsObjectEffect.h"

#include <algorithm>

using namespace Engine;

namespace Zephyn::AudioSystem {

Vector2 SettingsObjectEffect::GetScaledValue(Vector2 position) {
    // The clamp holds an overshooting curve within the two limits; with limits -20 and 0, a shaped
    // 0.25 gives -15.
    const float shaped = std::clamp(effectCurve.Evaluate(position.x), 0.0f, 1.0f);
    return {effectMinValue + (effectMaxValue - effectMinValue) * shaped, 0.0f};
}

Vector2 SettingsObjectEffect::GetUnscaledValue(Vector2 position) { return {position.x, 0.0f}; }

}  // namespace Zephyn::AudioSystem
