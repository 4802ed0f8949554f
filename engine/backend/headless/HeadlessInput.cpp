/*
 * Turns method calls into InputDevices events and text into key and button values. The event
 * methods each forward one call, and the down and up methods for keys and mouse buttons share a
 * setter that takes a flag. The Parse functions report an unknown name through their return value,
 * not an exception.
 */
#include "engine/backend/headless/HeadlessInput.h"

#include "engine/input/internal/InputDevices.h"

namespace Engine {

void HeadlessInput::TouchDown(int fingerId, Vector2 position) { InputDevices::FingerDown(fingerId, position); }
void HeadlessInput::TouchMove(int fingerId, Vector2 position) { InputDevices::FingerMove(fingerId, position); }
void HeadlessInput::TouchUp(int fingerId, Vector2 position) { InputDevices::FingerUp(fingerId, position); }
void HeadlessInput::TouchCancel(int fingerId) { InputDevices::FingerCancel(fingerId); }
void HeadlessInput::KeyDown(KeyCode key) { InputDevices::SetKey(key, true); }
void HeadlessInput::KeyUp(KeyCode key) { InputDevices::SetKey(key, false); }
void HeadlessInput::PointerMove(Vector2 position) { InputDevices::SetPointerPosition(position); }
void HeadlessInput::MouseDown(int button) { InputDevices::SetMouseButton(button, true); }
void HeadlessInput::MouseUp(int button) { InputDevices::SetMouseButton(button, false); }
void HeadlessInput::Scroll(Vector2 delta) { InputDevices::AddScroll(delta); }
// The pad index is last here but first in the InputDevices setters, so the arguments swap places.
void HeadlessInput::PadConnected(bool connected, int pad) { InputDevices::SetGamepadConnected(pad, connected); }
void HeadlessInput::PadButton(GamepadButton button, bool pressed, int pad) {
    InputDevices::SetGamepadButton(pad, button, pressed);
}
void HeadlessInput::Stick(bool right, Vector2 value, int pad) { InputDevices::SetGamepadStick(pad, right, value); }
void HeadlessInput::Trigger(bool right, float value, int pad) { InputDevices::SetGamepadTrigger(pad, right, value); }

// The control name is tried first, so it wins when a string is also another key's display name.
// The fallback scans the codes in order and takes the first exact match; KeyCode::None means
// neither lookup knew the name.
KeyCode HeadlessInput::ParseKey(std::string_view name) {
    if (KeyCode k = KeyFromControlName(name); k != KeyCode::None) return k;
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
        if (KeyDisplayName(static_cast<KeyCode>(i)) == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::optional<GamepadButton> HeadlessInput::ParsePadButton(std::string_view name) {
    // Count stands for no match in the lookup; only then are the short lower-case words compared,
    // where up gives DpadUp.
    if (GamepadButton b = GamepadButtonFromControlName(name); b != GamepadButton::Count) return b;
    if (name == "south") return GamepadButton::South;
    if (name == "east") return GamepadButton::East;
    if (name == "west") return GamepadButton::West;
    if (name == "north") return GamepadButton::North;
    if (name == "up") return GamepadButton::DpadUp;
    if (name == "down") return GamepadButton::DpadDown;
    if (name == "left") return GamepadButton::DpadLeft;
    if (name == "right") return GamepadButton::DpadRight;
    return std::nullopt;
}

// The same word differs by device: left is button 0 here and DpadLeft in ParsePadButton, so the
// caller must pick the parser.
std::optional<int> HeadlessInput::ParseMouseButton(std::string_view name) {
    if (name == "left") return 0;
    if (name == "right") return 1;
    if (name == "middle") return 2;
    return std::nullopt;
}

}  // namespace Engine
