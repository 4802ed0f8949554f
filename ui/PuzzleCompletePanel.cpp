/*
 * Runs the sequence after a solved puzzle and turns the player's answer into a state change. Show
 * starts the medal, and 0.85 seconds later StepA opens the planet's progress list, whose callback
 * leads to StepB and its score refresh. Below gold, a bar with retry and continue also slides in
 * after one second and waits for an answer; gold calls Hide by itself. Show resets the flags,
 * TakeAnswer lets one answer through, and Hide detaches the controller. Delayed steps reach the
 * panel through a Ref, since it may be gone by then.
 */
#include "ui/PuzzleCompletePanel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/input/InputHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/PuzzleController.h"
#include "ui/SystemProgressPanel.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PuzzleCompletePanel)

using Heddlow::Utilities::Ticker;

namespace {
GameHandler* Root() { return GameHandler::UnsafeInstance(); }

// Looked up at each use, and null when there is no current UI group, so callers test the result.
UI::SystemProgressPanel* SunSystemList() {
    UI::UIGroupBase* group = UI::UIHandler::CurrentUI();
    return group ? group->sunSystemProgressPanel.get() : nullptr;
}

UI::SystemProgressPanel* PlanetList() {
    UI::UIGroupBase* group = UI::UIHandler::CurrentUI();
    return group ? group->planetProgressPanel.get() : nullptr;
}

void MoveBar(const Engine::Ref<Engine::RectTransform>& bar, float fromY, float toY, bool easeIn, std::function<void()> onDone) {
    Ticker::Tween(
        0.35f, easeIn ? &Heddlow::Utilities::Easing::SineEaseIn : &Heddlow::Utilities::Easing::SineEaseOut,
        [bar, fromY, toY](float t) {
            // x is pinned at 0 and y is linear in t: from -1000 to -220, a t of 0.5 gives -610.
            if (Engine::RectTransform* r = bar.get()) r->SetAnchoredPosition({0.0f, fromY + (toY - fromY) * t});
        },
        std::move(onDone));
}
}  // namespace

float PuzzleCompletePanel::ScreenHeight() const { return float(Engine::Screen::height()); }

void PuzzleCompletePanel::Start() {
    // The buttons keep these handlers, so each goes through a Ref instead of a bare pointer to the
    // panel.
    Engine::Ref<PuzzleCompletePanel> self(this);
    if (UI::UIRetryButton* retry = retryButton.get())
        retry->onTap = [self] {
            if (PuzzleCompletePanel* panel = self.get()) panel->OnRetryButtonTap();
        };
    if (UI::UIRetryButton* next = continueButton.get())
        next->onTap = [self] {
            if (PuzzleCompletePanel* panel = self.get()) panel->OnContinueButtonDown();
        };
    if (Engine::GameObject* prompt = retryButtonText.get()) prompt->SetActive(isController);
    if (Engine::GameObject* prompt = nextButtonText.get()) prompt->SetActive(isController);
}

int PuzzleCompletePanel::GetPuzzleIndex(const PuzzleController* puzzle) const {
    GameHandler* root = Root();
    Planet* planet = root ? root->CurrentPlanet() : nullptr;
    // No planet gives index 0, but a null puzzle or one the planet does not hold gives the list's
    // size, one past the last valid index.
    if (!planet) return 0;
    const auto& puzzles = planet->Puzzles();
    for (size_t i = 0; i < puzzles.size(); ++i)
        if (puzzle && puzzles[i].raw() == puzzle) return int(i);
    return int(puzzles.size());
}

void PuzzleCompletePanel::UpdateIcons() {
    GameHandler* root = Root();
    PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr;
    UI::UIPuzzleProgressAnimation* medal = completeAnimation.get();
    if (puzzle && medal) medal->SetCompletionState(puzzle->GetPuzzleCompletionState());
}

void PuzzleCompletePanel::Show() {
    GameHandler* root = Root();
    PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr;
    // Leaves before touching anything, so the flags and the controller receiver stay as they were.
    if (!puzzle) {
        Engine::Debug::LogWarning("PuzzleCompletePanel: no current puzzle to show");
        return;
    }
    // Cleared for each showing: _answered left true from the last puzzle would make TakeAnswer
    // refuse both buttons.
    _continuing = false;
    _buttonActive = false;
    _answered = false;
    if (UI::SystemProgressPanel* list = SunSystemList())
        if (Engine::RectTransform* rect = list->Rectangle()) rect->SetAnchoredPosition(list->HiddenPosition());
    _retryPanelActive = false;
    _puzzleIndex = GetPuzzleIndex(puzzle);
    gameObject()->SetActive(true);
    if (Engine::RectTransform* bar = retryPanel.get()) bar->gameObject()->SetActive(false);
    // The grade covers the connected puzzles too, and it is captured here so that the medal and
    // StepA work with the same value.
    const PuzzleCompletionStates completion = puzzle->GetPuzzleAndConnectedPuzzlesCompletionState();
    if (wideMenu) UpdateIcons();
    Engine::Ref<PuzzleCompletePanel> self(this);
    PlayAnimation(completion, [self, completion] {
        if (PuzzleCompletePanel* panel = self.get()) panel->StepA(completion);
    });
    if (completion != PuzzleCompletionStates::Gold) {
        Ticker::DelayedAction(1.0f, [self] {
            if (PuzzleCompletePanel* panel = self.get()) panel->ShowRetryPanel();
        });
        // Set at once although the bar comes a second later: Hide reads it to choose between
        // sliding the bar out and hiding the list.
        _retryPanelActive = true;
    }
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
}

void PuzzleCompletePanel::PlayAnimation(PuzzleCompletionStates completion, std::function<void()> onDone) {
    if (UI::UIPuzzleProgressAnimation* medal = completeAnimation.get()) {
        // Two colours are used: gold for gold, and silver for anything lower, bronze included.
        medal->SetColor(medal->GetCompletionColor(completion == PuzzleCompletionStates::Gold ? PuzzleCompletionStates::Gold
                                                                                            : PuzzleCompletionStates::Silver));
        medal->PlayAnimation();
    }
    // The next step is timed here and not by the medal, so the sequence goes on even without one.
    Ticker::DelayedAction(0.85f, [onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
}

void PuzzleCompletePanel::StepA(PuzzleCompletionStates completion) {
    GameHandler* root = Root();
    if (!root || !root->CurrentPuzzle()) return;
    Planet* planet = root->CurrentPlanet();
    Engine::Ref<PuzzleCompletePanel> self(this);
    if (UI::SystemProgressPanel* list = PlanetList())
        list->Show(planet ? planet->planetDataObject.get() : nullptr, [self] {
            if (PuzzleCompletePanel* panel = self.get()) panel->StepB();
        });
    // Gold brings no retry bar to answer, so Hide is called 2.5 seconds after this step, about
    // 3.35 seconds after Show.
    if (completion == PuzzleCompletionStates::Gold)
        Ticker::DelayedAction(2.5f, [self] {
            if (PuzzleCompletePanel* panel = self.get()) panel->Hide(false);
        });
}

void PuzzleCompletePanel::StepB() {
    GameHandler* root = Root();
    Planet* planet = root ? root->CurrentPlanet() : nullptr;
    PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr;
    UI::SystemProgressPanel* list = PlanetList();
    if (!list) return;
    PlanetDataObject* data = planet ? planet->planetDataObject.get() : nullptr;
    // The solved puzzle refreshes without delay, even if there is no current puzzle any more.
    // Connected ones follow at 0.15 seconds, 0.3 seconds and so on.
    list->RefreshPlanetProgress(data, _puzzleIndex, 0.0f);
    if (!puzzle) return;
    float delay = 0.0f;
    for (const auto& ref : puzzle->connectedPuzzleControllers) {
        delay += 0.15f;
        list->RefreshPlanetProgress(data, GetPuzzleIndex(ref.get()), delay);
    }
}

void PuzzleCompletePanel::ShowRetryPanel() {
    Engine::RectTransform* bar = retryPanel.get();
    if (!bar) return;
    const float h = ScreenHeight();
    // Placed a screen height down before it is activated, so that it does not first appear at its
    // old position.
    bar->SetAnchoredPosition({0.0f, -h});
    bar->gameObject()->SetActive(true);
    Engine::Ref<PuzzleCompletePanel> self(this);
    MoveBar(bar, -h, -220.0f, false, [self] {
        PuzzleCompletePanel* panel = self.get();
        // An answer taken while the bar slid in keeps the buttons off.
        if (!panel || panel->_answered) return;
        // From here controller presses count too, at the earliest about 1.35 seconds after Show.
        panel->_buttonActive = true;
        if (UI::UIRetryButton* retry = panel->retryButton.get()) retry->Show(0.125f);
        if (UI::UIRetryButton* next = panel->continueButton.get()) next->Show(0.25f);
    });
}

bool PuzzleCompletePanel::TakeAnswer() {
    // True for the first answer since Show and false after that. The first one also hides both
    // buttons and shuts out the controller.
    if (_answered) return false;
    _answered = true;
    _buttonActive = false;
    if (UI::UIRetryButton* retry = retryButton.get()) retry->Hide();
    if (UI::UIRetryButton* next = continueButton.get()) next->Hide();
    return true;
}

void PuzzleCompletePanel::OnContinueButtonDown() {
    if (_continuing) return;
    // Retry and continue both act on the state: only the first of them counts.
    if (!TakeAnswer()) return;
    _continuing = true;
    GameHandler* root = Root();
    Planet* planet = root ? root->CurrentPlanet() : nullptr;
    int completed = 0;
    if (planet)
        for (const auto& ref : planet->Puzzles())
            if (const PuzzleController* p = ref.get(); p && p->IsCompleted()) ++completed;
    if (planet && !planet->PlanetIsCompleted())
        if (UI::SystemProgressPanel* list = SunSystemList()) list->Hide({}, false);
    ProgressHandler* progress = ProgressHandler::Instance();
    const bool planetRegistered = planet && progress && progress->GetIsPlanetCompleted(planet->PlanetID());
    if (root) {
        // Six solved puzzles on a planet not yet recorded as completed lead to the completion
        // state. Five solved, or six on a planet already recorded, lead back to puzzle select.
        if (completed == 6 && !planetRegistered)
            root->ChangeState<GameStates::StatePlanetComplete>();
        else
            root->ChangeState<GameStates::StatePuzzleSelect>();
    }
    Hide(false);
}

void PuzzleCompletePanel::OnRetryButtonTap() {
    if (!TakeAnswer()) return;
    if (UI::SystemProgressPanel* list = SunSystemList()) list->Hide({}, false);
    Hide(false);
    const float h = ScreenHeight();
    Engine::Ref<PuzzleCompletePanel> self(this);
    Engine::Ref<Engine::RectTransform> bar(retryPanel.get());
    MoveBar(bar, -220.0f, -h, true, [self, bar] {
        PuzzleCompletePanel* panel = self.get();
        if (!panel) return;
        if (Engine::RectTransform* b = bar.get()) b->gameObject()->SetActive(false);
        panel->gameObject()->SetActive(false);
        GameHandler* root = Root();
        PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr;
        if (!puzzle) return;
        // The puzzle and its connected ones are reset before the solving state is entered.
        // Connected ones are also set inactive, while the puzzle just played stays the current
        // one.
        puzzle->Restart();
        for (const auto& ref : puzzle->connectedPuzzleControllers)
            if (PuzzleController* connected = ref.get()) {
                connected->Restart();
                connected->SetPuzzleActive(false);
            }
        root->SetCurrentPuzzle(puzzle);
        root->ChangeState<GameStates::StatePuzzleSolving>();
        panel->gameObject()->SetActive(false);
    });
}

void PuzzleCompletePanel::Hide(bool instant) {
    // Detached first, so that none of the exits below leaves the controller attached.
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    if (instant) {
        gameObject()->SetActive(false);
        return;
    }
    if (UI::UIPuzzleProgressAnimation* medal = completeAnimation.get()) medal->PlayOutro();
    Engine::Ref<PuzzleCompletePanel> self(this);
    // With a bar, the panel's object is switched off when the slide ends, 0.35 seconds from now,
    // and the list is left alone.
    if (_retryPanelActive) {
        Engine::Ref<Engine::RectTransform> bar(retryPanel.get());
        MoveBar(bar, -220.0f, -ScreenHeight(), true, [self, bar] {
            if (Engine::RectTransform* b = bar.get()) b->gameObject()->SetActive(false);
            if (PuzzleCompletePanel* panel = self.get()) panel->gameObject()->SetActive(false);
        });
        return;
    }
    GameHandler* root = Root();
    Planet* planet = root ? root->CurrentPlanet() : nullptr;
    if (planet && planet->PlanetIsCompleted()) return;
    // With a list, the object is switched off in the list's callback. Without one nothing would
    // call back, so it happens at once.
    if (UI::SystemProgressPanel* list = SunSystemList()) {
        list->Hide(
            [self] {
                if (PuzzleCompletePanel* panel = self.get()) panel->gameObject()->SetActive(false);
            },
            false);
    } else {
        gameObject()->SetActive(false);
    }
}

void PuzzleCompletePanel::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

void PuzzleCompletePanel::OnControllerButton(XPlatButton button, bool state) {
    // Releases are dropped, and so are presses before the bar has arrived or after an answer.
    if (!state || !_buttonActive) return;
    if (button == XPlatButton::Primary)
        OnContinueButtonDown();
    else if (button == XPlatButton::Retry)
        OnRetryButtonTap();
}

// Covers a panel destroyed while still shown, when Hide has not yet detached it.
void PuzzleCompletePanel::OnDestroy() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn
