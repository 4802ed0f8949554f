#pragma once
// The prompt naming the system a locked sun waits for; any answer returns to the galaxy view.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class SunObject;
namespace UI {
class UIPlanetLockedPrompt;
}

class StateSunLocked : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSunLocked, "Zephyn.StateSunLocked", Heddlow::StateMachine::StateBase)

public:
    // Seconds of state time before a press anywhere answers the prompt.
    static constexpr float AnswerGuard = 0.5f;

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Once per entry: back to the galaxy view.
    void Cancel();
    // The prompt names what the sun waits for.
    void SetFocusedSun(SunObject* sun);
    // The current layout's locked prompt; can be null.
    UI::UIPlanetLockedPrompt* LockedPrompt() const;

    bool DidSelect() const { return _didSelect; }

private:
    bool _didSelect = false;
};

}  // namespace Zephyn
