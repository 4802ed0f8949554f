#pragma once
// The tap button of the screens. It takes taps from the input router while enabled, tests them
// against its own rectangle with the UI ray, and runs its press, release and hover actions.
#include <functional>

#include "audio/AudioEventTrigger.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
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
    // Authored: the button also works while a tutorial message is up.
    bool isTutorialButton = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("debug", debug);
        v("priority", priority);
        v("killAdditionalInput", killAdditionalInput);
        v("audioEventTrigger", audioEventTrigger);
        v("isTutorialButton", isTutorialButton);
    }

    // Runs the one-time set-up first when it has not run.
    void SetIsActive(bool state);
    bool IsButtonActive() const { return _isButtonActive; }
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

    bool _attached = false;
    bool _tapDown = false;
    bool _pointerOver = false;
    bool _isButtonActive = false;
    bool _isInit = false;
};

}  // namespace Zephyn::UI
