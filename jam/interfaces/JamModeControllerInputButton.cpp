/*
 * Turns one gamepad direction into note presses and animates the button standing for it. Init
 * fills the references and subscribes to the controller, and SetInputActive then opens the gate
 * for input. Stick and d-pad both end in Press and Release, which report to the owning interface.
 * Show and Hide use one tracker for the wait and another for the slide, while Update draws the
 * held or pinged look. Init has to come before Show, which does nothing without the rect.
 */
#include "jam/interfaces/JamModeControllerInputButton.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Easing.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"
#include "ui/TutorialHandler.h"

using namespace Engine;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeControllerInputButton)

namespace {

// The height is read at each call: on a screen 1080 high, a button whose place is 0 parks at
// -2160.
Vector2 Parked(Vector2 place) { return place + Vector2(0.0f, -2.0f * float(Screen::height())); }

}  // namespace

Ticker::Tracker& JamModeControllerInputButton::DelayTracker() {
    if (!_delayTracker) _delayTracker.emplace("Jam direction button delay");
    return *_delayTracker;
}

Ticker::Tracker& JamModeControllerInputButton::AnimateTracker() {
    if (!_animateTracker) _animateTracker.emplace("Jam direction button slide");
    return *_animateTracker;
}

void JamModeControllerInputButton::Detach() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

void JamModeControllerInputButton::Init(JamModeInputInterfaceBase* owner, int buttonIndex) {
    _rectTransform = GetComponent<Engine::RectTransform>();
    Engine::RectTransform* rect = _rectTransform.get();
    if (!rect) return;
    // Captured at the first set-up only, because later dotThreshold may already hold a layout's
    // looser value. A layout has to change it after Init, which overwrites it.
    if (!_authoredDotThreshold) _authoredDotThreshold = dotThreshold;
    dotThreshold = *_authoredDotThreshold;
    _buttonScale = Vector2(1.0f, 1.0f);
    _initialPosition = Vector2(0.0f, 0.0f);
    _currentButtonIndex = buttonIndex;
    _jamModeInputInterface = owner;
    _image = GetComponent<Image>();
    rect->SetAnchoredPosition(Parked(_initialPosition));
    // A button set up again in a later jam must not answer twice.
    Detach();
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
}

void JamModeControllerInputButton::Show(float delay) {
    // Both are stopped, since a delay still waiting would start its old slide later and compete
    // with this one for the position.
    DelayTracker().Stop(false);
    AnimateTracker().Stop(false);
    Engine::RectTransform* rect = _rectTransform.get();
    if (!rect) return;
    const Vector2 from = Parked(_initialPosition);
    const Vector2 to = _initialPosition;
    rect->SetAnchoredPosition(from);
    if (!Ticker::Instance()) {
        rect->SetAnchoredPosition(to);
        return;
    }
    Ref<Engine::RectTransform> target(rect);
    // The closure holds a copy of the tracker and a Ref to the rect, so it never reaches through
    // this button when it runs later.
    Ticker::Tracker animate = AnimateTracker();
    DelayTracker().DelayedAction(delay, [target, from, to, animate]() mutable {
        animate.Tween(0.75f, &Easing::SineEaseOut, [target, from, to](float t) {
            if (Engine::RectTransform* r = target.get()) r->SetAnchoredPosition(Vector2::LerpUnclamped(from, to, t));
        });
    });
}

void JamModeControllerInputButton::Hide(float delay) {
    Debug::Log("hide button");
    DelayTracker().Stop(false);
    AnimateTracker().Stop(false);
    // Comes before the rect check, so listening ends even when there is nothing to slide. Show
    // does not attach again; that takes another Init.
    Detach();
    Engine::RectTransform* rect = _rectTransform.get();
    if (!rect) return;
    // Starting from the current position lets a button hidden halfway through its entrance leave
    // without a jump.
    const Vector2 from = rect->anchoredPosition();
    const Vector2 to = Parked(_initialPosition);
    if (!Ticker::Instance()) {
        rect->SetAnchoredPosition(to);
        return;
    }
    Ref<Engine::RectTransform> target(rect);
    Ticker::Tracker animate = AnimateTracker();
    DelayTracker().DelayedAction(delay, [target, from, to, animate]() mutable {
        animate.Tween(0.25f, &Easing::SineEaseIn, [target, from, to](float t) {
            if (Engine::RectTransform* r = target.get()) r->SetAnchoredPosition(Vector2::LerpUnclamped(from, to, t));
        });
    });
}

void JamModeControllerInputButton::Ping() {
    _wobbleAmount = 1.0f;
    _buttonScale = Vector2(1.2f, 1.1f);
}

XPlatButton JamModeControllerInputButton::GetButtonFromDirection() const {
    if (thisDirection == Vector2(0.0f, 1.0f)) return XPlatButton::Up;
    if (thisDirection == Vector2(0.0f, -1.0f)) return XPlatButton::Down;
    if (thisDirection == Vector2(-1.0f, 0.0f)) return XPlatButton::Left;
    return XPlatButton::Right;
}

void JamModeControllerInputButton::Press() {
    // Kept so that Release ends the note that was pressed, even if Init has given the button
    // another index meanwhile.
    _buttonDownIndex = _currentButtonIndex;
    if (JamModeInputInterfaceBase* owner = _jamModeInputInterface.get()) owner->OnTapDown(_currentButtonIndex);
    _isPressed = true;
}

void JamModeControllerInputButton::Release() {
    if (JamModeInputInterfaceBase* owner = _jamModeInputInterface.get()) owner->OnTapUp(_buttonDownIndex);
    _isPressed = false;
}

void JamModeControllerInputButton::OnControllerAnalog(XPlatButton button, Vector2 direction, Vector2) {
    if (!_isInputActive || button != XPlatButton::Pan || TutorialHandler::IsDisplaying()) return;
    const float m = direction.magnitude();
    // A resting stick gets a zero direction instead of a division by zero. Its cosine is then 0,
    // which is below a positive threshold and so counts as turned away.
    const Vector2 u = m <= 1e-5f ? Vector2(0.0f, 0.0f) : direction / m;
    const float cosine = Vector2::Dot(u, thisDirection.normalized());
    // A stick at (0.6, 0.6) has length 0.85 and a cosine of 0.707 to both Up and Right, so at the
    // default 0.7 both of those buttons press. A note already held is not pressed again, which
    // leaves _pressedByStick naming the source that began it.
    if (m > 0.6f && !_isPressed && cosine > dotThreshold) {
        Press();
        _pressedByStick = true;
    }
    // Only the direction counts: a small deflection its way keeps the note, the stick at rest
    // lets it go. The stick is reported every frame, at rest too, so it lets go only of its own
    // presses: a d-pad press lasts until the d-pad button is released.
    if (_isPressed && _pressedByStick && cosine < dotThreshold) Release();
}

void JamModeControllerInputButton::OnControllerButton(XPlatButton button, bool state) {
    if (TutorialHandler::IsDisplaying() || !_isInputActive) return;
    if (button != GetButtonFromDirection()) return;
    if (state && !_isPressed) {
        Debug::Log("d-pad down");
        Press();
        _pressedByStick = false;
    } else if (!state && _isPressed) {
        Release();
    }
}

void JamModeControllerInputButton::Update() {
    Image* image = _image.get();
    if (!image) return;
    const float dt = Time::deltaTime();
    _buttonScale = Vector2::MoveTowards(_buttonScale, Vector2(1.0f, 1.0f), dt);
    // Fades towards 0 from either side without crossing it: 0.01 left with a step of 0.016 gives
    // 0, not -0.006.
    _wobbleAmount = _wobbleAmount > 0.0f ? std::max(0.0f, _wobbleAmount - dt) : std::min(0.0f, _wobbleAmount + dt);
    // Renewed on each frame while held, so the fade starts only at the release.
    if (_isPressed) {
        _wobbleAmount = 1.0f;
        _buttonScale = Vector2(1.2f, 1.1f);
    }
    const float t = Time::time();
    // The tremor goes into the stored scale itself, and MoveTowards draws it back on the following
    // frames.
    _buttonScale.x += _wobbleAmount * std::sin(40.0f * t) * 0.015f;
    _buttonScale.y += _wobbleAmount * std::cos(40.0f * t) * 0.015f;
    transform()->SetLocalScale(Vector3(_buttonScale.x, _buttonScale.y, 0.0f));
    const float w = std::clamp(_wobbleAmount, 0.0f, 1.0f);
    image->color = Color(1.0f, 1.0f - w, 1.0f - w, 1.0f);
}

}  // namespace Zephyn::JamMode
