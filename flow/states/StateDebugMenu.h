#pragma once
// The development menu: buttons that give the player a number of completed sun systems, and one
// that deletes the saved progress. Opened by holding the pointer in the top-right corner of the
// galaxy or planet-selection view (DebugHandler).
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class UIGameStateButton;
namespace UI {
class ZephynUIButton;
}

class StateDebugMenu : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateDebugMenu, "Zephyn.StateDebugMenu", Heddlow::StateMachine::StateBase)

public:
    // The progress buttons offered: 1 to this many completed systems.
    static constexpr int ProgressButtonCount = 7;

    // Authored; each can be null.
    Engine::Ref<UI::ZephynUIButton> closeButton;
    Engine::Ref<Engine::RectTransform> debugPanel;
    Engine::Ref<Engine::RectTransform> statesPanel;
    Engine::Ref<UI::ZephynUIButton> clearGameSaveButton;
    Engine::Ref<UIGameStateButton> gameStateButtonTemplate;
    Engine::Ref<Engine::GameObject> didClearFeedback;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("closeButton", closeButton);
        v("debugPanel", debugPanel);
        v("statesPanel", statesPanel);
        v("clearGameSaveButton", clearGameSaveButton);
        v("gameStateButtonTemplate", gameStateButtonTemplate);
        v("didClearFeedback", didClearFeedback);
    }

    void Start() override;
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

private:
    // Once: the progress buttons made anew from the template.
    void Setup();

    bool _isInit = false;
};

}  // namespace Zephyn
