#pragma once
// Static queries of the cross-platform input table; each creates the table on first use.
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "foundation/input/VibrationType.h"
#include "foundation/input/XPlatButton.h"

class XPlatInput {
public:
    static Engine::Vector3 MousePosition();
    static Engine::Vector2 Direction();
    static Engine::Vector2 AimDirection();
    static bool GetButtonDown(XPlatButton button);
    static bool GetButton(XPlatButton button);
    static bool GetButtonUp(XPlatButton button);
    // The Primary button; the argument is ignored.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static void Rumble(VibrationType type);
};

// Screen pixels to viewport fractions.
class InputExtensions {
public:
    static Engine::Vector2 ToViewport(Engine::Vector3 position);
};
