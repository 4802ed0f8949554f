#pragma once
// One picked sun close up with its description: a tap near the sun (or Primary) loads its system
// and opens the planet selection; a tap elsewhere, a closing pinch or Back returns to the galaxy.
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class SunObject;
namespace AudioSystem {
class AudioEventTrigger;
}

class StateSunInfo : public Heddlow::StateMachine::StateBase,
                     public Heddlow::IRemoteTapReceiver,
                     public Heddlow::IRemotePinchReceiver,
                     public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StateSunInfo, "Zephyn.StateSunInfo", Heddlow::StateMachine::StateBase)

public:
    // Seconds of state time before a tap counts, and from the sun's bump to the system load.
    static constexpr float TapGuard = 0.2f;
    static constexpr float BumpDelay = 0.5f;
    // Pixels of finger closing beyond which a pinch leaves.
    static constexpr float PinchBackThreshold = -5.0f;

    // Authored sounds; each can be null.
    Engine::Ref<AudioSystem::AudioEventTrigger> zoomOutTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> zoomInTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> tapSunTrigger;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("zoomOutTrigger", zoomOutTrigger);
        v("zoomInTrigger", zoomInTrigger);
        v("tapSunTrigger", tapSunTrigger);
    }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Back to the galaxy view.
    void ZoomBack();
    // Loads the sun's system and opens its planet selection. A sun without a system template
    // (or none) is logged and leaves the view usable.
    void ZoomToSun(SunObject* sun);

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;
    void PinchStart() override;
    void PinchEnd(float amount) override;
    void PinchUpdate(float amount) override;
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    bool IsZooming() const { return _zooming; }
    bool SystemLoaded() const { return _systemLoaded; }
    // The picked sun has arrived and the receivers are attached.
    bool HasArrived() const { return _arrived; }

private:
    void OnSunArrived();
    void BumpAndZoom();

    bool _zooming = false;
    float _stateTime = 0.0f;
    Engine::Ref<AudioSystem::AudioEventTrigger> _currentAmbienceTrigger;
    bool _systemLoaded = false;
    bool _arrived = false;
};

}  // namespace Zephyn
