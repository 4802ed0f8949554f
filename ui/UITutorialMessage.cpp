/*
 * Runs the life of the tutorial box: ShowMessage fills it, activates it and attaches it to
 * controller input, and Close or Hide detaches it again. The OK button and the controller both end
 * in Close, which also informs the tutorial handler. _isOpen records whether the box is attached,
 * so the attach and detach calls stay paired. Neither Close nor Hide deactivates the object; they
 * only play another animation state.
 */
#include "ui/UITutorialMessage.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputHandler.h"
#include "foundation/settings/ButtonIconHandler.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialMessageObject.h"
#include "ui/UIText.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::UITutorialMessage)

void UITutorialMessage::Start() {
    // The button keeps this callback, so it holds a reference that can be tested and not a bare
    // this, in case the panel is destroyed first.
    Engine::Ref<UITutorialMessage> self(this);
    if (UI::ZephynUIButton* button = okButton.get())
        button->onTapUp = [self] {
            if (UITutorialMessage* panel = self.get()) panel->Close();
        };
}

void UITutorialMessage::ShowMessage(TutorialMessageObject* tutorialMessage, int depth) {
    Engine::Vector3 position = transform()->localPosition();
    position.z = float(depth);
    transform()->SetLocalPosition(position);

    std::string ok = UI::Localized(okButtonText, this);
    // The controller prompt is put before the label as a token, and HandleText processes the
    // combined string.
    if (GameManager::InControllerMode()) ok = ButtonIconHandler::HandleText("{A} " + ok);
    if (UI::ZephynUIButton* button = okButton.get()) button->SetButtonText(ok);

    std::string message = tutorialMessage ? tutorialMessage->GetMessageForPlatform() : std::string();
    // Covers both a null message object and one whose text for this platform is empty, so the box
    // never opens blank.
    if (message.empty()) message = "Tutorial text is empty";
    if (Engine::Text* text = textField.get()) text->SetText(ButtonIconHandler::HandleText(message));

    if (AudioSystem::AudioEventTrigger* sound = audioEventTriggerShow.get()) sound->OnPlay(gameObject());
    if (TutorialAnimationHolder* holder = animationHolder.get())
        holder->ShowAnimation(tutorialMessage ? tutorialMessage->animationTemplate.get() : nullptr);
    gameObject()->SetActive(true);
    if (Engine::Animator* a = animator.get()) a->Play("TutorialMessageShow");
    // Comes after the text is set, so the layout is worked out for the new message and not the
    // previous one.
    if (Engine::ContentSizeFitter* fitter = contentSizeFitter.get()) fitter->SetLayout();
    // A second message shown while the box is open replaces its contents but skips the attach.
    if (!_isOpen) Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    _isOpen = true;
}

void UITutorialMessage::Detach() {
    if (_isOpen) Heddlow::InputHandler::RemoveControllerReceiver(this);
    _isOpen = false;
}

void UITutorialMessage::Close() {
    if (AudioSystem::AudioEventTrigger* sound = audioEventTriggerHide.get()) sound->OnPlay(gameObject());
    if (TutorialHandler* handler = TutorialHandler::Instance()) handler->CloseTutorialMessage();
    Detach();
    if (Engine::Animator* a = animator.get()) a->Play("TutorialMessageHide");
}

void UITutorialMessage::Hide() {
    // Unlike Close, this plays no sound and does not call the tutorial handler.
    if (Engine::Animator* a = animator.get()) a->Play("TutorialMessageHidden");
    Detach();
}

void UITutorialMessage::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

void UITutorialMessage::OnControllerButton(XPlatButton button, bool state) {
    // Reacts to the press only; the release arrives with state false and is ignored.
    if (state && (button == XPlatButton::Primary || button == XPlatButton::Back)) Close();
}

// Done without looking at _isOpen, so that the input router is not left with a destroyed receiver.
void UITutorialMessage::OnDestroy() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn
