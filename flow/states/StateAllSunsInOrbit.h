#pragma once
// The outro, once every system of the galaxy is completed: it plays once, and its end, or a skip,
// fades to black and returns to the title.
#include "engine/content/CrossSceneRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class OutroHandler;

class StateAllSunsInOrbit : public Heddlow::StateMachine::StateBase, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StateAllSunsInOrbit, "Zephyn.StateAllSunsInOrbit", Heddlow::StateMachine::StateBase)

public:
    // Seconds of state time after which Escape, and Back, skip the outro.
    static constexpr float EscapeSkipAfter = 5.0f;
    static constexpr float BackSkipAfter = 10.0f;
    // The cut scene that marks the outro as played.
    static constexpr const char* GameCompleteCutScene = "GameComplete";

    // Authored: the outro handler's object in the outro's scene.
    Engine::CrossSceneRef<Engine::GameObject> outroHandlerRef;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("outroHandlerRef", outroHandlerRef);
    }

    // Looked up through the reference on first use and kept; null while the outro's scene is not
    // loaded.
    OutroHandler* Handler();

    // Called by the outro when it has played.
    void OnOutroDone();

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    bool FadingOut() const { return _fadingOut; }

private:
    // Once: the fade to black, then the title.
    void FadeOutToTitle();

    Engine::Ref<OutroHandler> _outroHandler;
    bool _fadingOut = false;
};

}  // namespace Zephyn
