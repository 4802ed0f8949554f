#pragma once
// The back ends' side of input: they report device changes here as they happen (SDL events, the
// headless script, tests), and the frame loop's input phase turns what was reported since the last
// frame into that frame's state (Input.h). A press and a release reported between two frames are
// both seen in the next frame; a finger that lands and lifts between two frames begins in one frame
// and ends in the next, so no tap is lost.
#include "engine/core/math/Vector2.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace Engine {

class InputDevices {
public:
    // Finger id that the mouse uses when it acts as a finger (handheld profile).
    static constexpr int kMouseFingerId = 0;

    static void SetKey(KeyCode key, bool pressed);

    static void SetPointerPosition(Vector2 position);
    // button 0 left, 1 right, 2 middle; others are ignored.
    static void SetMouseButton(int button, bool pressed);
    static void AddScroll(Vector2 delta);

    // A finger id already down is moved instead; Move and Up of an unknown finger are ignored.
    static void FingerDown(int fingerId, Vector2 position);
    static void FingerMove(int fingerId, Vector2 position);
    static void FingerUp(int fingerId, Vector2 position);
    static void FingerCancel(int fingerId);

    // pad in 0..Input::kMaxGamepads-1; other pads are ignored. Writing to a pad connects it.
    static void SetGamepadConnected(int pad, bool connected);
    static void SetGamepadButton(int pad, GamepadButton button, bool pressed);
    static void SetGamepadStick(int pad, bool right, Vector2 value);
    static void SetGamepadTrigger(int pad, bool right, float value);

    // Releases everything held: keys, buttons, fingers (as cancelled), sticks; for focus loss.
    static void ReleaseAll();

    // The input phase's work: latches the reports into the frame's state and evaluates the enabled
    // action maps. The frame loop calls it; tests only through stepping frames.
    static void LatchFrame();
    // Back to no devices and nothing held (between tests).
    static void Reset();
};

}  // namespace Engine
