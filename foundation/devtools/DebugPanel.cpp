/*
 * Keeps a label in step with the game flow by listening to the root's state-enter event. Each of
 * three selection or solving states refreshes one reference and clears those deeper down, the text
 * is rebuilt from whatever is still set, and the result is pushed to the text field. The
 * references persist between events, so a deeper state keeps the lines gathered on the way in.
 */
#include "foundation/devtools/DebugPanel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "puzzle/PuzzleController.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

using Heddlow::StateMachine::StateBase;
using Zephyn::GameStates::StatePlanetSelect;
using Zephyn::GameStates::StatePuzzleSelect;
using Zephyn::GameStates::StatePuzzleSolving;

namespace Zephyn {

void DebugPanel::Start() {
    GameHandler::Instance()->onStateEnter.Add(this, &DebugPanel::OnStateEnter);
    _subscribed = true;
}

void DebugPanel::OnDestroy() {
    if (!_subscribed) return;
    // The root can already be gone during teardown, so this asks for an instance that may be null.
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->onStateEnter.Remove(this, &DebugPanel::OnStateEnter);
    _subscribed = false;
}

void DebugPanel::OnStateEnter(StateBase* state) {
    GameHandler* root = GameHandler::Instance();
    if (dynamic_cast<StatePuzzleSolving*>(state)) {
        _currentPuzzle = Engine::Ref<PuzzleController>(root->CurrentPuzzle());
        CreateTextString();
    } else if (dynamic_cast<StatePuzzleSelect*>(state)) {
        // Cleared before the rebuild, or the puzzle left behind would keep its line; the sun
        // system stays as it was.
        _currentPuzzle.Reset();
        _currentPlanet = Engine::Ref<Planet>(root->CurrentPlanet());
        CreateTextString();
    } else if (dynamic_cast<StatePlanetSelect*>(state)) {
        _currentPuzzle.Reset();
        _currentPlanet.Reset();
        _sunSystem = Engine::Ref<SunSystem>(root->CurrentSunSystem());
        CreateTextString();
    }
    SetText();
}

void DebugPanel::CreateTextString() {
    // With a system and a planet set but no puzzle, this gives three lines: heading, system,
    // planet.
    std::string text = "<color=red>[DEBUG TEXT]</color>";
    if (SunSystem* system = _sunSystem.get()) {
        const SunSystemDataObject* data = system->sunSystemData.get();
        text += data ? "\nSunSystem: " + data->systemName : "\nSunSystem: sun system data not set..";
    }
    if (Planet* planet = _currentPlanet.get()) {
        const PlanetDataObject* data = planet->planetDataObject.get();
        text += data ? "\nPlanet: " + data->displayName : "\nPlanet: planet data not set...";
    }
    if (PuzzleController* puzzle = _currentPuzzle.get()) text += "\nPuzzle: " + puzzle->gameObject()->name();
    _textString = std::move(text);
}

void DebugPanel::SetText() {
    if (Engine::Text* text = textField.get()) text->SetText(_textString);
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::DebugPanel)
