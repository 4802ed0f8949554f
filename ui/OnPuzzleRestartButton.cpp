#include "ui/OnPuzzleRestartButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "foundation/input/InputHandler.h"
#include "puzzle/PuzzleController.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::OnPuzzleRestartButton)

namespace {
// A tap that moves farther than this between its start and its end is a drag.
constexpr float kMaxTapTravelPixels = 2.0f;
constexpr float kDoubleTapSeconds = 0.5f;
}  // namespace

void OnPuzzleRestartButton::Init(PuzzleController* puzzleController) { _puzzleController = puzzleController; }

void OnPuzzleRestartButton::SetActiveState(bool state) {
    if (state == _isActive) return;
    _isActive = state;
    if (state)
        Heddlow::InputHandler::AttachTapReceiver(this, 0);
    else
        Heddlow::InputHandler::RemoveTapReceiver(this);
}

void OnPuzzleRestartButton::TapStart(Engine::Vector2 position) { _tapStart = position; }

void OnPuzzleRestartButton::TapUpdate(Engine::Vector2) {}

void OnPuzzleRestartButton::TapEnd(Engine::Vector2 position) {
    if (Engine::Vector2::Distance(position, _tapStart) > kMaxTapTravelPixels) return;
    if (Engine::BoxCollider* box = thisCollider.get()) {
        // Off and on again, so that the bounds the hit test reads are those of the unit box.
        box->size = Engine::Vector3(1.0f, 1.0f, 1.0f);
        box->SetEnabled(false);
        box->SetEnabled(true);
    }
    if (!Heddlow::InputHandler::ScreenSpaceHitCheck(gameObject(), position)) return;
    const float now = Engine::Time::time();
    if (now - _lastTapTime < kDoubleTapSeconds)
        if (PuzzleController* puzzle = _puzzleController.get()) puzzle->Restart();
    _lastTapTime = now;
}

void OnPuzzleRestartButton::OnDestroy() { Heddlow::InputHandler::RemoveTapReceiver(this); }

}  // namespace Zephyn::UI
