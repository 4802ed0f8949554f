/*
 * Counts how long the pointer rests in one corner of the screen and switches the root state
 * machine to the debug menu once that is long enough. Each Update reads the pointer, checks the
 * current state, tests the time gathered so far and only then adds to it or clears it.
 */
#include "flow/DebugHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "flow/states/StateDebugMenu.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/GameManager.h"

namespace Zephyn {

void DebugHandler::Update() {
    Engine::Vector2 pointer;
    bool held = false;
    if (GameManager::IsHandheldPlatform() && Engine::Input::touchCount() > 0) {
        pointer = Engine::Input::GetTouch(0).position;
        held = true;
    } else {
        const Engine::Vector3 mouse = Engine::Input::mousePosition();
        pointer = Engine::Vector2(mouse.x, mouse.y);
        held = Engine::Input::GetMouseButton(0);
    }
    // With a share of 0.125 the edge is 0.875: on a 1920 by 1080 screen x must exceed 1680 and y
    // 945.
    const float edge = 1.0f - CornerShare;
    const bool inCorner = pointer.x > float(Engine::Screen::width()) * edge &&
                          pointer.y > float(Engine::Screen::height()) * edge;

    GameHandler* root = GameHandler::UnsafeInstance();
    const Heddlow::StateMachine::StateBase* current = root ? root->GetCurrentState() : nullptr;
    if (!dynamic_cast<const StateSunSelect*>(current) && !dynamic_cast<const GameStates::StatePlanetSelect*>(current))
        return;
    // Tested before this frame's time is added, so the menu opens the frame after 4 s have passed.
    if (_tapTime > HoldSeconds) {
        _tapTime = 0.0f;
        // root cannot be null here: without it current is null, both casts fail and the method has
        // returned.
        root->ChangeState<StateDebugMenu>();
    }
    if (held && inCorner)
        _tapTime += Engine::Time::deltaTime();
    else
        _tapTime = 0.0f;
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::DebugHandler)
