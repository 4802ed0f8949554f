/*
 * Turns key presses into eased quarter turns that run as a coroutine. Update picks one key in the
 * order E, Q, W, S, checks the time and starts RotateMe, which holds the busy flag until its last
 * step is over.
 */
#include "foundation/devtools/TrailerRotateScript.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

using namespace Engine;

namespace Zephyn {

void TrailerRotateScript::Update() {
    // Presses made during a turn are dropped, not queued.
    if (_animating) return;
    Vector3 turn;
    if (Input::GetKeyDown(KeyCode::E))
        turn = Vector3(0, 90, 0);
    else if (Input::GetKeyDown(KeyCode::Q))
        turn = Vector3(0, -90, 0);
    else if (Input::GetKeyDown(KeyCode::W))
        turn = Vector3(90, 0, 0);
    else if (Input::GetKeyDown(KeyCode::S))
        turn = Vector3(-90, 0, 0);
    else
        return;
    // A time of 0 or less would never end (or end before it began); authored, so say so.
    if (!std::isfinite(time) || time <= 0.0f) {
        Debug::LogWarning("TrailerRotateScript: time must be a number of seconds above 0", this);
        return;
    }
    StartCoroutine(RotateMe(turn, time));
}

Coroutine TrailerRotateScript::RotateMe(Vector3 byAngles, float inTime) {
    _animating = true;
    const Quaternion from = transform()->rotation();
    const Quaternion to = Quaternion::Euler(transform()->eulerAngles() + byAngles);
    // With a time of 1 and steady frames of 0.25 seconds, t takes 0, 0.25, 0.5 and 0.75, and the
    // loop ends at 1.
    for (float t = 0.0f; t < 1.0f; t += Time::deltaTime() / inTime) {
        transform()->SetRotation(Quaternion::Slerp(from, to, AnimationCurve.Evaluate(t)));
        co_await NextFrame();
    }
    _animating = false;
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::TrailerRotateScript)
