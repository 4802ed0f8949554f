#include "flow/GameHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "puzzle/PuzzleController.h"

namespace Zephyn {

namespace {
Engine::Ref<GameHandler> s_instance;
}  // namespace

GameHandler* GameHandler::Instance() {
    if (GameHandler* live = s_instance.get()) return live;
    Engine::GameObject* go = Engine::GameObject::Create(Engine::Format("{0} {1}", SingletonPrefix, StaticType().name));
    go->AddComponent<GameHandler>();
    return s_instance.get();
}

void GameHandler::SetInstance(GameHandler* value) {
    GameHandler* live = s_instance.get();
    if (!live) {
        if (!value) return;
        s_instance = value;
        DontDestroyOnLoad(value->gameObject());
    } else if (value && value != live) {
        value->gameObject()->SetActive(false);
        Destroy(value);
    }
}

GameHandler* GameHandler::UnsafeInstance() { return s_instance.get(); }

GameHandler* GameHandler::FindSingletonInScene() { return FindObjectOfType<GameHandler>(true); }

void GameHandler::Awake() {
    const bool hadRoot = s_instance.get() != nullptr;
    SetInstance(this);
    // A later root has been switched off and destroyed above: it never collects states.
    if (hadRoot) return;
    Initialize();
    StateMachineBase::Awake();
}

void GameHandler::SetCurrentPuzzle(PuzzleController* puzzle) { _currentPuzzle = puzzle; }

void GameHandler::OnDestroy() { _disposed = true; }

void GameHandler::Initialize() {}

void GameHandler::ChangeState(Heddlow::StateMachine::StateBase* state) {
    StateMachineBase::ChangeState(state);
    _inPuzzleView = state->IsA<GameStates::StatePuzzleComplete>() || state->IsA<GameStates::StatePuzzleSelect>() ||
                    state->IsA<GameStates::StatePuzzleSolving>();
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::GameHandler)
