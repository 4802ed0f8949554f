#pragma once
// The galaxy view, where the player picks a sun: the suns fly in, a drag turns the galaxy (with
// inertia, easing back once left alone), a tap picks the sun under it, and in controller mode a
// cursor moves between the suns.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Camera.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class SunObject;
namespace AudioSystem {
class AudioEventTrigger;
}

class StateSunSelect : public Heddlow::StateMachine::StateBase,
                       public Heddlow::IRemoteTapReceiver,
                       public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StateSunSelect, "Zephyn.StateSunSelect", Heddlow::StateMachine::StateBase)

public:
    // A tap that moved this far in viewport units counts as a drag.
    static constexpr float DragThreshold = 0.1f;
    // Screen pixels within which a tap finds a sun.
    static constexpr float SunTapRadius = 50.0f;
    // Stick deflection below which the stick counts as at rest.
    static constexpr float StickDeadZone = 0.15f;

    // Authored: the drag's turn factor and the sounds; the sounds can be null.
    float rotateSpeed = 1.0f;
    Engine::Ref<AudioSystem::AudioEventTrigger> zoomInTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioControllerCursorMove;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioControllerCursorAppear;
    Engine::Ref<AudioSystem::AudioEventTrigger> spaceAmbientTrigger;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("rotateSpeed", rotateSpeed);
        v("zoomInTrigger", zoomInTrigger);
        v("audioControllerCursorMove", audioControllerCursorMove);
        v("audioControllerCursorAppear", audioControllerCursorAppear);
        v("spaceAmbientTrigger", spaceAmbientTrigger);
    }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Set by the layout entering this state; run once the suns' fly-in has ended. Can be empty.
    std::function<void()> OnCutSceneDone;
    // The state was entered at least once in this run.
    bool PlayerHasVisited() const { return _playerHasVisited; }

    // Back to the title (the touch layout's zoom button).
    void Exit();
    // Picks the selected sun; nothing while zooming.
    void GotoSunInfo();
    // The sun nearest to the screen position (pixels), closer than 50 px and than maxDistance; null
    // when none.
    SunObject* GetSunAtPosition(Engine::Vector2 screenPosition, float maxDistance) const;
    // The sun nearest to origin (pixels) within 1000 px whose direction from it lies within the
    // cone (dot above 0.75) of direction, the selected sun left out; null when none.
    SunObject* GetSunInDirection(Engine::Vector2 origin, Engine::Vector2 direction) const;
    // Every sun's system is completed (false for a galaxy without suns).
    bool IsAllSunsInOrbit() const;
    // Controller mode only: selects the sun selected last, or the first one.
    void ActivateControllerCursor();
    // Stops the space ambience and every sun's completed ambience.
    void StopAmbienceAudio();
    // Screen pixels to the game camera's viewport (0..1); the point unchanged without a camera.
    Engine::Vector2 GetViewPosition(Engine::Vector2 screen);

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    // For the layouts and tests.
    SunObject* CurrentSelectedSun() const { return _currentSelectedSun.get(); }
    Engine::Vector2 DragDelta() const { return _dragDelta; }
    bool IsDoingCutScene() const { return _isDoingCutScene; }
    bool IsZooming() const { return _zooming; }
    float SelectSunDelayDuration() const { return _selectSunDelayDuration; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnControllerModeChange(bool state);
    Engine::Camera* GameCamera();

    bool _tapDown = false;
    Engine::Vector2 _tapStart;
    Engine::Vector2 _oldDragPos;
    Engine::Vector2 _dragDelta;
    Engine::Ref<Engine::Camera> _camera;
    bool _zooming = false;
    float _lastTimeRotationInput = 0.0f;
    // Starts far back, so that the first Pan moves the cursor at once.
    float _lastTimeSelectionInput = -1000.0f;
    Engine::Ref<SunObject> _currentSelectedSun;
    Engine::Ref<SunObject> _prevSelectedSun;
    std::vector<Engine::Ref<SunObject>> _objectsInDirection;
    float _stateTime = 0.0f;
    float _selectSunDelayDuration = 0.5f;
    bool _isDoingCutScene = false;
    bool _controllerModeChanged = false;
    // Game time of the last controller-mode change; far back before the first.
    float _controllerModeChangedTime = -1000.0f;
    bool _playerHasVisited = false;
    bool _subscribedModeChange = false;
};

}  // namespace Zephyn
