/*
 * Adds the touch controls to the base layout: zoom, retry, record crate and settings buttons, the
 * settings menu and the title screen. A state change goes through the base first, which exits the
 * old state through the override here, and then through EnterTouchReaction. That reaction shows or
 * hides buttons and points the shared zoom button's tap at the state just entered. Where a state
 * plays a cut scene, its buttons are shown from the state's OnCutSceneDone callback. Tap handlers
 * and callbacks hold references and test them when they run.
 */
#include "ui/UIGroupPointer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "flow/GameHandler.h"
#include "flow/states/StateAllPlanetsInOrbit.h"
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
#include "flow/states/StateSettings.h"
#include "flow/states/StateSunInfo.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/statemachine/StateBase.h"
#include "jam/JamModeHandler.h"
#include "jam/states/StateJamMode.h"
#include "jam/states/StateJamModeComplete.h"
#include "jam/states/StateRecordCrate.h"
#include "ui/UIHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIGroupPointer)

using Heddlow::StateMachine::StateBase;
using GameStates::StatePlanetSelect;
using GameStates::StatePuzzleSelect;
using GameStates::StatePuzzleSolving;

namespace {
ProgressHandler* Progress() { return ProgressHandler::Instance(); }

// The jam handler and jam state gain these operations with jam mode itself; until then the calls
// compile to nothing.
template <class Handler>
void SwitchJamOff(Handler* jam) {
    // The test must stay inside a template: there the branch is discarded for a Handler without
    // SetIsActive, whereas in a plain function the missing member would be a compile error. A null
    // handler is skipped.
    if constexpr (requires(Handler& h) { h.SetIsActive(false); })
        if (jam) jam->SetIsActive(false);
}

template <class Jam>
void ExitJam(Jam* state) {
    // Same scheme as SwitchJamOff: without an Exit member on Jam, the body is empty.
    if constexpr (requires(Jam& j) { j.Exit(); })
        if (state) state->Exit();
}
}  // namespace

void UIGroupPointer::HideZoom() {
    if (UIZoomButton* zoom = uiZoomButton.get()) zoom->Hide();
}

void UIGroupPointer::HideRetry() {
    if (UIRetryButton* retry = retryButton.get()) retry->Hide();
}

// With instant false the button is asked to hide without the immediate cut; the reactions pass
// true where it should be gone at once, as on the title screen.
void UIGroupPointer::HideCrate(bool instant) {
    if (UIRecordCrateButton* crate = recordCrateButton.get()) crate->Hide(instant);
}

void UIGroupPointer::HideSettingsButton() {
    if (UISettingsButton* settings = settingsButton.get()) settings->Hide();
}

void UIGroupPointer::ShowSettingsButton(float delay) {
    if (UISettingsButton* settings = settingsButton.get()) settings->Show(delay);
}

void UIGroupPointer::Init() {
    UIGroupBase::Init();
    if (UISettingsPanel* menu = settingsPanel.get()) menu->Hide(true);
    HideCrate(true);
    // The base Init does not touch this panel, so it is hidden here.
    if (PuzzleCompletePanel* panel = puzzleCompletePanel.get()) panel->Hide(true);
    if (SunDescriptionPanel* description = descriptionPanel.get()) description->Hide();
    HideSettingsButton();
    if (UIGameTitlePointer* title = gameTitlePointer.get()) title->Init();
}

void UIGroupPointer::Update() {
    Engine::RectTransform* panel = safeAreaPanel.get();
    if (!panel) return;
    // Written on each update, so the panel returns to full size as soon as HasNotch turns false.
    if (UIHandler::HasNotch()) {
        // The offset is taken off the height and half of it off the position. With an offset of 60
        // the panel becomes 60 shorter and moves down by 30; if it is stretched over its parent
        // with a centred pivot, its top edge drops by 60 and its bottom edge stays put.
        panel->SetAnchoredPosition(Engine::Vector2(0.0f, -_notchOffset / 2.0f));
        panel->SetSizeDelta(Engine::Vector2(0.0f, -_notchOffset));
    } else {
        panel->SetAnchoredPosition(Engine::Vector2(0.0f, 0.0f));
        panel->SetSizeDelta(Engine::Vector2(0.0f, 0.0f));
    }
}

void UIGroupPointer::EnterUIState(StateBase* newState) {
    // The base call exits the previous state, which hides that state's buttons. It has to precede
    // EnterTouchReaction, or the exit would hide what the new state has just shown.
    UIGroupBase::EnterUIState(newState);
    // Cleared before the reaction, because the puzzle solving branch sets it again; clearing it
    // afterwards would leave the retry button without a puzzle to restart.
    _puzzleSolvingState.Reset();
    if (newState) EnterTouchReaction(newState);
}

// As in the base, the first matching test ends the method. States whose own operations are needed
// are matched with dynamic_cast, which gives the typed pointer for the tap handler or callback.
void UIGroupPointer::EnterTouchReaction(StateBase* s) {
    UIZoomButton* zoom = uiZoomButton.get();
    UIGameTitlePointer* title = gameTitlePointer.get();
    if (s->IsA<StateGameIntro>()) {
        if (title) title->Hide();
        HideCrate(true);
        HideRetry();
        HideZoom();
        SwitchJamOff(JamMode::JamModeHandler::Instance());
        return;
    }
    if (auto* jam = dynamic_cast<StateJamMode*>(s)) {
        HideCrate(true);
        HideRetry();
        HideCrate(false);
        Engine::Ref<StateJamMode> state(jam);
        if (zoom)
            zoom->onTap = [state] {
                ExitJam(state.get());
            };
        return;
    }
    if (s->IsA<StateJamModeComplete>()) {
        // Drops the handler set for jam mode, so that a tap no longer reaches the state that has
        // ended.
        if (zoom) zoom->onTap = nullptr;
        HideRetry();
        return;
    }
    if (s->IsA<StateSunInfo>()) {
        HideZoom();
        HideCrate(false);
        HideRetry();
        return;
    }
    if (s->IsA<StateIntroComplete>()) {
        HideCrate(true);
        return;
    }
    if (s->IsA<GameStates::StatePlanetInfo>()) {
        HideSettingsButton();
        HideZoom();
        HideCrate(false);
        return;
    }
    if (s->IsA<GameStates::StateReplayPuzzle>()) return;
    if (s->IsA<StateDebugMenu>()) return;
    if (s->IsA<GameStates::StatePlanetComplete>()) {
        HideSettingsButton();
        HideCrate(false);
        HideRetry();
        return;
    }
    if (auto* planetSelect = dynamic_cast<StatePlanetSelect*>(s)) {
        if (SunDescriptionPanel* description = descriptionPanel.get()) description->ClearText();
        Engine::Ref<UIGroupPointer> self(this);
        Engine::Ref<StatePlanetSelect> state(planetSelect);
        // The planet selection's buttons wait for the cut scene. The call is made on the group, so
        // it reaches this class's ShowPlanetSelectUI, which runs the base part first.
        planetSelect->OnCutSceneDone = [self, state] {
            if (UIGroupPointer* group = self.get()) group->ShowPlanetSelectUI(state.get());
        };
        return;
    }
    if (s->IsA<GameStates::StatePuzzleComplete>()) return;
    if (auto* puzzleSelect = dynamic_cast<StatePuzzleSelect*>(s)) {
        if (SunDescriptionPanel* description = descriptionPanel.get()) description->ClearText();
        if (SystemProgressPanel* list = planetProgressPanel.get()) list->UpdatePosition();
        ShowSettingsButton(1.0f);
        ProgressHandler* progress = Progress();
        // The way back to the planet selection opens only after a planet has been completed; until
        // then the button is neither shown nor given this handler.
        if (zoom && progress && progress->DidCompleteAPlanet()) {
            Engine::Ref<StatePuzzleSelect> state(puzzleSelect);
            zoom->Show(3.0f);
            zoom->onTap = [state] {
                if (StatePuzzleSelect* p = state.get()) p->ZoomToPlanetSelect();
            };
        }
        return;
    }
    if (auto* solving = dynamic_cast<StatePuzzleSolving*>(s)) {
        HideSettingsButton();
        // Remembered for SetRetryButtonActive, which can be called at a later moment in the puzzle
        // and needs the state to restart.
        _puzzleSolvingState = solving;
        ProgressHandler* progress = Progress();
        // The same idea as in the puzzle selection, but one completed puzzle is enough to offer
        // the way out.
        if (zoom && progress && progress->DidCompleteAPuzzle()) {
            Engine::Ref<StatePuzzleSolving> state(solving);
            zoom->Show(1.0f);
            zoom->onTap = [state] {
                if (StatePuzzleSolving* p = state.get()) p->Exit();
            };
        }
        return;
    }
    if (auto* sunSelect = dynamic_cast<StateSunSelect*>(s)) {
        Engine::Ref<UIGroupPointer> self(this);
        // Only the callback body waits for the cut scene; the hiding below it runs at once. The
        // delays of 0, 0.25 and 0.5 bring in the settings, crate and zoom buttons one after
        // another.
        sunSelect->OnCutSceneDone = [self] {
            UIGroupPointer* group = self.get();
            if (!group) return;
            group->ShowSettingsButton(0.0f);
            if (UIRecordCrateButton* crate = group->recordCrateButton.get()) crate->Show(0.25f);
            if (UIZoomButton* z = group->uiZoomButton.get()) z->Show(0.5f);
        };
        if (title) title->Hide();
        if (SunDescriptionPanel* description = descriptionPanel.get()) description->Hide();
        HideRetry();
        // Instant, so that a puzzle result still on screen does not linger into the sun selection.
        if (PuzzleCompletePanel* panel = puzzleCompletePanel.get()) panel->Hide(true);
        SwitchJamOff(JamMode::JamModeHandler::Instance());
        return;
    }
    if (s->IsA<StateLogoSequence>()) {
        HideZoom();
        HideCrate(true);
        return;
    }
    if (s->IsA<GameStates::StatePlanetLocked>()) {
        HideZoom();
        HideCrate(true);
        HideSettingsButton();
        return;
    }
    if (s->IsA<StateGameTitle>()) {
        HideZoom();
        HideCrate(true);
        if (title) title->Show();
        // The matching hide is in ExitUIState, which removes the settings button when the title is
        // left.
        ShowSettingsButton(1.0f);
        return;
    }
    if (s->IsA<StateRecordCrate>()) {
        HideZoom();
        HideSettingsButton();
        HideCrate(false);
        return;
    }
    if (s->IsA<StateAllPlanetsInOrbit>()) {
        HideSettingsButton();
        HideCrate(false);
        HideRetry();
        return;
    }
    if (s->IsA<GameStates::StatePlanetInOrbit>()) {
        HideCrate(false);
        HideZoom();
        HideSettingsButton();
        return;
    }
    if (s->IsA<StateSettings>()) {
        // The other buttons keep whatever the previous state left them with.
        HideZoom();
        return;
    }
}

void UIGroupPointer::ExitUIState(StateBase* currentState) {
    // The base part closes the logo panel and accepts null, so it runs before the null test.
    UIGroupBase::ExitUIState(currentState);
    StateBase* s = currentState;
    if (!s) return;
    if (s->IsA<StateJamMode>() || s->IsA<StatePlanetSelect>() || s->IsA<StatePuzzleSelect>() ||
        s->IsA<StateRecordCrate>()) {
        HideZoom();
    } else if (s->IsA<StateJamModeComplete>()) {
        // Leaving the finished jam is the one exit that brings a button back instead of hiding
        // one.
        if (UIRecordCrateButton* crate = recordCrateButton.get()) crate->Show(0.5f);
    } else if (s->IsA<StatePuzzleSolving>()) {
        HideZoom();
        // The retry button is shown through SetRetryButtonActive and not by a state reaction, so
        // leaving the puzzle has to remove it whether or not it was shown.
        HideRetry();
    } else if (s->IsA<StateSunSelect>() || s->IsA<StateGameTitle>()) {
        HideSettingsButton();
    }
}

void UIGroupPointer::SetRetryButtonActive(bool state, float delay) {
    UIRetryButton* retry = retryButton.get();
    if (!retry) return;
    if (!state) {
        retry->Hide();
        return;
    }
    retry->Show(delay);
    // Empty unless puzzle solving is the state last entered; then the button is shown but its tap
    // handler is left as it was.
    if (StatePuzzleSolving* solving = _puzzleSolvingState.get()) {
        Engine::Ref<StatePuzzleSolving> bound(solving);
        retry->onTap = [bound] {
            if (StatePuzzleSolving* p = bound.get()) p->Retry();
        };
    }
}

void UIGroupPointer::ShowSettingsMenu() {
    UIGroupBase::ShowSettingsMenu();
    if (UISettingsPanel* menu = settingsPanel.get()) menu->Show();
    HideSettingsButton();
    HideCrate(false);
    // The title's start button is hidden while the menu is open; HideSettingsMenu brings it back.
    if (UIGameTitlePointer* title = gameTitlePointer.get())
        if (ZephynUIButton* start = title->startButtonMain.get()) start->Hide();
}

void UIGroupPointer::HideSettingsMenu() {
    UIGroupBase::HideSettingsMenu();
    if (UISettingsPanel* menu = settingsPanel.get()) menu->Hide(false);
    ShowSettingsButton(0.5f);
    // Asks the game handler for the state the game is in now, so the start button returns only on
    // the title screen. With no handler or no current state it stays hidden.
    GameHandler* root = GameHandler::UnsafeInstance();
    StateBase* current = root ? root->GetCurrentState() : nullptr;
    if (current && current->IsA<StateGameTitle>())
        if (UIGameTitlePointer* title = gameTitlePointer.get())
            if (ZephynUIButton* start = title->startButtonMain.get()) start->Show();
}

void UIGroupPointer::HideGameTitle() {
    if (UIGameTitlePointer* title = gameTitlePointer.get()) title->Hide();
}

void UIGroupPointer::ShowPlanetSelectUI(StatePlanetSelect* statePlanetSelect) {
    UIGroupBase::ShowPlanetSelectUI(statePlanetSelect);
    ShowSettingsButton(0.0f);
    if (UIRecordCrateButton* crate = recordCrateButton.get()) crate->Show(0.0f);
    ProgressHandler* progress = Progress();
    GameHandler* root = GameHandler::UnsafeInstance();
    StateSunSelect* sunSelect = root ? root->GetStateOfType<StateSunSelect>() : nullptr;
    // Going back to the suns is allowed once a system has been completed, or if the player has
    // already visited the sun selection. With neither the progress handler nor that state
    // available the answer is no.
    const bool mayGoBack =
        (progress && progress->DidCompleteASystem()) || (sunSelect && sunSelect->PlayerHasVisited());
    UIZoomButton* zoom = uiZoomButton.get();
    // The settings and crate buttons above are shown either way; only the way back depends on
    // this.
    if (!mayGoBack || !zoom) return;
    zoom->Show(0.0f);
    Engine::Ref<StatePlanetSelect> state(statePlanetSelect);
    // Replaces the handler left by an earlier state. If the planet selection no longer exists when
    // the button is tapped, nothing happens.
    zoom->onTap = [state] {
        if (StatePlanetSelect* p = state.get()) p->GoToSunSystemSelect();
    };
}

}  // namespace Zephyn::UI
