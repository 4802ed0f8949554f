#pragma once
// The tutorial message box of a layout: its text, its OK button and its show and hide animation.
// The tutorial handler opens it when a message's delay has passed; the player closes it with OK,
// or with Primary or Back on a controller, which releases the tutorial's hold on input.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "foundation/input/RemoteReceivers.h"
#include "ui/TutorialAnimationHolder.h"

namespace Zephyn {

class TutorialMessageObject;
namespace AudioSystem {
class AudioEventTrigger;
}
namespace UI {
class ZephynUIButton;
}

class UITutorialMessage : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(UITutorialMessage, "Zephyn.UITutorialMessage", Engine::Behaviour)

public:
    // Authored; each can be null.
    Engine::Ref<UI::ZephynUIButton> okButton;
    Engine::Ref<Engine::Text> textField;
    Engine::Ref<Engine::ContentSizeFitter> contentSizeFitter;
    // States "TutorialMessageShow", "TutorialMessageHide" and "TutorialMessageHidden".
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<TutorialAnimationHolder> animationHolder;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioEventTriggerShow;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioEventTriggerHide;
    Engine::LocalizedString okButtonText;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("okButton", okButton);
        v("textField", textField);
        v("contentSizeFitter", contentSizeFitter);
        v("animator", animator);
        v("animationHolder", animationHolder);
        v("audioEventTriggerShow", audioEventTriggerShow);
        v("audioEventTriggerHide", audioEventTriggerHide);
        v("okButtonText", okButtonText);
    }

    // Fills and opens the box; depth becomes the panel's local z.
    void ShowMessage(TutorialMessageObject* tutorialMessage, int depth);
    // Closes the box and releases the tutorial flag (running the handler's close action).
    void Close();
    // The hidden state at once; the tutorial flag is left alone.
    void Hide();
    // Opened by ShowMessage and not yet closed or hidden.
    bool IsOpen() const { return _isOpen; }

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    void Start() override;
    void OnDestroy() override;

private:
    // The router keeps every attach it is given, so the box attaches once while open; a second
    // entry would run Close again on a later press.
    void Detach();

    bool _isOpen = false;
};

}  // namespace Zephyn
