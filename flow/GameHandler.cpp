/*
 * Starts the game, switches its states, and loads, reuses and evicts sun systems. The first root
 * registers in Awake, and Start picks the galaxy and the first state. ActivateSunSystem answers
 * from the cache, waits for a load under way or begins a new one; LoadSunSystem fills
 * loadedSunSystems and loadedSystemOrder, and a change to StateSunSelect starts
 * EvictEarliestSystem, which shrinks both. The coroutines run across frames, so they hold objects
 * through Ref and look at them again after waiting.
 */
#include "flow/GameHandler.h"

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/render/Physics.h"
#include "engine/render/QualitySettings.h"
#include "flow/states/StateGameIntro.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/GamePrefs.h"
#include "jam/states/StateJamMode.h"
#include "puzzle/PuzzleController.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "ui/UILoadProgress.h"
#include "world/CameraController.h"
#include "world/GalaxyObject.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GameHandler)

namespace {
Engine::Ref<GameHandler> s_instance;

constexpr const char* DebugProgressPref = "DebugProgress";

// Looked up afresh on each call, so a load that outlasts a change of layout reports to the layout
// now shown. Null without a layout or a bar; callers must test it.
UI::UILoadProgress* LoadBar() {
    UI::UIGroupBase* group = UI::UIHandler::CurrentUI();
    return group ? group->uiLoadProgress.get() : nullptr;
}

void SwitchRenderDebugPanelOff() {
    if (Engine::RenderPipelineAsset* pipeline = Engine::QualitySettings::renderPipeline())
        pipeline->debugPanelEnabled = false;
}

bool IsPuzzleView(const Heddlow::StateMachine::StateBase* state) {
    return state && (state->IsA<GameStates::StatePuzzleComplete>() || state->IsA<GameStates::StatePuzzleSelect>() ||
                     state->IsA<GameStates::StatePuzzleSolving>());
}
}  // namespace

GameHandler::GameHandler() : waitBeforeCreating(0.5f) {}

// Nothing here sets s_instance after the component is added: the result relies on AddComponent
// running Awake, where the new root registers itself.
GameHandler* GameHandler::Instance() {
    if (GameHandler* live = s_instance.get()) return live;
    Engine::GameObject* go = Engine::GameObject::Create(Engine::Format("{0} {1}", SingletonPrefix, StaticType().name));
    go->AddComponent<GameHandler>();
    return s_instance.get();
}

// Null never clears the registration, and passing the live root again changes nothing.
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
    // Must be read before SetInstance, which leaves a root registered in either case.
    const bool hadRoot = s_instance.get() != nullptr;
    SetInstance(this);
    // A later root has been switched off and destroyed above: it never collects states.
    if (hadRoot) return;
    // The progress store tries to raise debugMode from "AllUnlocked" only when it loads and starts;
    // a root in a scene loaded after the store's gets it here.
    if (ProgressHandler* progress = ProgressHandler::Instance()) progress->ApplyPendingUnlockAll();
    Initialize();
    StateMachineBase::Awake();
}

// Clearing only forgets the systems; their objects are destroyed in EvictEarliestSystem.
void GameHandler::Initialize() {
    SwitchRenderDebugPanelOff();
    loadedSunSystems.clear();
    loadedSystemOrder.clear();
}

void GameHandler::OnDestroy() { _disposed = true; }

void GameHandler::Start() {
    StateMachineBase::Start();
    Engine::Debug::Log("Available RAM: " + std::to_string(Engine::SystemInfo::systemMemorySize()));

    _currentGalaxy = debugStartInPatchGalaxy ? galaxyPatch : galaxyMain;
    if (!_currentGalaxy.get())
        Engine::Debug::LogWarning(std::string("GameHandler: no ") + (debugStartInPatchGalaxy ? "galaxyPatch" : "galaxyMain") +
                                  " is set on the root; there is no galaxy to play until one is authored");

    // An unset preference reads as 0. In a build, 0 switches an authored debugMode off and the
    // game starts at the title; 1 leaves debugMode as it is but drops the intro, so a debug start
    // without a test planet goes to StateSunSelect.
    const int debugProgress = GamePrefs::GetInt(DebugProgressPref, 0);
    if (!Engine::Application::isEditor() && debugProgress == 0) debugMode = false;
    if (debugProgress > 0) startWithIntro = false;

    Engine::Application::SetRunInBackground(false);

    CameraController* camera = CameraController::Instance();
    if (camera)
        camera->Init();
    else
        Engine::Debug::LogWarning("GameHandler: the game scene has no CameraController; the camera is not initialised");

    Engine::Physics::SetAutoSyncTransforms(false);
    Engine::Physics::SetAutoSimulation(false);

    // The order of the tests is the priority: without debugMode the other start options have no
    // say, and a test planet wins over startWithIntro.
    if (!debugMode) {
        ChangeState<StateGameTitle>();
    } else if (Planet* planet = testPlanet.get()) {
        Engine::Ref<GameHandler> self(this);
        CreateTestSunSystem(planet, [self] {
            if (GameHandler* root = self.get()) root->OnTestSystemCreated();
        });
    } else if (startWithIntro) {
        ChangeState<StateGameIntro>();
    } else {
        ChangeState<StateSunSelect>();
    }

    // New objects from now on are made in the game scene rather than the start-up scene.
    if (camera) Engine::SceneManager::SetActiveScene(camera->gameObject()->scene());
}

void GameHandler::SetCurrentGalaxy(GalaxyObject* galaxy) { _currentGalaxy = galaxy; }
void GameHandler::SetCurrentSunSystem(SunSystem* system) { _currentSunSystem = system; }
void GameHandler::SetCurrentPlanet(Planet* planet) { _currentPlanet = planet; }

// The planet is told while the old puzzle is still current, and only if a planet is set, so clear
// the puzzle before the planet. ClearCurrentPuzzle drops the reference without telling the planet.
void GameHandler::SetCurrentPuzzle(PuzzleController* puzzle) {
    if (!puzzle && _currentPuzzle.get())
        if (Planet* planet = _currentPlanet.get()) planet->DeActivatePuzzle();
    _currentPuzzle = puzzle;
}

// The planet that was current is not switched off here; call DeactivateCurrentPlanet first when it
// should be.
void GameHandler::ActivatePlanet(Planet* planet) {
    _currentPlanet = planet;
    if (planet) planet->SetPlanetActive(true);
}

void GameHandler::DeactivateCurrentPlanet() {
    if (Planet* planet = _currentPlanet.get()) planet->SetPlanetActive(false);
}

void GameHandler::SetDidEncounterLockedPlanet(bool state, SunSystem* origin, SunSystem* target) {
    _didEncounterLockedPlanet = state;
    _lockedPlanetOriginSunSystem = origin;
    _lockedPlanetTargetSunSystem = target;
}

// state must not be null, as it is read after the base's change. The eviction goes by the state
// asked for, the flag by the state reached: if StateSunSelect moves on from its own entry, the
// eviction still starts.
void GameHandler::ChangeState(Heddlow::StateMachine::StateBase* state) {
    StateMachineBase::ChangeState(state);
    // A state may change state again from its own entry; the flag describes where the machine
    // ended up, not the outer request.
    _inPuzzleView = IsPuzzleView(GetCurrentState());
    if (state->IsA<StateSunSelect>()) StartCoroutine(EvictEarliestSystem());
}

// Without a system only the error is logged and onDone is not run. A cached system runs onDone
// before this returns; a load runs it in a later frame.
void GameHandler::ActivateSunSystem(SunSystem* newSunSystem, bool setCurrentSystem, bool hideSunSystem, bool showLoad,
                                    std::function<void()> onDone) {
    if (!newSunSystem) {
        Engine::Debug::LogError("GameHandler: ActivateSunSystem was given no sun system");
        return;
    }
    // The loading set has to be tested before the cache: LoadSunSystem enters its instance in the
    // cache before the planets are loaded, so a cache hit during that time would hand out a
    // half-loaded system.
    const std::string id = newSunSystem->SunSystemID();
    // A second request for a system still loading waits for that load and then uses its instance.
    if (_loadingSystemIds.count(id)) {
        StartCoroutine(WaitForLoadThenActivate(newSunSystem, id, setCurrentSystem, hideSunSystem, std::move(onDone)));
        return;
    }
    // An entry whose system has since been destroyed reads as null and falls through to a new
    // load.
    if (auto it = loadedSunSystems.find(id); it != loadedSunSystems.end() && it->second.get()) {
        if (setCurrentSystem) {
            SunSystem* cached = it->second.get();
            _currentSunSystem = cached;
            cached->gameObject()->SetActive(!hideSunSystem);
        }
        if (onDone) onDone();
        return;
    }
    if (showLoad)
        if (UI::UILoadProgress* bar = LoadBar()) bar->Show();
    // Marked before the coroutine starts: the cache entry appears only after the first wait, and a
    // second request in between would otherwise load the system twice.
    _loadingSystemIds.insert(id);
    StartCoroutine(LoadSunSystem(newSunSystem, id, setCurrentSystem, hideSunSystem, std::move(onDone)));
}

// Goes back through ActivateSunSystem, which normally finds the finished system in the cache and
// loads again if that load failed. showLoad is false, so this request does not bring up the bar.
// If the template has gone, onDone is not run.
Engine::Coroutine GameHandler::WaitForLoadThenActivate(Engine::Ref<SunSystem> source, std::string id,
                                                       bool setCurrentSystem, bool hideSunSystem,
                                                       std::function<void()> onDone) {
    while (_loadingSystemIds.count(id) > 0) co_await Engine::NextFrame();
    if (SunSystem* templ = source.get())
        ActivateSunSystem(templ, setCurrentSystem, hideSunSystem, false, std::move(onDone));
}

// source and id are taken by value because the coroutine still uses them after the caller has
// returned.
Engine::Coroutine GameHandler::LoadSunSystem(Engine::Ref<SunSystem> source, std::string id, bool setCurrentSystem,
                                             bool hideSunSystem, std::function<void()> onDone) {
    co_await waitBeforeCreating;
    // Read only after the wait, since the template may have been destroyed in the meantime.
    SunSystem* templ = source.get();
    SunSystem* created = templ ? Engine::Instantiate(templ, Engine::Vector3(), Engine::Quaternion::identity) : nullptr;
    Engine::Ref<SunSystem> instance(created);
    if (created) {
        loadedSunSystems[id] = instance;
        loadedSystemOrder.push_back(id);
        created->Init();
        // On the heap and shared with the callback, which may still be held by the system after
        // this coroutine has finished.
        auto loaded = std::make_shared<bool>(false);
        Engine::Ref<GameHandler> self(this);
        created->LoadPlanets(
            [self, instance](float progress) {
                if (GameHandler* root = self.get()) root->UpdateLoadProgress(instance.get(), progress);
            },
            [loaded] { *loaded = true; });
        // An instance evicted while it loads ends the wait as well.
        while (!*loaded && instance.get()) co_await Engine::NextFrame();
    } else {
        Engine::Debug::LogError("GameHandler: the sun system to load is gone");
    }
    // Taken out on failure too, or requests waiting for this id would wait forever. It also comes
    // before onDone, so a callback that asks for the same system gets the cached one.
    _loadingSystemIds.erase(id);
    if (SunSystem* system = instance.get()) {
        if (hideSunSystem) system->HideSunSystem();
        if (setCurrentSystem) {
            // The previous system is hidden only now, so it stays in view until its successor has
            // loaded.
            if (SunSystem* previous = _currentSunSystem.get(); previous && previous != system) previous->HideSunSystem();
            _currentSunSystem = system;
        }
    }
    // Runs after a failed load as well; the callback must not assume that the current system has
    // changed.
    if (onDone) onDone();
    if (UI::UILoadProgress* bar = LoadBar()) bar->Hide();
}

Engine::Coroutine GameHandler::EvictEarliestSystem() {
    // One call evicts at most one system: with a limit of 3 and five loaded, four remain until
    // StateSunSelect is requested again. A negative limit counts as 0.
    if (loadedSunSystems.size() > size_t(std::max(0, maxLoadedSystems))) {
        co_await Engine::WaitForSeconds(3.0f);
        // The earliest loaded system goes, unless it has become the system in use again meanwhile:
        // then the next earliest goes instead.
        SunSystem* current = _currentSunSystem.get();
        for (auto it = loadedSystemOrder.begin(); it != loadedSystemOrder.end(); ++it) {
            auto entry = loadedSunSystems.find(*it);
            SunSystem* system = entry != loadedSunSystems.end() ? entry->second.get() : nullptr;
            if (system && system == current) continue;
            // An id whose system is already gone is dropped from both containers and counts as
            // this call's eviction.
            if (entry != loadedSunSystems.end()) loadedSunSystems.erase(entry);
            // This erase invalidates the iterator, so the loop has to end in this pass.
            loadedSystemOrder.erase(it);
            if (system) Destroy(system->gameObject());
            break;
        }
    }
    // Back in the galaxy, the systems left behind are silent: their samples (and an evicted
    // system's, once the mixer has retired its voices) leave memory until they play again.
    co_await Engine::WaitForSecondsRealtime(1.0f);
    Engine::Assets::UnloadUnusedAssets();
}

bool GameHandler::GetIsSunSystemIsFullyCompleted(const SunSystem* system) const {
    if (!system) return false;
    int count = 0;
    for (const auto& ref : system->LoadedPlanets())
        if (const Planet* planet = ref.get(); planet && planet->PlanetIsFullyCompleted()) ++count;
    return count == 3;
}

void GameHandler::UpdateLoadProgress(SunSystem*, float progress) {
    if (UI::UILoadProgress* bar = LoadBar()) bar->SetProgress(progress);
}

void GameHandler::CreateTestSunSystem(Planet* planet, std::function<void()> onDone) {
    SunSystem* templ = testSunSystem.get();
    if (!templ) {
        Engine::Debug::LogError("GameHandler: the test start needs testSunSystem");
        return;
    }
    SunSystem* system = Engine::Instantiate(templ, Engine::Vector3(), Engine::Quaternion::identity);
    system->Init();
    system->LoadSinglePlanet(planet);
    _currentSunSystem = system;
    // The planet to activate comes from the system's own list, as the argument is only the
    // template.
    const auto& planets = system->LoadedPlanets();
    if (!planets.empty()) ActivatePlanet(planets.back().get());
    if (onDone) onDone();
}

void GameHandler::OnTestSystemCreated() {
    SunSystem* system = _currentSunSystem.get();
    Planet* planet = _currentPlanet.get();
    if (system && planet)
        if (const PlanetStyleObject* style = planet->PlanetStyleObject()) system->SetSunColor(style->sunColor);
    if (system)
        if (Engine::GameObject* sun = system->sunObject.get()) sun->SetActive(true);
    if (debugStartInJamMode)
        ChangeState<StateJamMode>();
    else
        ChangeState<GameStates::StatePuzzleSelect>();
}

}  // namespace Zephyn
