#pragma once
// The panel shown after the player closes a loop: a medal in the sun system's gold or silver
// colour, the planet's progress list with the new score ticking into the puzzle's icon, and, for a
// result that is not gold, a bar offering retry and continue. A gold result leaves by itself.
// Every delay and slide here is untracked: an instant hide does not cancel what a show scheduled.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/progress/PuzzleCompletionStates.h"
#include "ui/UIPuzzleProgressAnimation.h"
#include "ui/UIRetryButton.h"

namespace Zephyn {

class PuzzleController;

class PuzzleCompletePanel : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(PuzzleCompletePanel, "Zephyn.PuzzleCompletePanel", Engine::Behaviour)

public:
    // The bar of the two buttons; it moves only vertically.
    Engine::Ref<Engine::RectTransform> retryPanel;
    // The bar's two answers; each can be null.
    Engine::Ref<UI::UIRetryButton> retryButton;
    Engine::Ref<UI::UIRetryButton> continueButton;
    Engine::Ref<UI::UIPuzzleProgressAnimation> completeAnimation;
    bool wideMenu = false;
    // The panel belongs to the controller layout: the button prompts show.
    bool isController = false;
    Engine::Ref<Engine::GameObject> retryButtonText;
    Engine::Ref<Engine::GameObject> nextButtonText;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("retryPanel", retryPanel);
        v("retryButton", retryButton);
        v("continueButton", continueButton);
        v("completeAnimation", completeAnimation);
        v("wideMenu", wideMenu);
        v("isController", isController);
        v("retryButtonText", retryButtonText);
        v("nextButtonText", nextButtonText);
    }

    // Opens the panel for the current puzzle; without one it logs and stays closed.
    void Show();
    // instant: off at once. Otherwise the medal's outro, then the bar (when it was offered) or the
    // sun-system list slides away before the panel switches off; a completed planet keeps it on.
    void Hide(bool instant);
    void OnContinueButtonDown();
    void OnRetryButtonTap();
    // The puzzle's place among the current planet's puzzles; their count when it is not there.
    int GetPuzzleIndex(const PuzzleController* puzzle) const;
    // The medal takes the current puzzle's own state.
    void UpdateIcons();
    // Tints and starts the medal; onDone (may be empty) runs 0.85 s later.
    void PlayAnimation(PuzzleCompletionStates completion, std::function<void()> onDone);
    void ShowRetryPanel();

    bool RetryPanelActive() const { return _retryPanelActive; }
    bool ButtonActive() const { return _buttonActive; }
    // Retry or continue was taken for this showing; later answers are ignored.
    bool Answered() const { return _answered; }

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    void Start() override;
    void OnDestroy() override;

private:
    void StepA(PuzzleCompletionStates completion);
    void StepB();
    float ScreenHeight() const;
    // The first answer of a showing wins: both bar buttons and the controller go off.
    bool TakeAnswer();

    int _puzzleIndex = 0;
    bool _retryPanelActive = false;
    bool _continuing = false;
    bool _buttonActive = false;
    bool _answered = false;
};

}  // namespace Zephyn
