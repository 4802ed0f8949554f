#pragma once
// The credits: a scrolling text panel with its own music, opened from the settings menu. It fades
// in, waits, scrolls its content up until it has passed, and closes with a fade-out on the
// gamepad's Settings or Back button (after its first second). The group that opened it is the one
// it hides on, whichever group is current by then.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/input/RemoteReceivers.h"

namespace Zephyn {
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::UI {

class UICreditsLocalizeRoles;
class UIGroupBase;
class UIGroupPointer;

class UICreditsPanel : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(UICreditsPanel, "Zephyn.UI.UICreditsPanel", Engine::Behaviour)

public:
    Engine::Ref<Engine::Text> textField;
    // Can be null.
    Engine::Ref<UICreditsLocalizeRoles> creditsLocalizeRoles;
    // The scrolled content.
    Engine::Ref<Engine::RectTransform> creditsRect;
    // Canvas units per second.
    float scrollSpeed = 1.0f;
    // Seconds before the scrolling starts.
    float scrollDelayDuration = 0.0f;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioCredits;
    // The blocks whose heights make up the content's height.
    std::vector<Engine::Ref<Engine::RectTransform>> contentRects;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("textField", textField);
        v("creditsLocalizeRoles", creditsLocalizeRoles);
        v("creditsRect", creditsRect);
        v("scrollSpeed", scrollSpeed);
        v("scrollDelayDuration", scrollDelayDuration);
        v("canvasGroup", canvasGroup);
        v("audioCredits", audioCredits);
        v("contentRects", contentRects);
    }

    void Show();
    // Seconds after the opening at which touch play is offered the zoom button to close them.
    static constexpr float ZoomOfferSeconds = 8.0f;

    // Off at once, and no more controller input.
    void Hide();
    // The fade-out; at its end the current layout hides the credits. A second call does nothing.
    void Exit();
    float GetFullHeight() const;
    // Seconds counted from the opening until the content has passed.
    float Timer() const { return _timer; }
    bool IsExiting() const { return _isExiting; }

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    void LateUpdate() override;
    void OnDestroy() override;

private:
    float _timer = 0.0f;
    // Seconds since the opening, for the pad's close: _timer stops once short content has passed.
    float _shownSeconds = 0.0f;
    bool _isExiting = false;
    // The group that opened the credits; can be null.
    Engine::Ref<UIGroupBase> _group;
    // The current group at the opening when it is a touch group; else null.
    Engine::Ref<UIGroupPointer> _pointerUI;
    // Counts openings and exits, so a zoom offer still pending from an earlier opening lapses.
    int _offerGeneration = 0;
};

}  // namespace Zephyn::UI
