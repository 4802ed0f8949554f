/*
 * Forwards static queries to the XPlatInputManager singleton, so game code needs no reference to
 * it. The mouse-button calls funnel through the Primary button, which a gamepad's Confirm also
 * sets, and each call fetches the instance anew.
 */
#include "foundation/input/XPlatInput.h"

#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "foundation/input/XPlatInputManager.h"

using namespace Engine;

Vector3 XPlatInput::MousePosition() { return XPlatInputManager::Instance()->CursorPosition(); }
Vector2 XPlatInput::Direction() { return XPlatInputManager::Instance()->CursorDirection(); }
Vector2 XPlatInput::AimDirection() { return XPlatInputManager::Instance()->AimDirection(); }
bool XPlatInput::GetButtonDown(XPlatButton button) { return XPlatInputManager::Instance()->IsButtonDown(button); }
bool XPlatInput::GetButton(XPlatButton button) { return XPlatInputManager::Instance()->IsButton(button); }
bool XPlatInput::GetButtonUp(XPlatButton button) { return XPlatInputManager::Instance()->IsButtonUp(button); }
bool XPlatInput::GetMouseButtonDown(int) { return GetButtonDown(XPlatButton::Primary); }
bool XPlatInput::GetMouseButton(int) { return GetButton(XPlatButton::Primary); }
bool XPlatInput::GetMouseButtonUp(int) { return GetButtonUp(XPlatButton::Primary); }
void XPlatInput::Rumble(VibrationType type) { XPlatInputManager::Instance()->Rumble(type); }

// Divides by the current screen size and drops z: on a 1920 by 1080 screen (960, 270) gives (0.5,
// 0.25). Positions outside the screen are not clamped.
Vector2 InputExtensions::ToViewport(Vector3 position) {
    return Vector2(position.x / static_cast<float>(Screen::width()),
                   position.y / static_cast<float>(Screen::height()));
}
