/*
 * Drives the outro through its handler and returns to the title. The handler's OnDone, the Escape
 * key and the Back button all end in FadeOutToTitle, where _fadingOut lets just the first one
 * through. That flag is cleared on entry, so a later visit can fade again, and the state is
 * attached as a controller receiver from entry until exit.
 */
#include "flow/states/StateAllSunsInOrbit.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "flow/GameHandler.h"
#include "flow/OutroHandler.h"
#include "flow/states/StateGameTitle.h"
#include "foundation/input/InputHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "world/GalaxyManager.h"

namespace Zephyn {

OutroHandler* StateAllSunsInOrbit::Handler() {
    if (!_outroHandler.get())
        if (Engine::GameObject* go = outroHandlerRef.get()) _outroHandler = go->GetComponent<OutroHandler>();
    return _outroHandler.get();
}

void StateAllSunsInOrbit::OnEnterState() {
    if (OutroHandler* outro = Handler()) {
        // The callback is in place before Play starts the outro. It looks the state up when
        // called, so it does nothing if the state is gone by then.
        Engine::Ref<StateAllSunsInOrbit> self(this);
        outro->OnDone = [self] {
            if (StateAllSunsInOrbit* state = self.get()) state->OnOutroDone();
        };
        outro->Play();
    } else {
        Engine::Debug::LogWarning("outro handler not found; the outro can only be skipped");
    }
    if (GalaxyManager* galaxy = GalaxyManager::UnsafeInstance()) galaxy->Hide();
    _fadingOut = false;
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    if (ProgressHandler* progress = ProgressHandler::Instance()) progress->RegisterCutsceneUnlocked(GameCompleteCutScene);
}

void StateAllSunsInOrbit::OnOutroDone() {
    Engine::Debug::Log("handle outro done");
    FadeOutToTitle();
}

void StateAllSunsInOrbit::FadeOutToTitle() {
    if (_fadingOut) return;
    _fadingOut = true;
    // Captures nothing, so it does not depend on this state while the fade runs. Without a handler
    // there is no fade and the title comes at once.
    auto toTitle = [] {
        if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateGameTitle>();
    };
    if (OutroHandler* outro = Handler())
        outro->TransitionToBlack(toTitle);
    else
        toTitle();
}

void StateAllSunsInOrbit::OnStateUpdate(float stateTime) {
    // Escape counts on release and strictly after 5 s; Back, below, counts on press and from
    // exactly 10 s on.
    if (stateTime > EscapeSkipAfter && Engine::Input::GetKeyUp(Engine::KeyCode::Escape)) FadeOutToTitle();
}

void StateAllSunsInOrbit::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

void StateAllSunsInOrbit::OnControllerButton(XPlatButton button, bool state) {
    if (button == XPlatButton::Back && state && StateTime() >= BackSkipAfter) FadeOutToTitle();
}

void StateAllSunsInOrbit::OnExitState() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateAllSunsInOrbit)
