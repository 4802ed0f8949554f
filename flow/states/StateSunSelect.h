#pragma once
// The galaxy view, where the player picks a sun.
#include <functional>

#include "engine/core/Ref.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::AudioSystem {
class AudioEventTrigger;
}

namespace Zephyn {

class StateSunSelect : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSunSelect, "Zephyn.StateSunSelect", Heddlow::StateMachine::StateBase)

public:
    // Authored: the galaxy's space ambience. Can be null.
    Engine::Ref<AudioSystem::AudioEventTrigger> spaceAmbientTrigger;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("spaceAmbientTrigger", spaceAmbientTrigger);
    }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Set by the layout entering this state; run once the suns' fly-in has ended. Can be empty.
    std::function<void()> OnCutSceneDone;
    // The state was entered at least once in this run.
    bool PlayerHasVisited() const { return _playerHasVisited; }
    // Silences the galaxy's ambience; the credits call it when they open over the galaxy's settings.
    void StopAmbienceAudio();

private:
    bool _playerHasVisited = false;
};

}  // namespace Zephyn
