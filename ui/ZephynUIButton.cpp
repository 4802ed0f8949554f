/*
 * Turns routed taps into press, release and hover callbacks, and recolours label and image for the
 * inactive and selected looks. Enabling attaches the button to the input router and disabling
 * removes it. Setup does its work once, from Start or an earlier setter call, and records the
 * colours that later calls restore. TapStart or TapUpdate arms _tapDown over the button, and
 * TapEnd spends it.
 */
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
    // A button set up by a setter before it was ever enabled is attached by its enable, with its
    // own priority; attaching it here would ask it at priority 0 for good.
    if (!_attached && isActiveAndEnabled()) {
        Heddlow::InputHandler::AttachTapReceiver(this, priority);
        _attached = true;
    }
    if (!buttonLabel.get()) buttonLabel = GetComponentInChildren<Engine::Text>(true);
    // Recorded once. SetTextColor does not change it, so the next SetIsActive(true) or
    // SetIsSelected(false) returns the label to this colour.
    if (Engine::Text* label = buttonLabel.get()) _initialTextColor = label->color;
    if (Engine::Image* image = buttonImage.get()) _initialButtonColor = image->color;
}

void ZephynUIButton::SetButtonText(const std::string& text) {
    Setup();
    if (Engine::Text* label = buttonLabel.get()) label->SetText(text);
}

void ZephynUIButton::SetTextColor(const Engine::Color& color) {
    Setup();
    if (Engine::Text* label = buttonLabel.get()) label->color = color;
}

void ZephynUIButton::SetIsActive(bool state) {
    // Set-up has to come first: it sets _isButtonActive to true, so running it later from Start
    // would undo a false stored here. It must also record the label's colour before the grey
    // replaces it.
    Setup();
    _isButtonActive = state;
    if (Engine::Text* label = buttonLabel.get()) label->color = state ? _initialTextColor : Engine::Color(0.5f, 0.5f, 0.5f, 1);
}

void ZephynUIButton::SetIsSelected(bool state) {
    Setup();
    Engine::Image* image = buttonImage.get();
    Engine::Text* label = buttonLabel.get();
    if (image) image->color = state ? Engine::Color(1, 1, 1, 1) : _initialButtonColor;
    if (label) label->color = state ? Engine::Color(0, 0, 0, 1) : _initialTextColor;
}

void ZephynUIButton::Hide() { gameObject()->SetActive(false); }

void ZephynUIButton::Show() { gameObject()->SetActive(true); }

bool ZephynUIButton::Hit(Engine::Vector2 position) const {
    return Heddlow::InputHandler::HitCheck(position, gameObject(), debug);
}

bool ZephynUIButton::HeldByTutorial() const { return TutorialHandler::IsDisplaying() && !isTutorialButton; }

void ZephynUIButton::TapStart(Engine::Vector2 position) {
    if (HeldByTutorial()) return;
    if (!_isButtonActive) return;
    if (!Hit(position)) return;
    if (debug) Engine::Debug::Log("did press " + gameObject()->name());
    if (onTapDown) onTapDown();
    _tapDown = true;
    if (AudioSystem::AudioEventTrigger* sound = audioEventTrigger.get()) sound->OnPlay(gameObject());
    // Reached only by a press that counted, so a miss, an inactive button or a tutorial hold
    // leaves the tap to the other receivers.
    if (killAdditionalInput) Heddlow::InputHandler::KillAdditionalInput();
}

void ZephynUIButton::TapUpdate(Engine::Vector2 position) {
    if (!_isButtonActive) return;
    // A drag across the button while a tutorial message is up must not arm its release either.
    if (HeldByTutorial()) return;
    if (Hit(position)) {
        if (debug) Engine::Debug::Log("did hover over " + gameObject()->name(), gameObject());
        // _pointerOver still holds the previous result here, so three updates in a row over the
        // button call onPointerOver once.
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
    if (_tapDown && onTapUp && !HeldByTutorial()) onTapUp();
    // Cleared even when a tutorial message held the release back, so that press cannot fire on a
    // later TapEnd.
    _tapDown = false;
}

void ZephynUIButton::OnEnable() {
    // Setup may already have attached the button; the flag prevents a second attachment.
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
