#pragma once
// The title screen, waiting for the player to start. The first start of a run goes into the intro;
// once the intro was completed a start flies straight into the galaxy view.
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

namespace AudioSystem {
class AudioEventTrigger;
}
namespace UI {
class UIHandler;
}

class StateGameTitle : public Heddlow::StateMachine::StateBase, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StateGameTitle, "Zephyn.StateGameTitle", Heddlow::StateMachine::StateBase)

public:
    // The name of the intro's own scene, loaded on demand when a start finds it missing.
    static constexpr const char* IntroSceneName = "IntroScene";

    // Authored: the start sound; can be null.
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOnStartGame;
    // Authored reference to the UI root; can be null.
    Engine::Ref<UI::UIHandler> UIHandler;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("audioOnStartGame", audioOnStartGame);
        v("UIHandler", UIHandler);
    }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Start playing: nothing while the settings menu is open.
    void StartGame();
    // Touch layouts only: both start buttons off (state set) or on.
    void SetButtonHidden(bool state);

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    // A start is waiting for the intro's scene to load.
    bool LoadingIntro() const { return _loadingIntro; }

private:
    void StartFromCompletedIntro();
    void StartIntro();

    bool _controllerModeActive = false;
    bool _loadingIntro = false;
};

}  // namespace Zephyn
