#pragma once
// Gamepad state of one frame: face, shoulder and menu buttons, the d-pad, two sticks and two
// analog triggers. Stick axes run -1..1 with +y up; triggers 0..1.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/math/Vector2.h"

namespace Engine {

enum class GamepadButton {
    South = 0, East, West, North,
    LeftShoulder, RightShoulder, Start, Select,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    LeftStickPress, RightStickPress,
    Count
};

// "buttonSouth", "leftShoulder", "start", "dpad/up" ...; the names the script and bindings use.
const std::string& GamepadButtonControlName(GamepadButton button);
// GamepadButton::Count when the name is unknown.
GamepadButton GamepadButtonFromControlName(std::string_view name);

struct GamepadState {
    bool connected = false;
    Vector2 leftStick;
    Vector2 rightStick;
    float leftTrigger = 0.0f;
    float rightTrigger = 0.0f;
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> held{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> down{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> up{};

    bool IsHeld(GamepadButton b) const { return held[static_cast<size_t>(b)]; }
    bool WentDown(GamepadButton b) const { return down[static_cast<size_t>(b)]; }
    bool WentUp(GamepadButton b) const { return up[static_cast<size_t>(b)]; }
    // The d-pad as a vector of -1, 0 or 1 per axis.
    Vector2 dpad() const;
};

}  // namespace Engine
