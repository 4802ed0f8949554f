#pragma once
// The headless input back end: tests and scripts report devices through it, and it hands the
// reports to the engine's input state, which the next frame's input phase latches. There is no
// device of its own; everything comes from calls.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math/Vector2.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace Engine {

class HeadlessInput {
public:
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);

    static void PointerMove(Vector2 position);
    // button 0 left, 1 right, 2 middle.
    static void MouseDown(int button = 0);
    static void MouseUp(int button = 0);
    static void Scroll(Vector2 delta);

    // A pad plugged in or out, with nothing pressed yet.
    static void PadConnected(bool connected, int pad = 0);
    static void PadButton(GamepadButton button, bool pressed, int pad = 0);
    static void Stick(bool right, Vector2 value, int pad = 0);
    static void Trigger(bool right, float value, int pad = 0);

    // Names as scripts write them. Keys: control names ("escape", "leftCtrl", "a") or display names
    // ("Escape"); pad buttons: control names ("buttonSouth", "start", "dpad/up") or the short forms
    // "south", "east", "west", "north", "up", "down", "left", "right"; mouse buttons: "left",
    // "right", "middle".
    static KeyCode ParseKey(std::string_view name);
    static std::optional<GamepadButton> ParsePadButton(std::string_view name);
    static std::optional<int> ParseMouseButton(std::string_view name);
};

}  // namespace Engine
