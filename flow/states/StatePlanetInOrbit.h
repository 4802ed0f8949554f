#pragma once
// The score sequence the sun-system view plays on returning from a completed planet whose cut
// scene is not unlocked yet: the six scores, then, with all gold, the cut scene unlocked and the
// planet set orbiting; otherwise the failed count, and the sequence comes again next time.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "audio/AudioEventTrigger.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {
class Planet;
namespace UI {
class UIGroupPointer;
}
}  // namespace Zephyn

namespace Zephyn::GameStates {

class StatePlanetInOrbit : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetInOrbit, "Zephyn.GameStates.StatePlanetInOrbit", Heddlow::StateMachine::StateBase)

public:
    enum class SequenceStates { Waiting = 0, ShowScore = 1, ScoreFail = 2, DrawOrbit = 3, Done = 4 };

    // Authored: the speed-up's profile, the orbit speed it ends on (degrees per second) and its
    // length in seconds.
    Engine::AnimationCurve orbitSpeedCurve;
    float orbitMaxSpeed = 60.0f;
    float orbitSpeedUpDuration = 2.0f;
    Engine::Ref<AudioSystem::AudioEventTrigger> pointsCountAudio;
    Engine::Ref<AudioSystem::AudioEventTrigger> pointsCountFailAudio;
    Engine::Ref<AudioSystem::AudioEventTrigger> planetStartOrbitAudio;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("orbitSpeedCurve", orbitSpeedCurve);
        v("orbitMaxSpeed", orbitMaxSpeed);
        v("orbitSpeedUpDuration", orbitSpeedUpDuration);
        v("pointsCountAudio", pointsCountAudio);
        v("pointsCountFailAudio", pointsCountFailAudio);
        v("planetStartOrbitAudio", planetStartOrbitAudio);
    }

    void OnExitState() override {}
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Throws ArgumentOutOfRangeException ("newState") for a value outside the steps.
    void ChangeSequenceState(SequenceStates newState);
    // Exactly three of the current system's loaded planets are listed as completed.
    bool AllPlanetsCleared() const;
    // Exactly three of them are fully completed.
    bool SunSystemCompletedFully() const;
    // Development aid: the third loaded planet, registered as completed, becomes the sequence's.
    void SetDebugTest();

    SequenceStates SequenceState() const { return _sequenceState; }
    bool AllGold() const { return _allGold; }

private:
    Engine::Ref<Planet> _planet;
    SequenceStates _sequenceState = SequenceStates::Waiting;
    float _sequenceTimer = 0.0f;
    bool _allGold = false;
    Engine::Ref<UI::UIGroupPointer> _pointerUI;
};

}  // namespace Zephyn::GameStates
