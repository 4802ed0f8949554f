/*
 * Waits on the title screen for a start and turns it into a state change. Touch buttons, the
 * controller's primary button and the console's polled button all end in StartGame, which goes to
 * the galaxy view when the intro is already completed and to the intro state otherwise. The intro
 * path may first have to load its scene, and _loadingIntro refuses further starts until that load
 * has reported back. OnStateUpdate meanwhile keeps the title's touch and controller layouts in
 * step with the input mode.
 */
#include "flow/states/StateGameTitle.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "flow/GameHandler.h"
#include "flow/states/StateGameIntro.h"
#include "flow/states/StateSettings.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInput.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIHandler.h"
#include "ui/ZephynUIButton.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"

namespace Zephyn {

namespace {

// The authored reference wins, and the UIHandler singleton stands in when it is empty. The
// dynamic_cast gives null for an unset group as well as for one of another type, so callers need a
// single check.
UI::UIGroupPointer* LandscapeTouchLayout(const Engine::Ref<UI::UIHandler>& authored) {
    UI::UIHandler* handler = authored.get() ? authored.get() : UI::UIHandler::Instance();
    return handler ? dynamic_cast<UI::UIGroupPointer*>(handler->uiLandscape.get()) : nullptr;
}

UI::UIGroupSwitch* ControllerLayout(const Engine::Ref<UI::UIHandler>& authored) {
    UI::UIHandler* handler = authored.get() ? authored.get() : UI::UIHandler::Instance();
    return handler ? dynamic_cast<UI::UIGroupSwitch*>(handler->uiSwitch.get()) : nullptr;
}

}  // namespace

// The start buttons are bound on the UI that is current at entry, and only if that is a touch
// layout; controller starts arrive through the receiver attached below.
void StateGameTitle::OnEnterState() {
    SetButtonHidden(false);
    // Switching between input devices stays open while the title waits; StartGame closes it once a
    // start is accepted.
    XPlatInputManager::Instance()->EnableInputSwitching();
    if (auto* touch = dynamic_cast<UI::UIGroupPointer*>(UI::UIHandler::CurrentUI())) {
        if (UI::UIGameTitlePointer* title = touch->gameTitlePointer.get()) {
            if (UI::ZephynUIButton* main = title->startButtonMain.get())
                main->onTapUp = [this] {
                    // The galaxy is chosen before StartGame because that call can go on into the
                    // galaxy view at once.
                    if (GameHandler* root = GameHandler::UnsafeInstance()) root->SetCurrentGalaxy(root->galaxyMain.get());
                    StartGame();
                };
            if (UI::ZephynUIButton* patch = title->startButtonPatch.get())
                patch->onTapUp = [this] {
                    if (GameHandler* root = GameHandler::UnsafeInstance()) root->SetCurrentGalaxy(root->galaxyPatch.get());
                    StartGame();
                };
        }
    }
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    if (CameraController* camera = CameraController::Instance())
        camera->ChangeCameraMode(CameraController::CameraMode::None);
}

// _controllerModeActive holds the mode seen by the previous update, so a layout is shown once per
// switch and not on each frame. It begins as false: a first visit with a controller already active
// counts as a switch and runs ShowFromPointer.
void StateGameTitle::OnStateUpdate(float) {
    const bool controllerMode = GameManager::InControllerMode();
    if (_controllerModeActive && !controllerMode) {
        if (UI::UIGroupPointer* touch = LandscapeTouchLayout(UIHandler))
            if (UI::UIGameTitlePointer* title = touch->gameTitlePointer.get()) title->ShowFromGamepad();
    } else if (!_controllerModeActive && controllerMode) {
        if (UI::UIGroupSwitch* pad = ControllerLayout(UIHandler))
            if (UI::UIGameTitleController* title = pad->gameTitleController.get()) title->ShowFromPointer();
    }
    _controllerModeActive = controllerMode;
    // Polled on release, whereas OnControllerButton reacts to the press.
    if (GameManager::IsConsolePlatform() && XPlatInput::GetButtonUp(XPlatButton::Primary)) StartGame();
}

void StateGameTitle::OnExitState() {
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    // Only the landscape layout's main button: the other bindings are replaced at the next entry.
    if (UI::UIGroupPointer* touch = LandscapeTouchLayout(UIHandler))
        if (UI::UIGameTitlePointer* title = touch->gameTitlePointer.get())
            if (UI::ZephynUIButton* main = title->startButtonMain.get()) main->onTapUp = nullptr;
}

// The flag is the reverse of what SetActive takes: state true deactivates the buttons. Each button
// is optional, and a current UI that is not a touch layout is left alone.
void StateGameTitle::SetButtonHidden(bool state) {
    auto* touch = dynamic_cast<UI::UIGroupPointer*>(UI::UIHandler::CurrentUI());
    if (!touch) return;
    UI::UIGameTitlePointer* title = touch->gameTitlePointer.get();
    if (!title) return;
    if (UI::ZephynUIButton* main = title->startButtonMain.get()) main->gameObject()->SetActive(!state);
    if (UI::ZephynUIButton* patch = title->startButtonPatch.get()) patch->gameObject()->SetActive(!state);
}

// Both refusals come before any side effect, so a refused start neither plays the sound nor locks
// input switching. After that there are three ways on: a completed intro goes to the galaxy, a
// loaded intro scene starts the intro now, and a missing scene is loaded first.
void StateGameTitle::StartGame() {
    if (const UI::UIGroupBase* ui = UI::UIHandler::CurrentUI(); ui && ui->SettingsMenuActive()) return;
    if (_loadingIntro) return;
    XPlatInputManager::Instance()->DisableInputSwitching();
    if (AudioSystem::AudioEventTrigger* sound = audioOnStartGame.get()) sound->OnPlay(gameObject());
    ProgressHandler* progress = ProgressHandler::Instance();
    // Without a ProgressHandler the intro counts as not completed, and the start takes the intro
    // path.
    if (progress && progress->DidCompleteIntro()) {
        StartFromCompletedIntro();
        return;
    }
    // The start-up leaves the intro's scene out once the intro was completed, and the intro
    // unloads it when left; a start after the save was deleted finds it gone.
    if (Engine::SceneManager::GetSceneByName(IntroSceneName).isLoaded()) {
        StartIntro();
        return;
    }
    Engine::AsyncOperation load = Engine::SceneManager::LoadSceneAsync(IntroSceneName, Engine::LoadSceneMode::Additive);
    // A load that fails right away registers no callback and leaves _loadingIntro false.
    if (load.failed()) {
        Engine::Debug::LogWarning(std::string("the intro scene \"") + IntroSceneName +
                                  "\" cannot be loaded; starting in the galaxy view");
        StartFromCompletedIntro();
        return;
    }
    // Set before the callback is registered, so that a callback run immediately could not have its
    // reset overwritten here.
    _loadingIntro = true;
    // The load can outlast this state, so the callback keeps a Ref and looks the state up again
    // when it runs.
    Engine::Ref<StateGameTitle> self(this);
    load.OnCompleted([self](Engine::AsyncOperation op) {
        StateGameTitle* title = self.get();
        if (!title) return;
        // Cleared before the check below, or a title left during the load would refuse starts on
        // its next visit.
        title->_loadingIntro = false;
        GameHandler* root = GameHandler::UnsafeInstance();
        // The settings can be opened while the scene loads, as OnControllerButton does not check
        // _loadingIntro. The result is then ignored, and a later start looks for the loaded scene
        // by name.
        if (!root || root->GetCurrentState() != title) return;
        if (op.failed()) {
            Engine::Debug::LogWarning(std::string("the intro scene \"") + IntroSceneName +
                                      "\" failed to load; starting in the galaxy view");
            title->StartFromCompletedIntro();
            return;
        }
        title->StartIntro();
    });
}

// Also the fallback when the intro's scene cannot be loaded, so it can run for a player who has
// not completed the intro.
void StateGameTitle::StartFromCompletedIntro() {
    if (UI::UIGroupBase* ui = UI::UIHandler::CurrentUI()) ui->HideGameTitle();
    if (GalaxyManager* galaxy = GalaxyManager::Instance()) galaxy->EnterGalaxy();
    // Written straight to the camera, so that the galaxy's zoom eases in from this size.
    if (CameraController* camera = CameraController::Instance()) camera->SetOrthographic(1200.0f);
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateSunSelect>();
}

void StateGameTitle::StartIntro() {
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateGameIntro>();
}

void StateGameTitle::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

// Reacts to presses in controller mode and ignores releases. The primary button passes through
// StartGame and its refusals; the settings button changes state directly.
void StateGameTitle::OnControllerButton(XPlatButton button, bool state) {
    if (!state || !GameManager::InControllerMode()) return;
    if (button == XPlatButton::Primary) {
        StartGame();
    } else if (button == XPlatButton::Settings) {
        if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateSettings>();
    }
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateGameTitle)
