#pragma once
// An on-screen label of where the player is: the sun system, planet and puzzle the game flow last
// reported, rebuilt as the galaxy, planet and puzzle states are entered.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "flow/WorldForward.h"

namespace Heddlow::StateMachine {
class StateBase;
}

namespace Zephyn {

class DebugPanel : public Engine::Behaviour {
    ZE_OBJECT(DebugPanel, "Zephyn.DebugPanel", Engine::Behaviour)

public:
    // Authored: where the label is shown; can be null.
    Engine::Ref<Engine::Text> textField;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("textField", textField);
    }

    // Takes the current puzzle (puzzle solving), planet (puzzle selection) or sun system (planet
    // selection) from the root, rebuilding the text, then shows the text whatever the state.
    void OnStateEnter(Heddlow::StateMachine::StateBase* state);
    // A red "[DEBUG TEXT]" heading, then a line for each of sun system, planet and puzzle that is set.
    void CreateTextString();
    void SetText();
    const std::string& textString() const { return _textString; }

    void Start() override;
    void OnDestroy() override;

private:
    std::string _textString;
    Engine::Ref<PuzzleController> _currentPuzzle;
    Engine::Ref<Planet> _currentPlanet;
    Engine::Ref<SunSystem> _sunSystem;
    bool _subscribed = false;
};

}  // namespace Zephyn
