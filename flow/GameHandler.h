#pragma once
// The root object of the running game: the root state machine that owns every game state, the one
// place that knows which galaxy, sun system, planet and puzzle are current, and the owner of the
// cache of loaded sun systems. Everything reaches it through GameHandler::Instance(). It registers
// itself when it is created; a later root switches its object off and destroys itself without
// initialising, and the first keeps its states.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "flow/WorldForward.h"
#include "foundation/statemachine/StateMachineBase.h"

namespace Zephyn {

class GameHandler : public Heddlow::StateMachine::StateMachineBase {
    ZE_OBJECT(GameHandler, "Zephyn.GameHandler", Heddlow::StateMachine::StateMachineBase)

public:
    static constexpr const char* SingletonPrefix = "(singleton)";

    GameHandler();

    // Authored: the main galaxy, and the second one started from the title's second button.
    Engine::Ref<GalaxyObject> galaxyMain;
    Engine::Ref<GalaxyObject> galaxyPatch;
    // Authored, development: a planet template to start on directly, and the sun-system template
    // that hosts it.
    Engine::Ref<Planet> testPlanet;
    Engine::Ref<SunSystem> testSunSystem;
    // Authored, development: with debugMode, start in the intro rather than the galaxy.
    bool startWithIntro = false;
    // Authored development switch; ignored outside the editor unless "DebugProgress" is set, and
    // raised by the progress store from "AllUnlocked".
    bool debugMode = false;
    // Authored, development: the test-planet start enters jam mode instead of puzzle selection.
    bool debugStartInJamMode = false;
    // Authored, development: start in galaxyPatch.
    bool debugStartInPatchGalaxy = false;
    // How many loaded sun systems the cache keeps once the galaxy view is entered again.
    int maxLoadedSystems = 3;

    template <class V>
    void Reflect(V& v) {
        StateMachineBase::Reflect(v);
        v("galaxyMain", galaxyMain);
        v("galaxyPatch", galaxyPatch);
        v("testPlanet", testPlanet);
        v("testSunSystem", testSunSystem);
        v("startWithIntro", startWithIntro);
        v("debugMode", debugMode);
        v("debugStartInJamMode", debugStartInJamMode);
        v("debugStartInPatchGalaxy", debugStartInPatchGalaxy);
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
    GalaxyObject* CurrentGalaxy() const { return _currentGalaxy.get(); }
    SunSystem* CurrentSunSystem() const { return _currentSunSystem.get(); }
    Planet* CurrentPlanet() const { return _currentPlanet.get(); }
    PuzzleController* CurrentPuzzle() const { return _currentPuzzle.get(); }
    // Plain setters; null clears.
    void SetCurrentGalaxy(GalaxyObject* galaxy);
    void SetCurrentSunSystem(SunSystem* system);
    void SetCurrentPlanet(Planet* planet);
    // Null, while a puzzle is current, first tells the current planet to deactivate its puzzle.
    void SetCurrentPuzzle(PuzzleController* puzzle);
    void ClearCurrentPlanet() { _currentPlanet.Reset(); }
    void ClearCurrentPuzzle() { _currentPuzzle.Reset(); }
    void ClearCurrentSunSystem() { _currentSunSystem.Reset(); }

    // The planet becomes current and active.
    void ActivatePlanet(Planet* planet);
    // The current planet, if any, is set inactive; it stays current.
    void DeactivateCurrentPlanet();

    bool DidEncounterLockedPlanet() const { return _didEncounterLockedPlanet; }
    void SetDidEncounterLockedPlanet(bool state, SunSystem* origin, SunSystem* target);

    // True while the current state is puzzle solving, puzzle selection or puzzle complete.
    bool InPuzzleView() const { return _inPuzzleView; }
    bool Disposed() const { return _disposed; }
    void SetDisposed(bool disposed) { _disposed = disposed; }

    using StateMachineBase::ChangeState;
    // The base's change, then the puzzle-view flag; every request for the galaxy view (also when
    // it is current) starts the cache eviction.
    void ChangeState(Heddlow::StateMachine::StateBase* state) override;

    // Makes a sun system current, from the cache or by loading its template (newSunSystem: the
    // galaxy's template; the cache is keyed by its SunSystemID). A load waits 0.5 s of real time,
    // shows the load bar when showLoad is set, and always tells the load bar to hide at its end.
    // onDone may be empty.
    void ActivateSunSystem(SunSystem* newSunSystem, bool setCurrentSystem, bool hideSunSystem, bool showLoad,
                           std::function<void()> onDone);
    // Exactly three of the system's loaded planets are fully completed.
    bool GetIsSunSystemIsFullyCompleted(const SunSystem* system) const;
    // Hands a load's progress (0 to 1) to the current layout's load bar.
    void UpdateLoadProgress(SunSystem* system, float progress);
    // Development start: the test system hosting the one planet becomes current (uncached).
    void CreateTestSunSystem(Planet* planet, std::function<void()> onDone);

    // The cache: loaded systems by SunSystemID, and their ids in load order.
    const std::map<std::string, Engine::Ref<SunSystem>>& LoadedSunSystems() const { return loadedSunSystems; }
    const std::deque<std::string>& LoadedSystemOrder() const { return loadedSystemOrder; }

    // Registration, then (first root only) Initialize and the base's start-up.
    void Awake() override;
    // The start-up order of the game.
    void Start() override;
    void OnDestroy() override;
    void Initialize();

private:
    Engine::Coroutine LoadSunSystem(Engine::Ref<SunSystem> source, std::string id, bool setCurrentSystem,
                                    bool hideSunSystem, std::function<void()> onDone);
    Engine::Coroutine WaitForLoadThenActivate(Engine::Ref<SunSystem> source, std::string id, bool setCurrentSystem,
                                              bool hideSunSystem, std::function<void()> onDone);
    Engine::Coroutine EvictEarliestSystem();
    void OnTestSystemCreated();

    Engine::Ref<Planet> _currentPlanet;
    Engine::Ref<PuzzleController> _currentPuzzle;
    Engine::Ref<SunSystem> _currentSunSystem;
    Engine::Ref<GalaxyObject> _currentGalaxy;
    bool _didEncounterLockedPlanet = false;
    Engine::Ref<SunSystem> _lockedPlanetOriginSunSystem;
    Engine::Ref<SunSystem> _lockedPlanetTargetSunSystem;
    bool _inPuzzleView = false;
    std::map<std::string, Engine::Ref<SunSystem>> loadedSunSystems;
    std::deque<std::string> loadedSystemOrder;
    // Ids whose load has begun and not yet made its system current.
    std::set<std::string> _loadingSystemIds;
    Engine::WaitForSecondsRealtime waitBeforeCreating;
    bool _disposed = false;
};

}  // namespace Zephyn
