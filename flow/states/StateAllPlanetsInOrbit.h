#pragma once
// The close of a sun system, once its third planet is completed: the planets race round their
// orbits, the sun swells while the camera pulls back, an explosion sounds and the player is back in
// the galaxy. The system counts as completed only once this sequence is left.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "foundation/statemachine/StateBase.h"

namespace Engine {
class Transform;
}

namespace Zephyn {

class Planet;
namespace AudioSystem {
class AudioEventTrigger;
}

class StateAllPlanetsInOrbit : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateAllPlanetsInOrbit, "Zephyn.StateAllPlanetsInOrbit", Heddlow::StateMachine::StateBase)

public:
    enum class SequenceStates { Circle = 0, MoveToCenter = 1, Done = 2 };

    // Orbit speed (degrees per second) every planet reaches while circling, and the circling time.
    static constexpr float CircleSpeed = 300.0f;
    static constexpr float CircleDuration = 2.0f;

    // Authored: the progress of the move to the centre over 0..1 of its duration.
    Engine::AnimationCurve zoomInCurve;
    // Authored: seconds of the move to the centre.
    float moveToCenterDuration = 2.0f;
    // Authored; can be null.
    Engine::Ref<AudioSystem::AudioEventTrigger> explosionAudio;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("zoomInCurve", zoomInCurve);
        v("moveToCenterDuration", moveToCenterDuration);
        v("explosionAudio", explosionAudio);
    }

    // The root's current system's loaded planets (none without a system).
    std::vector<Planet*> Planets() const;
    // The transform of that system's sun; null without one.
    Engine::Transform* SunObject() const;

    // Throws ArgumentOutOfRangeException ("newState") for a value outside SequenceStates.
    void ChangeSequenceState(SequenceStates newState);
    SequenceStates SequenceState() const { return _sequenceState; }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

private:
    Engine::Vector3 _initialSunScale;
    Engine::Ref<Engine::Camera> _camera;
    float _initialCameraZoom = 0.0f;
    SequenceStates _sequenceState = SequenceStates::Circle;
    float _sequenceTimer = 0.0f;
};

}  // namespace Zephyn
