/*
 * Shows and hides the panels of a screen layout as the game moves from state to state.
 * EnterUIState is the entry point: it exits the previous state, remembers the new one and runs the
 * reaction for its type. Some reactions run later through the Ticker, so they hold references and
 * look the group up again when they fire. Panels are optional throughout, and a missing one is
 * skipped. The remaining methods let other code work single panels directly, without changing the
 * remembered state.
 */
#include "ui/UIGroupBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/core/math/Mathf.h"
#include "flow/GameHandler.h"
#include "flow/states/StateAllSunsInOrbit.h"
#include "flow/states/StateDebugMenu.h"
#include "flow/states/StateGameIntro.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StateIntroComplete.h"
#include "flow/states/StateLogoSequence.h"
#include "flow/states/StatePlanetComplete.h"
#include "flow/states/StatePlanetInOrbit.h"
#include "flow/states/StatePlanetInfo.h"
#include "flow/states/StatePlanetLocked.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateReplayPuzzle.h"
#include "flow/states/StateSunInfo.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/statemachine/StateBase.h"
#include "foundation/utilities/Ticker.h"
#include "jam/states/StateJamMode.h"
#include "jam/states/StateJamModeComplete.h"
#include "jam/states/StateRecordCrate.h"
#include "ui/TutorialMessageObject.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/SunSystem.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIGroupBase)

using Heddlow::StateMachine::StateBase;
using Heddlow::Utilities::Ticker;

namespace {
// Works for a list type whose Hide takes a first argument that can be defaulted with {} and an
// instant flag; an unset reference is ignored.
template <class T>
void HideList(const Engine::Ref<T>& list, bool instant) {
    if (T* l = list.get()) l->Hide({}, instant);
}
}  // namespace

float UIGroupBase::CanvasScale() const {
    const Engine::CanvasScaler* scaler = _canvasScaler.get();
    if (!scaler) return 0.0f;
    const Engine::Vector2 reference = scaler->referenceResolution;
    // Moves from the reference width to the reference height as match goes from 0 to 1. With a
    // reference of 1920 x 1080 and match 0.5 this gives 1920 + (1080 - 1920) x 0.5 = 1500; a match
    // of 2 is clamped to 1 and gives 1080.
    return reference.x + (reference.y - reference.x) * Engine::Mathf::Clamp01(scaler->matchWidthOrHeight);
}

float UIGroupBase::CanvasHeightWidthFactor() const {
    const Engine::CanvasScaler* scaler = _canvasScaler.get();
    // Returned as authored, without the clamp that CanvasScale applies.
    return scaler ? scaler->matchWidthOrHeight : 0.0f;
}

void UIGroupBase::Init() {
    // Has to come first: the log line below already reads the match value through this reference
    // and would print 0 without it.
    _canvasScaler = GetComponent<Engine::CanvasScaler>();
    Engine::Debug::Log("c: " + Engine::ToString(CanvasHeightWidthFactor()));
    if (UIJamObjectInfoPanel* panel = jamObjectInfoPanel.get()) panel->Hide();
    // Instant here, because the group is only being set up; the state reactions pass false for the
    // same lists.
    HideList(sunSystemProgressPanel, true);
    HideList(planetProgressPanel, true);
    if (UILoadProgress* bar = uiLoadProgress.get()) bar->Hide();
    if (UITutorialMessage* panel = tutorialMessagePanel.get()) panel->Hide();
    if (UIPlanetLockedPrompt* prompt = lockedPrompt.get()) prompt->Hide();
    if (UICreditsPanel* credits = creditsPanel.get()) credits->Hide();
    if (UISunSystemBranding* branding = sunSystemBranding.get()) branding->Hide(true);
    HidePlanetInfo();
    if (SunDescriptionPanel* description = descriptionPanel.get()) description->Hide();
    if (UILoadingPanel* panel = loadingPanel.get()) panel->Hide();
    if (UIRecordCrateController* crate = recordCrateController.get()) crate->Hide(true);
}

void UIGroupBase::EnterUIState(StateBase* newState) {
    Engine::Debug::Log("#UI# Enter " + (newState ? newState->ToString() : std::string()));
    // Runs before _currentState is replaced and even when newState is null, so the old state is
    // left properly on the way to having none. The call is virtual, so a derived layout cleans up
    // its own buttons before the new state's reaction shows any. Entering the same state twice
    // exits it and enters it again.
    if (StateBase* previous = _currentState.get()) ExitUIState(previous);
    _currentState = newState;
    if (!newState) return;
    EnterBaseReaction(newState);
}

// The first matching test ends the method, so a state gets one reaction. A bare return marks a
// state for which the base layout changes nothing, and a state matching no test also leaves the
// panels as they are.
void UIGroupBase::EnterBaseReaction(StateBase* s) {
    Engine::Ref<UIGroupBase> self(this);
    if (s->IsA<StateGameIntro>()) return;
    if (s->IsA<StateJamMode>()) {
        HideList(sunSystemProgressPanel, false);
        return;
    }
    if (s->IsA<StateJamModeComplete>()) return;
    if (s->IsA<StateSunInfo>()) {
        if (UISunSystemBranding* branding = sunSystemBranding.get()) branding->Hide(false);
        // Both lists are initialised before the sun-system list is shown at the end of this
        // branch; the planet list is only prepared.
        if (SystemProgressPanel* list = sunSystemProgressPanel.get()) list->Init();
        if (SystemProgressPanel* list = planetProgressPanel.get()) list->Init();
        SetSunSystemLogoActive(true);
        if (SunDescriptionPanel* description = descriptionPanel.get()) {
            GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
            SunObject* sun = galaxy ? galaxy->CurrentSun() : nullptr;
            // Without a galaxy manager or a current sun the description is still shown, but is
            // given null.
            description->Show(sun ? sun->sunSystem.get() : nullptr);
        }
        if (SystemProgressPanel* list = sunSystemProgressPanel.get()) list->Show({});
        return;
    }
    if (s->IsA<StateIntroComplete>()) return;
    if (s->IsA<GameStates::StatePlanetInfo>()) {
        HideList(sunSystemProgressPanel, false);
        ProgressHandler* progress = ProgressHandler::Instance();
        // On a first play neither the description nor the planet's progress list opens on entering
        // this state.
        if (progress && progress->FirstPlay()) return;
        Engine::Ref<GameStates::StatePlanetInfo> entered(static_cast<GameStates::StatePlanetInfo*>(s));
        // The player can leave within the 0.25 s, so the callback checks that the group still
        // exists and that its current state is still of this type before it opens anything. The
        // planet is read when the callback fires, not when the state is entered, and can be null.
        Ticker::DelayedAction(0.25f, [self, entered] {
            UIGroupBase* group = self.get();
            StateBase* now = group ? group->_currentState.get() : nullptr;
            if (!now || !now->IsA<GameStates::StatePlanetInfo>()) return;
            GameStates::StatePlanetInfo* state = entered.get();
            Planet* planet = state ? state->FocusedPlanet() : nullptr;
            // Scores are refreshed before the list is shown, so it opens with current values.
            group->UpdatePuzzleScores();
            if (SunDescriptionPanel* description = group->descriptionPanel.get()) description->Show(planet);
            if (SystemProgressPanel* list = group->planetProgressPanel.get())
                list->Show(planet ? planet->planetDataObject.get() : nullptr, {});
        });
        return;
    }
    if (s->IsA<GameStates::StateReplayPuzzle>()) return;
    if (s->IsA<StateDebugMenu>()) return;
    if (s->IsA<GameStates::StatePlanetComplete>()) {
        if (UISunSystemBranding* branding = sunSystemBranding.get()) branding->Hide(false);
        HideList(planetProgressPanel, false);
        return;
    }
    if (s->IsA<GameStates::StatePlanetSelect>()) {
        HideList(sunSystemProgressPanel, false);
        if (SunDescriptionPanel* description = descriptionPanel.get()) description->Hide();
        HideList(planetProgressPanel, false);
        // Cleared here and set again on entering the puzzle selection; ShowPlanetUI and
        // HidePlanetUI write the same flag from outside.
        _isPlanetPanelActive = false;
        return;
    }
    if (s->IsA<GameStates::StatePuzzleComplete>()) {
        // Not tested again when it fires: a layout switch meanwhile shows this panel all the same.
        Ticker::DelayedAction(0.5f, [self] {
            // The group is looked up through the reference, since it may be gone after the 0.5 s.
            if (UIGroupBase* group = self.get()) group->ShowPuzzleComplete();
        });
        return;
    }
    if (s->IsA<GameStates::StatePuzzleSelect>()) {
        UpdatePuzzleScores();
        if (SunDescriptionPanel* description = descriptionPanel.get()) description->Hide();
        // The planet list is refreshed but not shown or hidden here, so it stays as the previous
        // state left it.
        _isPlanetPanelActive = true;
        return;
    }
    if (s->IsA<GameStates::StatePuzzleSolving>()) {
        HideList(planetProgressPanel, false);
        return;
    }
    if (s->IsA<StateSunSelect>()) {
        if (SunDescriptionPanel* description = descriptionPanel.get()) description->Hide();
        if (UISunSystemBranding* branding = sunSystemBranding.get()) branding->Hide(false);
        HideList(sunSystemProgressPanel, false);
        // Undoes the SetSunSystemLogoActive(true) of the sun info state; if the logo was not
        // active, this does nothing.
        SetSunSystemLogoActive(false);
        return;
    }
    if (s->IsA<StateLogoSequence>()) {
        if (UILogoSequence* logo = logoSequencePanel.get()) logo->Show();
        return;
    }
    if (s->IsA<GameStates::StatePlanetLocked>()) return;
    if (s->IsA<StateGameTitle>()) return;
    if (s->IsA<StateAllSunsInOrbit>()) {
        if (UISunSystemBranding* branding = sunSystemBranding.get()) branding->Hide(false);
        return;
    }
    if (s->IsA<GameStates::StatePlanetInOrbit>()) {
        if (UISunSystemBranding* branding = sunSystemBranding.get()) branding->Hide(false);
        HideList(sunSystemProgressPanel, false);
        HideList(planetProgressPanel, false);
        return;
    }
    if (s->IsA<StateRecordCrate>()) {
        if (UISunSystemBranding* branding = sunSystemBranding.get()) branding->Hide(false);
        return;
    }
}

// The logo sequence is the only state the base layout has to clean up after: its panel is opened
// on entry and closed here. Other panels are hidden by the reaction of a later state.
void UIGroupBase::ExitUIState(StateBase* currentState) {
    if (currentState && currentState->IsA<StateLogoSequence>())
        if (UILogoSequence* logo = logoSequencePanel.get()) logo->Hide();
}

// The base layout has no retry button; a layout that has one overrides this.
void UIGroupBase::SetRetryButtonActive(bool, float) {}

// Only records that the menu is open. An override that opens a real menu calls this too, so that
// SettingsMenuActive stays correct.
void UIGroupBase::ShowSettingsMenu() { _settingsMenuActive = true; }

void UIGroupBase::HideSettingsMenu() { _settingsMenuActive = false; }

void UIGroupBase::UpdatePuzzleScores() {
    if (SystemProgressPanel* list = planetProgressPanel.get()) list->UpdateScores();
    if (SystemProgressPanel* list = sunSystemProgressPanel.get()) list->UpdateScores();
}

void UIGroupBase::HideGameTitle() {}

void UIGroupBase::ShowPlanetSelectUI(GameStates::StatePlanetSelect*) {
    if (UISunSystemBranding* branding = sunSystemBranding.get()) branding->Show();
    GameHandler* root = GameHandler::UnsafeInstance();
    SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    // Without a game handler or a current system this counts as not cleared, and the list hides.
    if (system && system->AllPlanetsCleared()) {
        Engine::Ref<UIGroupBase> self(this);
        Ticker::DelayedAction(0.1f, [self] {
            UIGroupBase* group = self.get();
            StateBase* now = group ? group->_currentState.get() : nullptr;
            // Tests the state again after the 0.1 s: without this, the list would open over
            // whatever state the player had moved on to.
            if (!now || !now->IsA<GameStates::StatePlanetSelect>()) return;
            if (SystemProgressPanel* list = group->sunSystemProgressPanel.get()) list->Show({});
        });
    } else {
        HideList(sunSystemProgressPanel, false);
    }
}

void UIGroupBase::ShowCredits() {
    // Set even when there is no credits panel, so IsShowingCredits reports the request and not
    // what is visible.
    _showingCredits = true;
    if (UICreditsPanel* credits = creditsPanel.get()) credits->Show();
}

void UIGroupBase::HideCredits() {
    _showingCredits = false;
    if (UICreditsPanel* credits = creditsPanel.get()) credits->Hide();
}

void UIGroupBase::ShowRecordCrate() {
    if (UIRecordCrateController* crate = recordCrateController.get()) crate->Show();
}

void UIGroupBase::HideRecordCrate() {
    if (UIRecordCrateController* crate = recordCrateController.get()) crate->Hide(false);
}

void UIGroupBase::ShowJamObjectInfo() {
    if (UIJamObjectInfoPanel* panel = jamObjectInfoPanel.get()) panel->Show();
}

// Leaves the branding, the sun label, the credits, the record crate and the remembered state
// alone, so it is not a full reset as Init is.
void UIGroupBase::HideUIElements() {
    if (UIJamObjectInfoPanel* panel = jamObjectInfoPanel.get()) panel->Hide();
    HideList(sunSystemProgressPanel, false);
    HideList(planetProgressPanel, false);
    if (UITutorialMessage* panel = tutorialMessagePanel.get()) panel->Hide();
    if (UIPlanetLockedPrompt* prompt = lockedPrompt.get()) prompt->Hide();
    HidePlanetInfo();
    if (SunDescriptionPanel* description = descriptionPanel.get()) description->Hide();
}

void UIGroupBase::ZoomSystemLogo() {
    if (SunLabelPanel* label = sunSystemLabelPanel.get()) label->Zoom();
}

void UIGroupBase::SetLoadingPanelActive(bool state) {
    UILoadingPanel* panel = loadingPanel.get();
    if (!panel) return;
    if (state)
        panel->Show();
    else
        panel->Hide();
}

void UIGroupBase::HidePlanetInfo() {
    if (SunDescriptionPanel* description = descriptionPanel.get()) description->Hide();
    GameHandler* root = GameHandler::UnsafeInstance();
    Planet* planet = root ? root->CurrentPlanet() : nullptr;
    // With no current planet the progress list is left as it is; only the description has been
    // hidden.
    if (!planet) return;
    ProgressHandler* progress = ProgressHandler::Instance();
    // A missing progress handler counts as not completed, so the list hides. For a completed
    // planet the list stays in place.
    if (!progress || !progress->GetIsPlanetCompleted(planet->PlanetID())) HideList(planetProgressPanel, false);
}

void UIGroupBase::SetSunSystemLogoActive(bool state) {
    // Repeated calls with the same value stop here, so the label's Show and Hide run only on a
    // real change. The flag starts false, which makes a first call with false do nothing.
    if (state == _sunSystemLogoActive) return;
    // Stored before the label is looked up, so the flag follows the request even in a layout
    // without a label.
    _sunSystemLogoActive = state;
    SunLabelPanel* label = sunSystemLabelPanel.get();
    if (!label) return;
    if (state)
        label->Show();
    else
        label->Hide();
}

void UIGroupBase::ShowPuzzleComplete() {
    if (PuzzleCompletePanel* panel = puzzleCompletePanel.get()) panel->Show();
}

void UIGroupBase::ShowLogoSequencePanel() {
    if (UILogoSequence* logo = logoSequencePanel.get()) logo->Show();
}

void UIGroupBase::HideLogoSequencePanel() {
    if (UILogoSequence* logo = logoSequencePanel.get()) logo->Hide();
}

void UIGroupBase::HideSunInfo() {
    if (SunDescriptionPanel* description = descriptionPanel.get()) description->Hide();
}

void UIGroupBase::ShowTutorialMessage(TutorialMessageObject* message, int depth) {
    if (UITutorialMessage* panel = tutorialMessagePanel.get()) panel->ShowMessage(message, depth);
}

}  // namespace Zephyn::UI
