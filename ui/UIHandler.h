#pragma once
// The UI root: it keeps exactly one of its three layouts current (touch landscape, touch portrait,
// controller), hands it out as CurrentUI and tells it every game state the root state machine
// enters. The choice follows the input mode and the screen's orientation, once per frame; on
// consoles it is made once, and it never changes during jam mode.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"

namespace Heddlow::StateMachine {
class StateBase;
}

namespace Zephyn::UI {

class UIGroupBase;

class UIHandler : public Engine::Behaviour {
    ZE_OBJECT(UIHandler, "Zephyn.UI.UIHandler", Engine::Behaviour)

public:
    enum class UITypes { None = 0, PointerLandscape = 1, PointerPortrait = 2, Switch = 3 };

    // Authored: the touch group for a screen wider than tall, the touch group for other screens
    // (also for None) and the controller group.
    Engine::Ref<UIGroupBase> uiLandscape;
    Engine::Ref<UIGroupBase> uiPortrait;
    Engine::Ref<UIGroupBase> uiSwitch;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("uiLandscape", uiLandscape);
        v("uiPortrait", uiPortrait);
        v("uiSwitch", uiSwitch);
    }

    // The group in use; null before a UI root made its first choice.
    static UIGroupBase* CurrentUI();
    // The registered root's last orientation answer; true for the controller group. False without
    // a root.
    static bool IsLandScape();
    // The screen's safe area is more than 50 pixels shorter or taller than the screen (as of the
    // root's last frame step).
    static bool HasNotch();
    static UIHandler* Instance();

    // The group of the current kind: None and PointerPortrait give uiPortrait. Throws
    // ArgumentOutOfRangeException for any other value.
    UIGroupBase* UI() const;
    // Controller mode or a console: Switch; otherwise by the screen's shape (square is portrait).
    // Also writes the orientation answer.
    UITypes GetCurrentUIType();
    // Makes the group of that kind current, initialises it and tells it the state last entered;
    // nothing when it is current already or while the root is in jam mode.
    void SetCurrentUI(UITypes newUIType);
    // Subscribed to the root state machine's state-enter event.
    void OnGameStateChange(Heddlow::StateMachine::StateBase* newState);
    UITypes CurrentUIType() const { return _currentUIType; }
    Heddlow::StateMachine::StateBase* CurrentGameState() const { return _currentGameState.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _isLandscape = false;
    UITypes _currentUIType = UITypes::None;
    Engine::Ref<Heddlow::StateMachine::StateBase> _currentGameState;
    Engine::Rect _screenRect;
};

}  // namespace Zephyn::UI
