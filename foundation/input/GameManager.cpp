/*
 * Turns the platform profile into flags in Initialize and follows the controller mode by event
 * from Start on. Handheld and mobile are set together, console excludes both, and desktop leaves
 * all three false. The static queries read these fields through the singleton.
 */
#include "foundation/input/GameManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "foundation/input/XPlatInputManager.h"

using namespace Engine;

namespace {
// Dots per inch to pixels per millimetre, as the game has always rounded it.
constexpr float kDpiToPixelPerMillimeter = 0.048f;
}  // namespace

void GameManager::Initialize() {
    screenDpi = Screen::dpi();
    switch (Platform::Profile()) {
        case PlatformProfile::Handheld:
            _isInHandheldMode = true;
            _isAMobilePlatform = true;
            _isAConsolePlatform = false;
            break;
        case PlatformProfile::Console:
            _isInHandheldMode = false;
            _isAMobilePlatform = false;
            _isAConsolePlatform = true;
            break;
        case PlatformProfile::Desktop:
            _isInHandheldMode = false;
            _isAMobilePlatform = false;
            _isAConsolePlatform = false;
            break;
    }
}

// The controller flag is written only by this handler, so it stays false until the first event
// arrives.
void GameManager::Start() { XPlatInputManager::Instance()->OnControllerModeChange.Add(this, &GameManager::OnControllerModeChanged); }

void GameManager::OnControllerModeChanged(bool value) {
    bool old = _isInControllerMode;
    _isInControllerMode = value;
    // A repeated value is stored again but not logged.
    if (value != old) Debug::Log("#InputSystem#Toggling controller mode to " + Engine::ToString(value));
}

bool GameManager::IsHandheldPlatform() {
    GameManager* m = Instance();
    // The override is applied here and not stored in the flag, so InTouchMode and IsMobilePlatform
    // still follow the profile.
    return m->_isInHandheldMode || m->forceHandheldMode;
}
bool GameManager::IsMobilePlatform() { return Instance()->_isAMobilePlatform; }
bool GameManager::IsConsolePlatform() { return Instance()->_isAConsolePlatform; }
bool GameManager::InControllerMode() { return Instance()->_isInControllerMode; }
bool GameManager::InTouchMode() { return Instance()->_isInHandheldMode; }
// A display of 200 dots per inch gives 9.6; a reported 0 gives 0, which matters to a caller that
// divides by it.
float GameManager::PixelPerMillimeter() { return Instance()->screenDpi * kDpiToPixelPerMillimeter; }

ZE_REGISTER(GameManager)
