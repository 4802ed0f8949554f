#pragma once
// The sun-system view: the system's sun and its three planets. The player turns the system by
// dragging, picks a planet with a tap or the controller cursor, and leaves for the galaxy once a
// sun system has been completed. On entry a planet just completed first plays its score sequence.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "foundation/input/RemoteReceivers.h"
#include "audio/AudioEventTrigger.h"
#include "foundation/statemachine/StateBase.h"
#include "ui/TutorialMessageObject.h"

namespace Engine {
class Camera;
}

namespace Zephyn {
class Planet;
}  // namespace Zephyn

namespace Zephyn::GameStates {

class StatePlanetSelect : public Heddlow::StateMachine::StateBase,
                          public Heddlow::IRemoteTapReceiver,
                          public Heddlow::IRemotePinchReceiver,
                          public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StatePlanetSelect, "Zephyn.GameStates.StatePlanetSelect", Heddlow::StateMachine::StateBase)

public:
    // Authored: system turn per unit of drag impulse.
    float rotateSpeed = 1.0f;
    // Authored; nothing plays them.
    Engine::Ref<AudioSystem::AudioEventTrigger> planetZoomIn;
    Engine::Ref<AudioSystem::AudioEventTrigger> planetZoomOut;
    // Authored: leaving for the galaxy, and the controller cursor's sounds.
    Engine::Ref<AudioSystem::AudioEventTrigger> zoomOutTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioControllerCursorMove;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioControllerCursorAppear;
    Engine::Ref<TutorialMessageObject> tutorialGetGold;
    Engine::Ref<TutorialMessageObject> allPlanetsInOrbit;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("rotateSpeed", rotateSpeed);
        v("planetZoomIn", planetZoomIn);
        v("planetZoomOut", planetZoomOut);
        v("zoomOutTrigger", zoomOutTrigger);
        v("audioControllerCursorMove", audioControllerCursorMove);
        v("audioControllerCursorAppear", audioControllerCursorAppear);
        v("tutorialGetGold", tutorialGetGold);
        v("allPlanetsInOrbit", allPlanetsInOrbit);
    }

    void Start() override;
    void OnDestroy() override;
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Set by the layout entering this state; run once the planets' reveal has ended. Can be empty.
    std::function<void()> OnCutSceneDone;

    // Called by the sun info state as it zooms into the system: the sun is placed before the
    // camera and the cursor takes the planet to play next.
    void SetCameFromSunSelect(bool state);
    // Leaves the sun system for the galaxy.
    void GoToSunSystemSelect();
    void GotoPlanetInOrbitSequence();
    void ActivateControllerCursor();
    // The last loaded planet that is unlocked and not completed; else the first. Null without planets.
    Planet* GetPlanetToSelect() const;
    // The loaded planet whose screen position is nearest position (pixels) within maxDistance.
    Planet* GetClosestPlanet(Engine::Vector2 position, float maxDistance) const;
    // The nearest planet (under 1000 px) within 60 degrees of direction from origin (pixels).
    Planet* GetPlanetInDirection(Engine::Vector2 origin, Engine::Vector2 direction);
    void SetLookAtPlanet(Planet* planet);
    void DoDelayedUnlockCheck();
    // Screen pixels to viewport units.
    Engine::Vector2 GetViewPosition(float x, float y) const;
    bool AllPlanetsIntroduced() const;

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;
    void PinchStart() override {}
    void PinchEnd(float amount) override;
    void PinchUpdate(float amount) override;
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    // For tests and the layouts.
    bool TapDown() const { return _tapDown; }
    Engine::Vector2 DragDelta() const { return _dragDelta; }
    float PinchValue() const { return _pinchValue; }
    bool DidDelayedUnlockCheck() const { return _didDelayedUnlockCheck; }
    bool IsDoingCutScene() const { return _isDoingCutScene; }
    Planet* CurrentSelectedPlanet() const { return _currentSelectedPlanet.get(); }
    bool CameFromSunSelect() const { return _cameFromSunSelect; }

private:
    void OnControllerModeChanged(bool state);
    bool InControllerMode() const;

    bool _tapDown = false;
    Engine::Vector2 _tapStart;
    Engine::Vector2 _oldDragPos;
    Engine::Vector2 _dragDelta;
    Engine::Ref<AudioSystem::AudioEventTrigger> _spaceAudio;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<AudioSystem::AudioEventTrigger> _planetAmbienceTrigger;
    float _pinchValue = 0.0f;
    float _lastTimeRotationInput = 0.0f;
    bool _cameFromSunSelect = false;
    bool _didDelayedUnlockCheck = false;
    float _lastTimeSelectionInput = -1.0e9f;
    Engine::Ref<Planet> _currentSelectedPlanet;
    std::vector<Engine::Ref<Planet>> _objectsInDirection;
    bool _isDoingCutScene = false;
    float _gamePadLastTime = -1.0e9f;
    bool _controllerModeChanged = false;
    float _controllerModeChangedTime = -1.0e9f;
    int _modeToken = 0;
};

}  // namespace Zephyn::GameStates
