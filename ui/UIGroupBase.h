#pragma once
// One complete screen layout. The UI root keeps one group current and tells it every game state
// the root state machine enters; the group shows and hides its panels for it. Game states, panels,
// the tutorial handler and the puzzle reach the screen through the current group. The touch and
// controller layouts derive from this base and override its virtual operations.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/PuzzleCompletePanel.h"
#include "ui/SunDescriptionPanel.h"
#include "ui/SunLabelPanel.h"
#include "ui/SystemProgressPanel.h"
#include "ui/UICreditsPanel.h"
#include "ui/UIJamObjectInfoPanel.h"
#include "ui/UILoadProgress.h"
#include "ui/UILoadingPanel.h"
#include "ui/UILogoSequence.h"
#include "ui/UIPlanetLockedPrompt.h"
#include "ui/UIRecordCrateController.h"
#include "ui/UISunSystemBranding.h"
#include "ui/UITransition.h"
#include "ui/UITutorialMessage.h"

namespace Heddlow::StateMachine {
class StateBase;
}

namespace Zephyn {
class TutorialMessageObject;
namespace GameStates {
class StatePlanetSelect;
}
}  // namespace Zephyn

namespace Zephyn::UI {

class UIGroupBase : public Engine::Behaviour {
    ZE_OBJECT(UIGroupBase, "Zephyn.UI.UIGroupBase", Engine::Behaviour)

public:
    // Authored references to the panels placed inside the group.
    Engine::Ref<UILogoSequence> logoSequencePanel;
    Engine::Ref<SunLabelPanel> sunSystemLabelPanel;
    Engine::Ref<SunDescriptionPanel> descriptionPanel;
    Engine::Ref<PuzzleCompletePanel> puzzleCompletePanel;
    Engine::Ref<UIPlanetLockedPrompt> lockedPrompt;
    Engine::Ref<UIJamObjectInfoPanel> jamObjectInfoPanel;
    Engine::Ref<UILoadProgress> uiLoadProgress;
    Engine::Ref<SystemProgressPanel> sunSystemProgressPanel;
    Engine::Ref<UISunSystemBranding> sunSystemBranding;
    Engine::Ref<SystemProgressPanel> planetProgressPanel;
    Engine::Ref<UITransition> transition;
    Engine::Ref<UICreditsPanel> creditsPanel;
    Engine::Ref<UIRecordCrateController> recordCrateController;
    Engine::Ref<UILoadingPanel> loadingPanel;
    Engine::Ref<UITutorialMessage> tutorialMessagePanel;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("logoSequencePanel", logoSequencePanel);
        v("sunSystemLabelPanel", sunSystemLabelPanel);
        v("descriptionPanel", descriptionPanel);
        v("puzzleCompletePanel", puzzleCompletePanel);
        v("lockedPrompt", lockedPrompt);
        v("jamObjectInfoPanel", jamObjectInfoPanel);
        v("uiLoadProgress", uiLoadProgress);
        v("sunSystemProgressPanel", sunSystemProgressPanel);
        v("sunSystemBranding", sunSystemBranding);
        v("planetProgressPanel", planetProgressPanel);
        v("transition", transition);
        v("creditsPanel", creditsPanel);
        v("recordCrateController", recordCrateController);
        v("loadingPanel", loadingPanel);
        v("tutorialMessagePanel", tutorialMessagePanel);
    }

    // The settings menu, or the credits, are open on this group.
    bool SettingsMenuActive() const { return _settingsMenuActive; }
    bool IsShowingCredits() const { return _showingCredits; }
    // The canvas scaler's reference width + (reference height - width) x clamp01(match); 0 before
    // Init found a scaler.
    float CanvasScale() const;
    // The scaler's match value (0: width, 1: height); 0 before Init found a scaler.
    float CanvasHeightWidthFactor() const;
    // The state this group was last told to enter; can be null.
    Heddlow::StateMachine::StateBase* CurrentState() const { return _currentState.get(); }
    bool IsPlanetPanelActive() const { return _isPlanetPanelActive; }

    // Run each time the group becomes current: finds the scaler and hides every panel.
    virtual void Init();
    // newState can be null (no state entered yet): then it only logs.
    virtual void EnterUIState(Heddlow::StateMachine::StateBase* newState);
    // currentState can be null.
    virtual void ExitUIState(Heddlow::StateMachine::StateBase* currentState);
    virtual void SetRetryButtonActive(bool state, float delay);
    virtual void ShowSettingsMenu();
    virtual void HideSettingsMenu();
    // Refreshes the score displays of the planet and sun-system progress lists; the puzzle calls it
    // after a solution was cleared.
    virtual void UpdatePuzzleScores();
    virtual void HideGameTitle();
    // The branding shows; with every planet of the current system cleared the sun-system list
    // follows 0.1 s later if this group is still in the planet selection, else it hides.
    virtual void ShowPlanetSelectUI(GameStates::StatePlanetSelect* statePlanetSelect);

    void ShowCredits();
    void HideCredits();
    void ShowRecordCrate();
    void HideRecordCrate();
    void ShowJamObjectInfo();
    void HidePlanetUI() { _isPlanetPanelActive = false; }
    void ShowPlanetUI() { _isPlanetPanelActive = true; }
    void HideUIElements();
    void ZoomSystemLogo();
    void SetLoadingPanelActive(bool state);
    // The description hides; a planet not yet completed also loses its progress list.
    void HidePlanetInfo();
    void SetSunSystemLogoActive(bool state);
    void ShowPuzzleComplete();
    void ShowLogoSequencePanel();
    void HideLogoSequencePanel();
    void HideSunInfo();
    // Opens the layout's tutorial panel with the message at depth (the panel's local z).
    void ShowTutorialMessage(TutorialMessageObject* message, int depth);
    void UpdateSystemProgressPosition() {}

private:
    void EnterBaseReaction(Heddlow::StateMachine::StateBase* newState);

    bool _isPlanetPanelActive = false;
    bool _sunSystemLogoActive = false;
    Engine::Ref<Heddlow::StateMachine::StateBase> _currentState;
    bool _showingCredits = false;
    bool _settingsMenuActive = false;
    Engine::Ref<Engine::CanvasScaler> _canvasScaler;
};

}  // namespace Zephyn::UI
