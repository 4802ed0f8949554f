/*
 * Supplies the default touch mapping, which derived assets can override.
 */
#include "audio/SettingsObjectBase.h"

#include "engine/platform/Screen.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

Vector2 SettingsObjectBase::GetScaledValue(Vector2) { return {0.0f, 0.0f}; }

Vector2 SettingsObjectBase::GetUnscaledValue(Vector2 position) {
    // On a 1920 x 1080 screen, (480, 540) becomes (0.25, 0.5).
    return {position.x / float(Screen::width()), position.y / float(Screen::height())};
}

}  // namespace Zephyn::AudioSystem
