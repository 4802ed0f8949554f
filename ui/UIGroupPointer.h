#pragma once
// The touch layout (one for landscape screens, one for portrait). On top of the shared panels it
// owns the four corner buttons, the touch title and settings menu, and a safe-area panel that
// makes room for a screen notch. The zoom-out button is the touch player's way back: this group
// binds it to the right "leave" of each game state.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIGameTitlePointer.h"
#include "ui/UIGroupBase.h"
#include "ui/UIRecordCrateButton.h"
#include "ui/UIRetryButton.h"
#include "ui/UISettingsButton.h"
#include "ui/UISettingsPanel.h"
#include "ui/UIZoomButton.h"

namespace Zephyn::GameStates {
class StatePuzzleSolving;
}

namespace Zephyn::UI {

class UIGroupPointer : public UIGroupBase {
    ZE_OBJECT(UIGroupPointer, "Zephyn.UI.UIGroupPointer", UIGroupBase)

public:
    // Authored; every reference is expected to be set.
    Engine::Ref<UISettingsPanel> settingsPanel;
    Engine::Ref<UIRecordCrateButton> recordCrateButton;
    Engine::Ref<UIRetryButton> retryButton;
    Engine::Ref<UIZoomButton> uiZoomButton;
    Engine::Ref<UISettingsButton> settingsButton;
    Engine::Ref<UIGameTitlePointer> gameTitlePointer;
    // The panel shrunk for a notch.
    Engine::Ref<Engine::RectTransform> safeAreaPanel;

    template <class V>
    void Reflect(V& v) {
        UIGroupBase::Reflect(v);
        v("settingsPanel", settingsPanel);
        v("recordCrateButton", recordCrateButton);
        v("retryButton", retryButton);
        v("uiZoomButton", uiZoomButton);
        v("settingsButton", settingsButton);
        v("gameTitlePointer", gameTitlePointer);
        v("safeAreaPanel", safeAreaPanel);
    }

    // Canvas units taken off the safe-area panel's top for a notch.
    static constexpr float NotchOffset = 55.0f;

    void Init() override;
    void EnterUIState(Heddlow::StateMachine::StateBase* newState) override;
    void ExitUIState(Heddlow::StateMachine::StateBase* currentState) override;
    // Called by the puzzle-solving state; true binds the retry button to its Retry.
    void SetRetryButtonActive(bool state, float delay) override;
    void ShowSettingsMenu() override;
    void HideSettingsMenu() override;
    void HideGameTitle() override;
    void ShowPlanetSelectUI(GameStates::StatePlanetSelect* statePlanetSelect) override;

    // The puzzle-solving state while it is this group's current state; else null.
    GameStates::StatePuzzleSolving* PuzzleSolvingState() const { return _puzzleSolvingState.get(); }

    void Update() override;

private:
    void EnterTouchReaction(Heddlow::StateMachine::StateBase* s);
    void HideZoom();
    void HideRetry();
    void HideCrate(bool instant);
    void HideSettingsButton();
    void ShowSettingsButton(float delay);

    Engine::Ref<GameStates::StatePuzzleSolving> _puzzleSolvingState;
    float _notchOffset = NotchOffset;
};

}  // namespace Zephyn::UI
