/*
 * Follows one finger by its index: a start that hits the object records it, and an end with that
 * index clears it to -1. The receiver stays attached from OnEnable to OnDisable.
 */
#include "ui/ButtonHoldable.h"

#include "engine/content/TypeRegistry.h"
#include "foundation/input/InputHandler.h"

ZE_REGISTER(ButtonHoldable)

void ButtonHoldable::OnEnable() { Heddlow::InputHandler::AttachMultiTapReceiver(this, 0); }

void ButtonHoldable::OnDisable() { Heddlow::InputHandler::RemoveMultiTapReceiver(this); }

void ButtonHoldable::MultiTapStart(int index, Engine::Vector2 position) {
    if (!Heddlow::InputHandler::HitCheck(position, gameObject())) return;
    if (onButtonState) onButtonState(true);
    _pointerIndex = index;
}

void ButtonHoldable::MultiTapEnd(int index, Engine::Vector2) {
    // With finger 0 held, the end of finger 1 stops here and the button stays pressed.
    if (index != _pointerIndex) return;
    if (onButtonState) onButtonState(false);
    _pointerIndex = -1;
}
