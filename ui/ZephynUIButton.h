#pragma once
// The tap button of the screens. It takes taps from the input router while enabled, tests them
// against its own rectangle with the UI ray, and runs its press, release and hover actions. A
// release anywhere counts once the press, or a drag, came over the button. It also has a greyed
// look (inactive) and a selected look for menus driven by the gamepad.
#include <functional>
#include <string>

#include "audio/AudioEventTrigger.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/input/RemoteReceivers.h"

namespace Zephyn::UI {

class ZephynUIButton : public Engine::Behaviour, public Heddlow::IRemoteTapReceiver {
    ZE_OBJECT(ZephynUIButton, "Zephyn.UI.ZephynUIButton", Engine::Behaviour)

public:
    // Replaced by assignment; any may be empty.
    std::function<void()> onTapDown;
    std::function<void()> onTapUp;
    std::function<void()> onPointerOver;
    std::function<void()> onPointerOut;
    // Authored: log presses and hovers and let the hit test log.
    bool debug = false;
    // Authored: tap priority while enabled (higher is asked first).
    int priority = 0;
    // Authored: a press keeps the tap from receivers of lower priority this frame.
    bool killAdditionalInput = false;
    // Authored press sound; can be null.
    Engine::Ref<AudioSystem::AudioEventTrigger> audioEventTrigger;
    // Authored label; when none, the set-up takes the first text among the button's children.
    Engine::Ref<Engine::Text> buttonLabel;
    // Authored: the button also works while a tutorial message is up.
    bool isTutorialButton = false;
    // Authored background image; can be null.
    Engine::Ref<Engine::Image> buttonImage;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("debug", debug);
        v("priority", priority);
        v("killAdditionalInput", killAdditionalInput);
        v("audioEventTrigger", audioEventTrigger);
        v("buttonLabel", buttonLabel);
        v("isTutorialButton", isTutorialButton);
        v("buttonImage", buttonImage);
    }

    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }

    // Each runs the one-time set-up first when it has not run. Without a label the text setters
    // do nothing.
    void SetButtonText(const std::string& text);
    void SetTextColor(const Engine::Color& color);
    // Inactive buttons ignore taps and grey their label; active ones restore its set-up colour.
    void SetIsActive(bool state);
    // Selected: white image and black label; else both back to their set-up colours.
    void SetIsSelected(bool state);
    bool IsButtonActive() const { return _isButtonActive; }
    bool IsAttached() const { return _attached; }
    void Hide();
    void Show();

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Setup();
    bool Hit(Engine::Vector2 position) const;
    // A tutorial message holds input, and this is not one of the buttons that work through it.
    bool HeldByTutorial() const;

    bool _attached = false;
    bool _tapDown = false;
    bool _pointerOver = false;
    Engine::Color _initialTextColor;
    bool _isButtonActive = false;
    Engine::Color _initialButtonColor;
    bool _isInit = false;
};

}  // namespace Zephyn::UI
