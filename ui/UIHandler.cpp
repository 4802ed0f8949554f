#include "ui/UIHandler.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "flow/states/StateSettings.h"
#include "foundation/input/GameManager.h"
#include "foundation/statemachine/StateBase.h"
#include "jam/states/StateJamMode.h"
#include "ui/UIGroupBase.h"
#include "ui/UITutorialMessage.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIHandler)

namespace {
Engine::Ref<UIHandler> s_instance;
Engine::Ref<UIGroupBase> s_currentUI;
bool s_hasNotch = false;

const char* TypeName(UIHandler::UITypes type) {
    switch (type) {
        case UIHandler::UITypes::None: return "None";
        case UIHandler::UITypes::PointerLandscape: return "PointerLandscape";
        case UIHandler::UITypes::PointerPortrait: return "PointerPortrait";
        case UIHandler::UITypes::Switch: return "Switch";
    }
    return "";
}
}  // namespace

UIGroupBase* UIHandler::CurrentUI() { return s_currentUI.get(); }

bool UIHandler::IsLandScape() {
    const UIHandler* root = s_instance.get();
    return root && root->_isLandscape;
}

bool UIHandler::HasNotch() { return s_hasNotch; }

UIHandler* UIHandler::Instance() { return s_instance.get(); }

UIGroupBase* UIHandler::UI() const {
    switch (_currentUIType) {
        case UITypes::None:
        case UITypes::PointerPortrait: return uiPortrait.get();
        case UITypes::PointerLandscape: return uiLandscape.get();
        case UITypes::Switch: return uiSwitch.get();
    }
    throw Engine::ArgumentOutOfRangeException("_currentUIType");
}

UIHandler::UITypes UIHandler::GetCurrentUIType() {
    if (GameManager::IsConsolePlatform() || GameManager::InControllerMode()) {
        _isLandscape = true;
        return UITypes::Switch;
    }
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    _isLandscape = width > height;
    return _isLandscape ? UITypes::PointerLandscape : UITypes::PointerPortrait;
}

void UIHandler::SetCurrentUI(UITypes newUIType) {
    if (newUIType == _currentUIType) return;
    // The layout never changes during jam mode; it follows once the state is left.
    if (GameHandler* root = GameHandler::UnsafeInstance())
        if (Heddlow::StateMachine::StateBase* current = root->GetCurrentState(); current && current->IsA<StateJamMode>())
            return;
    // The group switched off takes its open tutorial box and, in the settings state, its menu with
    // it, and nothing would be left on screen to close them: the box closes as its OK does, and
    // the new group opens its own menu.
    Heddlow::StateMachine::StateBase* state = _currentGameState.get();
    const bool inSettings = state && state->IsA<StateSettings>();
    if (UIGroupBase* previous = UI()) {
        if (UITutorialMessage* box = previous->tutorialMessagePanel.get(); box && box->IsOpen()) box->Close();
        if (inSettings && previous->SettingsMenuActive()) previous->HideSettingsMenu();
    }
    _currentUIType = newUIType;
    Engine::Debug::Log(std::string("#UI# Setting UI to: ") + TypeName(newUIType));
    s_currentUI = UI();
    if (UIGroupBase* group = UI()) {
        group->Init();
        group->EnterUIState(_currentGameState.get());
        if (inSettings) group->ShowSettingsMenu();
    }
    // The groups' objects change only now, after the new group has set itself up.
    if (UIGroupBase* g = uiLandscape.get()) g->gameObject()->SetActive(newUIType == UITypes::PointerLandscape);
    if (UIGroupBase* g = uiPortrait.get()) g->gameObject()->SetActive(newUIType == UITypes::PointerPortrait);
    if (UIGroupBase* g = uiSwitch.get()) g->gameObject()->SetActive(newUIType == UITypes::Switch);
}

void UIHandler::OnGameStateChange(Heddlow::StateMachine::StateBase* newState) {
    _currentGameState = newState;
    if (UIGroupBase* group = UI()) group->EnterUIState(newState);
}

void UIHandler::Awake() {
    _currentUIType = UITypes::None;
    s_instance = this;
    SetCurrentUI(GetCurrentUIType());
    s_currentUI = UI();
    // Reading the root here creates an empty one when the game scene placed none before this
    // object; the game scene therefore holds the root first.
    GameHandler::Instance()->onStateEnter.Add(this, &UIHandler::OnGameStateChange);
}

void UIHandler::Update() {
    _screenRect = Engine::Rect(0.0f, 0.0f, float(Engine::Screen::width()), float(Engine::Screen::height()));
    s_hasNotch = std::fabs(_screenRect.height - Engine::Screen::safeArea().height) > 50.0f;
    if (!GameManager::IsConsolePlatform()) SetCurrentUI(GetCurrentUIType());
}

void UIHandler::OnDestroy() {
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->onStateEnter.Remove(this, &UIHandler::OnGameStateChange);
    if (s_instance.raw() != this) return;
    s_instance.Reset();
    s_currentUI.Reset();
    s_hasNotch = false;
}

}  // namespace Zephyn::UI
