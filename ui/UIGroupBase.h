#pragma once
// One complete screen layout. The UI root keeps one group current; game states, the tutorial
// handler and the puzzle reach the screen through it. The touch and controller layouts derive
// from this base and override its virtual operations.
#include "engine/core/Behaviour.h"

namespace Heddlow::StateMachine {
class StateBase;
}

namespace Zephyn {
class TutorialMessageObject;
}

namespace Zephyn::UI {

class UIGroupBase : public Engine::Behaviour {
    ZE_OBJECT(UIGroupBase, "Zephyn.UI.UIGroupBase", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // Run each time the group becomes current.
    virtual void Init() {}
    // newState can be null (no state entered yet).
    virtual void EnterUIState(Heddlow::StateMachine::StateBase* newState) { (void)newState; }
    virtual void ExitUIState(Heddlow::StateMachine::StateBase* currentState) { (void)currentState; }
    // Refreshes the score displays of the planet and sun-system progress panels; the puzzle calls
    // it after a solution was cleared. The progress panels join the layouts with the screens.
    virtual void UpdatePuzzleScores() {}

    // The layout canvas's reference size: the scaler's reference width, moved toward its height by
    // the match value (clamped to 0..1); 0 when the group's object has no canvas scaler. World
    // objects sized to the layout read it.
    float CanvasScale() const;
    // The scaler's match value (0 follows the width, 1 the height); 0 without a scaler.
    float CanvasHeightWidthFactor() const;

    // Opens the layout's tutorial panel with the message at depth (the panel's local z). The
    // message panel joins the layouts with the screens; until then nothing is drawn.
    void ShowTutorialMessage(TutorialMessageObject* message, int depth) {
        (void)message;
        (void)depth;
    }
};

}  // namespace Zephyn::UI
