#include "ui/ZephynUIButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "foundation/input/InputHandler.h"
#include "ui/TutorialHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::ZephynUIButton)

void ZephynUIButton::Setup() {
    if (_isInit) return;
    _isInit = true;
    _isButtonActive = true;
    // A button enabled before its set-up was already attached with its own priority.
    if (!_attached) {
        Heddlow::InputHandler::AttachTapReceiver(this, 0);
        _attached = true;
    }
}

void ZephynUIButton::SetIsActive(bool state) {
    Setup();
    _isButtonActive = state;
}

void ZephynUIButton::Hide() { gameObject()->SetActive(false); }

void ZephynUIButton::Show() { gameObject()->SetActive(true); }

bool ZephynUIButton::Hit(Engine::Vector2 position) const {
    return Heddlow::InputHandler::HitCheck(position, gameObject(), debug);
}

void ZephynUIButton::TapStart(Engine::Vector2 position) {
    if (TutorialHandler::IsDisplaying() && !isTutorialButton) return;
    if (!_isButtonActive) return;
    if (!Hit(position)) return;
    if (debug) Engine::Debug::Log("did press " + gameObject()->name());
    if (onTapDown) onTapDown();
    _tapDown = true;
    if (AudioSystem::AudioEventTrigger* sound = audioEventTrigger.get()) sound->OnPlay(gameObject());
    if (killAdditionalInput) Heddlow::InputHandler::KillAdditionalInput();
}

void ZephynUIButton::TapUpdate(Engine::Vector2 position) {
    if (!_isButtonActive) return;
    if (Hit(position)) {
        if (debug) Engine::Debug::Log("did hover over " + gameObject()->name(), gameObject());
        if (!_pointerOver && onPointerOver) onPointerOver();
        _tapDown = true;
        _pointerOver = true;
    } else {
        if (_pointerOver && onPointerOut) onPointerOut();
        _pointerOver = false;
    }
}

void ZephynUIButton::TapEnd(Engine::Vector2) {
    if (!_isButtonActive) return;
    if (_tapDown && onTapUp) onTapUp();
    _tapDown = false;
}

void ZephynUIButton::OnEnable() {
    if (_attached) return;
    Heddlow::InputHandler::AttachTapReceiver(this, priority);
    _attached = true;
}

void ZephynUIButton::OnDisable() {
    Heddlow::InputHandler::RemoveTapReceiver(this);
    _attached = false;
}

void ZephynUIButton::Start() { Setup(); }

void ZephynUIButton::OnDestroy() { Heddlow::InputHandler::RemoveTapReceiver(this); }

}  // namespace Zephyn::UI
