#pragma once
// The input of the current frame: touches, pointer, keys, gamepads. Everything here is written once
// per frame, in the frame loop's input phase, from what the back end reported since the previous
// frame (internal/InputDevices.h); it does not change during the rest of the frame.
#include <vector>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/input/Cursor.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PlatformProfile.h"
#include "engine/input/Touch.h"

namespace Engine {

class Input {
public:
    static constexpr int kMaxGamepads = 4;

    static int touchCount();
    // index in 0..touchCount()-1, in landing order; throws ArgumentOutOfRangeException("index").
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Pointer position in pixels (z is 0).
    static Vector3 mousePosition();
    // button 0 left, 1 right, 2 middle; other values answer false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement since the previous frame (y up).
    static Vector2 mouseScrollDelta();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // index in 0..kMaxGamepads-1; an unconnected or out-of-range pad reads at rest.
    static const GamepadState& gamepad(int index);
    static int gamepadCount();

    // Whether any pointer, key, touch or gamepad activity was reported for this frame.
    static bool pointerActivityThisFrame();
    static bool gamepadActivityThisFrame();
};

}  // namespace Engine
