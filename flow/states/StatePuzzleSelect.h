#pragma once
// The planet view: the current planet with its puzzles. The player turns the planet by dragging or
// with the pan stick and picks a puzzle; the puzzle facing the camera is looked at (highlighted, its
// channel in front of the mix). Once a planet was ever completed the view can be left.
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "foundation/input/RemoteReceivers.h"
#include "audio/AudioEventTrigger.h"
#include "foundation/statemachine/StateBase.h"
#include "ui/TutorialMessageObject.h"

namespace Engine {
class Camera;
}

namespace Zephyn {
class Planet;
class PuzzleController;
}  // namespace Zephyn

namespace Zephyn::GameStates {

class StatePuzzleSelect : public Heddlow::StateMachine::StateBase,
                          public Heddlow::IRemoteTapReceiver,
                          public Heddlow::IRemotePinchReceiver,
                          public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StatePuzzleSelect, "Zephyn.GameStates.StatePuzzleSelect", Heddlow::StateMachine::StateBase)

public:
    // Authored: degrees of planet turn per unit of impulse.
    float rotationSpeed = 100.0f;
    Engine::Ref<AudioSystem::AudioEventTrigger> zoomInTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> zoomOutTrigger;
    Engine::Ref<TutorialMessageObject> tutorialRotatePlanet;
    // Authored trailer switches: the planet turns by itself; no turning and no looking at puzzles.
    bool _trailerRotatePlanet = false;
    bool _trailerPuzzleLock = false;
    // Authored: Euler degrees turning the right axis used for vertical drags.
    Engine::Vector3 eulerVector;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("rotationSpeed", rotationSpeed);
        v("zoomInTrigger", zoomInTrigger);
        v("zoomOutTrigger", zoomOutTrigger);
        v("tutorialRotatePlanet", tutorialRotatePlanet);
        v("_trailerRotatePlanet", _trailerRotatePlanet);
        v("_trailerPuzzleLock", _trailerPuzzleLock);
        v("eulerVector", eulerVector);
    }

    void Start() override;
    void OnDestroy() override;
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Enters a puzzle; null does nothing.
    void ZoomToPuzzle(PuzzleController* puzzle);
    // Leaves the planet for the sun-system view; not in the first 0.25 s.
    void ZoomToPlanetSelect();
    // Turns the planet over 0.35 s so that the puzzle faces the default view.
    void RotateToPuzzle(PuzzleController* puzzle);
    void StopPlanetAudio();
    void SetInputSuspended(bool state) { _inputSuspended = state; }

    // Screen pixels to viewport (z 0).
    Engine::Vector3 GetViewPosition(float x, float y) const;
    // The screen point at depth -11, in the world.
    Engine::Vector3 GetWorldPosition(float x, float y) const;
    // The camera-facing puzzle (dot below -0.25) whose centre is nearest (x, y) pixels within
    // width / 6; null when none.
    PuzzleController* GetCurrentLookAtPuzzle(float x, float y) const;
    // The puzzle facing the main camera most directly; null only without puzzles.
    PuzzleController* GetMostCameraFacingPuzzle() const;
    void SetLookAtPuzzle(PuzzleController* puzzle);
    void UpdateCurrentPuzzle();

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;
    void PinchStart() override {}
    void PinchEnd(float amount) override;
    void PinchUpdate(float amount) override;
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    bool TapDown() const { return _tapDown; }
    Engine::Vector2 DragDelta() const { return _dragDelta; }
    float PinchValue() const { return _pinchValue; }
    PuzzleController* LookAtPuzzle() const { return _currentLookAtPuzzle.get(); }
    PuzzleController* CurrentMarkedPuzzle() const { return _currentPuzzle.get(); }

private:
    Engine::Camera* Cam() const;

    Engine::Vector3 _tapStart;
    Engine::Vector2 _oldDragPos;
    Engine::Vector2 _dragDelta;
    Engine::Ref<Planet> _thisPlanet;
    float _currentDrag = 0.0f;
    bool _zoomToPuzzle = false;
    bool _tapDown = false;
    Engine::Ref<PuzzleController> _currentLookAtPuzzle;
    Engine::Ref<Engine::Camera> _cam;
    bool _isPlanetCompleted = false;
    Engine::Ref<PuzzleController> _currentPuzzle;
    bool _inputSuspended = false;
    float _pinchValue = 0.0f;
    float _stateTime = 0.0f;
    Engine::Vector2 _controllerRotateInput;
    float _controllerModeChangedTime = -1.0e9f;
    int _modeToken = 0;
};

}  // namespace Zephyn::GameStates
