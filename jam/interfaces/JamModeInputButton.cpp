/*
 * Leads a touch surface's callbacks and a keyboard key into the same tap methods, which report the
 * note index to the owning interface, and animates the button. Init has to run first, as it fills
 * the rect, image and owner that the rest relies on. Show and Hide slide the rect and switch
 * _shown, which helps decide whether keys count. A press does not colour the button by itself:
 * Ping sets the look, and Update fades it.
 */
#include "jam/interfaces/JamModeInputButton.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "foundation/input/GameManager.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInterfaceGroup.h"
#include "jam/interfaces/InputButtonRow.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"
#include "ui/TutorialHandler.h"
#include "ui/ZephynUIButton.h"

using namespace Engine;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInputButton)

namespace {

// A slide of the anchored position; without a scheduler the button simply stands at the end.
void Slide(const Ref<RectTransform>& rect, Vector2 from, Vector2 to, float delay, float duration, Ticker::EasingFunction easing) {
    if (!Ticker::Instance()) {
        if (RectTransform* r = rect.get()) r->SetAnchoredPosition(to);
        return;
    }
    auto run = [rect, from, to, duration, easing] {
        Ticker::Tween(duration, easing, [rect, from, to](float t) {
            if (RectTransform* r = rect.get()) r->SetAnchoredPosition(Vector2::LerpUnclamped(from, to, t));
        });
    };
    // No delay starts the slide at once rather than through the scheduler; the first button of a
    // row hidden by InputButtonRow::Hide goes this way.
    if (delay > 0.0f)
        Ticker::DelayedAction(delay, run);
    else
        run();
}

}  // namespace

float JamModeInputButton::GroupHeight() const {
    const JamModeInterfaceGroup* group = GetComponentInParent<JamModeInterfaceGroup>(true);
    // A height of 0 makes the parked position equal to the button's place, so its entrance shows
    // no movement.
    return group ? group->GetScreenDimensions().y : 0.0f;
}

void JamModeInputButton::Init(JamModeInputInterfaceBase* owner, Vector2 buttonPosition, Vector2 buttonSize, int scaleIndex, int buttonIndex) {
    _rectTransform = GetComponent<RectTransform>();
    _buttonIndex = buttonIndex;
    RectTransform* rect = _rectTransform.get();
    if (!rect) return;
    // On a jam screen 1080 high, a button placed at y 200 waits at -880.
    rect->SetAnchoredPosition(buttonPosition + Vector2(0.0f, -GroupHeight()));
    rect->SetSizeDelta(buttonSize);
    _initialPosition = buttonPosition;
    _buttonScale = Vector2(1.0f, 1.0f);
    _scaleIndex = scaleIndex;
    _jamModeInputInterface = owner;
    _image = GetComponent<Image>();
    // AddAction appends, so binding the same surface at each set-up would make one tap call
    // OnTapDown several times. The closures hold a Ref, because the surface may outlive this
    // button.
    if (UI::ZephynUIButton* surface = button.get(); surface && surface != _boundSurface.get()) {
        _boundSurface = surface;
        Ref<JamModeInputButton> self(this);
        InputButtonRow::AddAction(surface->onTapDown, [self] { if (JamModeInputButton* b = self.get()) b->OnTapDown(); });
        InputButtonRow::AddAction(surface->onTapUp, [self] { if (JamModeInputButton* b = self.get()) b->OnTapUp(); });
        InputButtonRow::AddAction(surface->onPointerOver, [self] { if (JamModeInputButton* b = self.get()) b->OnPointerDragOver(); });
        InputButtonRow::AddAction(surface->onPointerOut, [self] { if (JamModeInputButton* b = self.get()) b->OnPointerOut(); });
    }
    const JamModeHandler* handler = JamModeHandler::Instance();
    // A button beyond the end of the key list keeps its label text as it was, and Update polls no
    // key for it.
    if (handler && buttonIndex >= 0 && size_t(buttonIndex) < handler->keys.size())
        if (Text* label = keyboardButton.get()) label->SetText(KeyDisplayName(handler->keys[size_t(buttonIndex)]));
}

void JamModeInputButton::Show(float delay) {
    // Set before the slide, so the key already plays while the button waits out its delay.
    _shown = true;
    const Vector2 below = _initialPosition + Vector2(0.0f, -GroupHeight());
    Slide(_rectTransform, below, _initialPosition, delay, 0.75f, &Easing::SineEaseOut);
}

void JamModeInputButton::Hide(float delay) {
    _shown = false;
    const RectTransform* rect = _rectTransform.get();
    // Read when Hide is called, not when the delay ends.
    const Vector2 from = rect ? rect->anchoredPosition() : _initialPosition;
    Slide(_rectTransform, from, _initialPosition + Vector2(0.0f, -GroupHeight()), delay, 0.5f, &Easing::SineEaseIn);
}

void JamModeInputButton::OnTapDown() {
    if (TutorialHandler::IsDisplaying()) return;
    _isPressed = true;
    if (JamModeInputInterfaceBase* owner = _jamModeInputInterface.get()) owner->OnTapDown(_scaleIndex);
}

void JamModeInputButton::OnPointerDragOver() {
    _isPressed = true;
    if (JamModeInputInterfaceBase* owner = _jamModeInputInterface.get()) owner->OnTapDown(_scaleIndex);
}

void JamModeInputButton::OnTapUp() {
    // Once the pointer has slid off, OnPointerOut has cleared the flag, and lifting the finger
    // reports nothing from this button. A key release without a press is dropped in the same way.
    if (!_isPressed) return;
    if (JamModeInputInterfaceBase* owner = _jamModeInputInterface.get()) owner->OnTapUp(_scaleIndex);
    _isPressed = false;
}

// The note stays held until a release or another note.
void JamModeInputButton::OnPointerOut() { _isPressed = false; }

void JamModeInputButton::Ping() {
    _wobbleAmount = 1.0f;
    _buttonScale = Vector2(1.2f, 1.1f);
}

bool JamModeInputButton::KeysCount() const {
    // Keys of a button parked below the screen, or of a jam that has ended, would play unseen.
    const JamModeInputInterfaceBase* owner = _jamModeInputInterface.get();
    return _shown && owner && owner->IsListening();
}

void JamModeInputButton::Update() {
    const JamModeHandler* handler = JamModeHandler::Instance();
    if (handler && _buttonIndex >= 0 && size_t(_buttonIndex) < handler->keys.size() && KeysCount()) {
        const KeyCode key = handler->keys[size_t(_buttonIndex)];
        // Down is handled before up, so a key reported as both in one frame gives a press and then
        // its release; the other order would leave the note held.
        if (Input::GetKeyDown(key)) OnTapDown();
        if (Input::GetKeyUp(key)) OnTapUp();
    }
    // Placed after the keys, so a button without an image still plays.
    Image* image = _image.get();
    if (!image) return;
    const float dt = Time::deltaTime();
    // Both fades run at one unit per second: the scale has about 0.22 to go from (1.2, 1.1), so
    // the swelling is mostly gone long before the wobble, which takes a full second.
    _buttonScale = Vector2::MoveTowards(_buttonScale, Vector2(1.0f, 1.0f), dt);
    _wobbleAmount = _wobbleAmount > 0.0f ? std::max(0.0f, _wobbleAmount - dt) : std::min(0.0f, _wobbleAmount + dt);
    _buttonScale.x += _wobbleAmount * std::sin(40.0f * Time::time()) * 0.015f;
    transform()->SetLocalScale(Vector3(_buttonScale.x, _buttonScale.y, 0.0f));
    // A quarter of a second after a ping the wobble is 0.75 and the colour (1, 0.25, 0.25); at 0
    // the image is white again.
    const float w = std::clamp(_wobbleAmount, 0.0f, 1.0f);
    image->color = Color(1.0f, 1.0f - w, 1.0f - w, 1.0f);
    // Set on each frame, so the key label appears or vanishes as soon as the player changes input
    // device.
    if (Text* label = keyboardButton.get()) label->gameObject()->SetActive(!GameManager::InTouchMode() && !GameManager::InControllerMode());
}

}  // namespace Zephyn::JamMode
