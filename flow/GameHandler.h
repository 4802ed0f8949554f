#pragma once
// The root object of the running game: the root state machine that owns every game state, and the
// one place that knows which sun system, planet and puzzle are current. Everything reaches it
// through GameHandler::Instance(). It registers itself when it is created; a later root switches
// its object off and destroys itself without initialising, and the first keeps its states.
#include <string_view>

#include "engine/core/Ref.h"
#include "flow/WorldForward.h"
#include "foundation/statemachine/StateMachineBase.h"

namespace Zephyn {

class GameHandler : public Heddlow::StateMachine::StateMachineBase {
    ZE_OBJECT(GameHandler, "Zephyn.GameHandler", Heddlow::StateMachine::StateMachineBase)

public:
    static constexpr const char* SingletonPrefix = "(singleton)";

    // Authored, development: with debugMode, start in the intro rather than the galaxy.
    bool startWithIntro = false;
    // Authored development switch; the progress store raises it from a debug preference.
    bool debugMode = false;

    template <class V>
    void Reflect(V& v) {
        StateMachineBase::Reflect(v);
        v("startWithIntro", startWithIntro);
        v("debugMode", debugMode);
    }

    // The registered root. When none is live, an empty root is created on a new object named
    // "(singleton) Zephyn.GameHandler"; it has no states.
    static GameHandler* Instance();
    // Registers a root: the first live one survives scene loads; a different one while a root is
    // live has its object switched off and is destroyed.
    static void SetInstance(GameHandler* value);
    // The registered root, or null; never creates one.
    static GameHandler* UnsafeInstance();
    // The same as reading Instance().
    static GameHandler* InstantiateSingleton() { return Instance(); }
    // The first root among the loaded scenes' objects, inactive ones included.
    static GameHandler* FindSingletonInScene();
    static bool IsAutoCreatedSingleton(std::string_view name) { return name.starts_with(SingletonPrefix); }

    // The current world; each may be null.
    Planet* CurrentPlanet() const { return _currentPlanet.get(); }
    PuzzleController* CurrentPuzzle() const { return _currentPuzzle.get(); }
    SunSystem* CurrentSunSystem() const { return _currentSunSystem.get(); }
    // Plain setters. Templates so that callers (who know the complete types) build the handles.
    template <class P>
    void SetCurrentPlanet(P* planet) {
        _currentPlanet = Engine::Ref<Planet>(planet);
    }
    // Null clears it.
    void SetCurrentPuzzle(PuzzleController* puzzle);
    template <class S>
    void SetCurrentSunSystem(S* system) {
        _currentSunSystem = Engine::Ref<SunSystem>(system);
    }
    void ClearCurrentPlanet() { _currentPlanet.Reset(); }
    void ClearCurrentPuzzle() { _currentPuzzle.Reset(); }
    void ClearCurrentSunSystem() { _currentSunSystem.Reset(); }

    // True while the state last requested is puzzle solving, puzzle selection or puzzle complete.
    bool InPuzzleView() const { return _inPuzzleView; }
    bool Disposed() const { return _disposed; }
    void SetDisposed(bool disposed) { _disposed = disposed; }

    using StateMachineBase::ChangeState;
    void ChangeState(Heddlow::StateMachine::StateBase* state) override;

    // Registration, then (first root only) Initialize and the base's start-up.
    void Awake() override;
    void OnDestroy() override;
    void Initialize();

private:
    Engine::Ref<Planet> _currentPlanet;
    Engine::Ref<PuzzleController> _currentPuzzle;
    Engine::Ref<SunSystem> _currentSunSystem;
    bool _inPuzzleView = false;
    bool _disposed = false;
};

}  // namespace Zephyn
