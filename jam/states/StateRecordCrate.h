#pragma once
// The record crate of saved jams: the layout's crate panel is open, the player picks a record,
// and the crate opens jam mode on its planet (loading its sun system first), or closes back to the
// selection state it was opened from.
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class Planet;
class PlanetDataObject;
class SunSystem;
namespace AudioSystem {
class AudioEventTrigger;
}
namespace UI {
class UIGroupPointer;
class UIRecordCrateController;
}  // namespace UI

class StateRecordCrate : public Heddlow::StateMachine::StateBase, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StateRecordCrate, "Zephyn.StateRecordCrate", Heddlow::StateMachine::StateBase)

public:
    // Authored: played while the crate is open; may be null.
    Engine::Ref<AudioSystem::AudioEventTrigger> recordCrateAmbience;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("recordCrateAmbience", recordCrateAmbience);
    }

    void OnExitState() override;
    void OnEnterState() override;
    // From 1 s on, the touch layout's zoom button is kept shown and bound to Close.
    void OnStateUpdate(float stateTime) override;

    // The state the crate returns to when it closes; can be null. Entering the crate sets it again
    // to the state just left.
    void SetPreviousState(Heddlow::StateMachine::StateBase* state) { _previousState = state; }
    Heddlow::StateMachine::StateBase* PreviousState() const { return _previousState.get(); }
    // Back to sun or planet selection, whichever the crate came from (sun selection from any other
    // state). Nothing while a record loads, while closing, or before the panel is fully open.
    void Close();
    // Loads the record's sun system and enters jam mode on its planet. Nothing while closing. A
    // planet the loaded system does not hold is logged and the crate stays open.
    void OpenRecord(SunSystem* sunSystem, PlanetDataObject* planetDataObject);
    void SetIsOpeningRecord() { _loading = true; }
    bool IsClosing() const { return _closing; }
    bool IsLoading() const { return _loading; }

    void OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) override {}
    // Back, Settings or Retry close the crate from 2 s of state time on.
    void OnControllerButton(XPlatButton button, bool pressed) override;

    void OnDestroy() override;

private:
    // The current layout's crate panel; can be null.
    static UI::UIRecordCrateController* CratePanel();
    void BindZoomButton();
    // The sun system is current: the planet, the camera, the sun, the visuals, then jam mode.
    void OnSunSystemActivated(PlanetDataObject* planetDataObject);

    Engine::Ref<Heddlow::StateMachine::StateBase> _previousState;
    Engine::Ref<UI::UIGroupPointer> _pointerUI;
    bool _loading = false;
    bool _closing = false;
};

}  // namespace Zephyn
