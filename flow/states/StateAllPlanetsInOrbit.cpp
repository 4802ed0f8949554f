/*
 * Runs the closing sequence as a small state machine inside a game state. ChangeSequenceState does
 * the one-off work of entering a phase and restarts the timer; OnStateUpdate animates the phase
 * and requests the next one when its time is up. Planets and sun are fetched anew from the root's
 * current system on each use, while the sun's scale and the camera's zoom are captured on entry as
 * the base for the animation. Done asks the planet-selection state to move on to the galaxy.
 */
#include "flow/states/StateAllPlanetsInOrbit.h"

#include <algorithm>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

namespace {

SunSystem* CurrentSystem() {
    const GameHandler* root = GameHandler::UnsafeInstance();
    return root ? root->CurrentSunSystem() : nullptr;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

std::vector<Planet*> StateAllPlanetsInOrbit::Planets() const {
    std::vector<Planet*> planets;
    if (const SunSystem* system = CurrentSystem())
        for (const Engine::Ref<Planet>& p : system->LoadedPlanets())
            if (Planet* planet = p.get()) planets.push_back(planet);
    return planets;
}

Engine::Transform* StateAllPlanetsInOrbit::SunObject() const {
    const SunSystem* system = CurrentSystem();
    Engine::GameObject* sun = system ? system->sunObject.get() : nullptr;
    return sun ? sun->transform() : nullptr;
}

// The cutscene unlock is recorded here at the start, whereas the system's completion waits for
// OnExitState.
void StateAllPlanetsInOrbit::OnEnterState() {
    SunSystem* system = CurrentSystem();
    ProgressHandler* progress = ProgressHandler::Instance();
    if (progress && system) progress->RegisterCutsceneUnlocked(system->SunSystemID());
    CameraController* camera = CameraController::Instance();
    if (camera) {
        camera->ChangeCameraMode(CameraController::CameraMode::None);
        _camera = camera->Camera();
    }
    // This zoom and the sun's scale below are what MoveToCenter multiplies, so they must be read
    // before the animation changes them. Without a camera, the controller's OrthoNormal() stands
    // in, and without a controller, 0.
    _initialCameraZoom = _camera.get() ? _camera->orthographicSize : (camera ? camera->OrthoNormal() : 0.0f);
    if (Engine::Transform* sun = SunObject()) _initialSunScale = sun->localScale();
    for (Planet* planet : Planets()) {
        planet->SetFocused(false);
        planet->SetOrbitPaused(false);
    }
    ChangeSequenceState(SequenceStates::Circle);
}

// The entry work runs before _sequenceState is set, so an invalid value throws with the phase and
// the timer unchanged.
void StateAllPlanetsInOrbit::ChangeSequenceState(SequenceStates newState) {
    switch (newState) {
        case SequenceStates::Circle: {
            const SunSystem* system = CurrentSystem();
            const SunSystemDataObject* data = system ? system->sunSystemData.get() : nullptr;
            if (AudioSystem::AudioEventTrigger* sound = data ? data->systemCompleteAudio.get() : nullptr)
                sound->OnPlay(gameObject());
            else
                Engine::Debug::LogWarning("missing sun-system complete audio");
            for (Planet* planet : Planets())
                if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->SetOrbitGlow(true);
            break;
        }
        case SequenceStates::MoveToCenter:
            break;
        case SequenceStates::Done: {
            Engine::Debug::Log("DONE");
            if (AudioSystem::AudioEventTrigger* sound = explosionAudio.get()) sound->OnPlay(gameObject());
            // Puts the glow back to the values MoveToCenter started from.
            if (CameraController* camera = CameraController::Instance()) camera->SetGlowParameters(0.2f, 0.11f);
            // Taken before the change: leaving for the galaxy may drop the current system.
            const std::vector<Planet*> planets = Planets();
            if (GameHandler* root = GameHandler::UnsafeInstance())
                if (auto* planetSelect = root->GetStateOfType<GameStates::StatePlanetSelect>())
                    planetSelect->GoToSunSystemSelect();
            for (Planet* planet : planets) {
                // Undoes the racing speed and the glow that the sequence gave the planets.
                planet->SetOrbitSpeed(planet->InitialOrbitSpeed());
                if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->SetOrbitGlow(false);
            }
            break;
        }
        default:
            throw Engine::ArgumentOutOfRangeException("newState");
    }
    _sequenceState = newState;
    _sequenceTimer = 0.0f;
}

void StateAllPlanetsInOrbit::OnStateUpdate(float) {
    _sequenceTimer += Engine::Time::deltaTime();
    switch (_sequenceState) {
        case SequenceStates::Circle: {
            // The factor reaches 1 after 2 s, matching CircleDuration. A planet with an initial
            // speed of 20 is at 160 after 1 s and at 300 at the end.
            const float k = Clamp01(_sequenceTimer * 0.5f);
            for (Planet* planet : Planets())
                planet->SetOrbitSpeed(planet->InitialOrbitSpeed() + (CircleSpeed - planet->InitialOrbitSpeed()) * k);
            if (_sequenceTimer > CircleDuration) ChangeSequenceState(SequenceStates::MoveToCenter);
            break;
        }
        case SequenceStates::MoveToCenter: {
            // A duration of zero or less evaluates the curve at its end instead of dividing by
            // zero. The raw value can leave 0..1 if the curve overshoots, so scale, zoom and glow
            // use the clamped c.
            const float a = zoomInCurve.Evaluate(moveToCenterDuration > 0.0f ? _sequenceTimer / moveToCenterDuration : 1.0f);
            const float c = Clamp01(a);
            // The speed climbs from 300 to 500; a value of 0.5 gives 400. A curve that dips below
            // zero holds it at 300.
            const float speed = a < 0.0f ? CircleSpeed : CircleSpeed + 200.0f * std::min(a, 1.0f);
            for (Planet* planet : Planets()) planet->SetOrbitSpeed(speed);
            // At c = 1 the sun is 12 times its initial scale and the camera size 6 times its
            // initial value; at c = 0.5 they are 6.5 and 3.5 times.
            if (Engine::Transform* sun = SunObject()) sun->SetLocalScale(_initialSunScale * (1.0f + 11.0f * c));
            if (CameraController* camera = CameraController::Instance()) {
                camera->SetOrthoSize(_initialCameraZoom * (1.0f + 5.0f * c));
                camera->SetGlowParameters(0.2f + 0.6f * c, 0.11f - 0.22f * c);
            }
            if (_sequenceTimer > moveToCenterDuration) ChangeSequenceState(SequenceStates::Done);
            break;
        }
        case SequenceStates::Done:
            break;
    }
}

// Without a progress handler or a current system, nothing is recorded.
void StateAllPlanetsInOrbit::OnExitState() {
    if (ProgressHandler* progress = ProgressHandler::Instance())
        if (SunSystem* system = CurrentSystem()) progress->RegisterSunSystemCompleted(system);
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateAllPlanetsInOrbit)
