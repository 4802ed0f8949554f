#pragma once
// A picked planet in the foreground with its information pages. A tap near the centre enters it;
// any other tap, a pinch or Back returns to the sun-system view. Only one leave is taken.
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "audio/AudioEventTrigger.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {
class Planet;
}  // namespace Zephyn

namespace Zephyn::GameStates {

class StatePlanetInfo : public Heddlow::StateMachine::StateBase,
                        public Heddlow::IRemoteTapReceiver,
                        public Heddlow::IRemotePinchReceiver,
                        public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StatePlanetInfo, "Zephyn.GameStates.StatePlanetInfo", Heddlow::StateMachine::StateBase)

public:
    // Authored sounds; planetAssemble is not played.
    Engine::Ref<AudioSystem::AudioEventTrigger> focusOutTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> focusInTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> planetAssemble;
    Engine::Ref<AudioSystem::AudioEventTrigger> zoomInTrigger;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("focusOutTrigger", focusOutTrigger);
        v("focusInTrigger", focusInTrigger);
        v("planetAssemble", planetAssemble);
        v("zoomInTrigger", zoomInTrigger);
    }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float) override {}

    // The planet to preview; set by the planet selection before it changes to this state.
    // Can be null.
    Planet* FocusedPlanet() const { return _focusedPlanet.get(); }
    Planet* GetFocusedPlanet() const { return FocusedPlanet(); }
    void SetFocusedPlanet(Planet* planet);

    // Enters the focused planet (only an unlocked one).
    void ZoomToPlanet();
    // Returns to the sun-system view.
    void ZoomBack();

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2) override {}
    void PinchStart() override {}
    void PinchEnd(float distance) override;
    void PinchUpdate(float) override {}
    void OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) override {}
    void OnControllerButton(XPlatButton button, bool state) override;

    bool Zooming() const { return _zooming; }

private:
    bool _zooming = false;
    Engine::Ref<AudioSystem::AudioEventTrigger> _currentAmbienceTrigger;
    Engine::Ref<Planet> _focusedPlanet;
    bool _textSwiping = false;
};

}  // namespace Zephyn::GameStates
