/*
 * Keeps the player's progress in one GameProgressSave record and answers the game's questions
 * about it. Awake registers the single handler, Initialize picks the save mode, and Load chooses
 * the file name and then reads the record or builds a debug one. The Register methods change that
 * record and hand it to SaveProgress, which queues it whole under the name Load chose, so Load has
 * to come first. Completion of a sun system is worked out when somebody asks, so some queries also
 * change the record and save it.
 */
#include "foundation/progress/ProgressHandler.h"

#include <algorithm>
#include <exception>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Text.h"
#include "flow/GameHandler.h"
#include "foundation/save/GamePrefs.h"
#include "foundation/save/SaveGameHandler.h"
#include "puzzle/path/PuzzleSolutionObject.h"
#include "world/GalaxyManager.h"
#include "world/SunSystem.h"

using namespace Engine;

namespace Zephyn {

namespace {

// Set in Awake only. Instance() does not create a handler, so it answers null until the first
// Awake has run.
Ref<ProgressHandler> s_instance;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Null when either the sun or its data is missing, so callers need a single check.
const SunSystemDataObject* SystemDataOf(const Ref<SunObject>& sun) {
    const SunObject* s = sun.get();
    return s ? s->sunSystemData.get() : nullptr;
}

}  // namespace

ProgressHandler* ProgressHandler::Instance() { return s_instance.get(); }

// Creates an empty record when there is none, so callers can use the reference without a null
// check.
GameProgressSave& ProgressHandler::GameProgress() {
    if (!_gameProgressSave) _gameProgressSave = std::make_shared<GameProgressSave>();
    return *_gameProgressSave;
}

// A duplicate returns before Initialize; otherwise it would run Load a second time and use up the
// one-shot prefs.
void ProgressHandler::Awake() {
    ProgressHandler* live = s_instance.get();
    if (live && live != this) {
        gameObject()->SetActive(false);
        Destroy(this);
        return;
    }
    s_instance = this;
    DontDestroyOnLoad(gameObject());
    if (!_initialized) {
        Initialize();
        _initialized = true;
    }
}

// Outside the editor the authored gameSaveType counts only while DebugProgressPref is non-zero;
// otherwise the mode is SaveFile. The pref must be read before Load, which resets it to 0. Load
// may still change the mode chosen here.
void ProgressHandler::Initialize() {
    _currentGameSaveType = gameSaveType;
    if (!Application::isEditor() && GamePrefs::GetInt(DebugProgressPref, 0) == 0)
        _currentGameSaveType = GameSaveType::SaveFile;
    Load();
}

void ProgressHandler::Start() {
    // The root object may register after this store (a later object of the same scene).
    if (_unlockAllPending && ApplyUnlockAllToRoot()) _unlockAllPending = false;
}

void ProgressHandler::OnDestroy() { _disposed = true; }

// The NoProgress file lasts for one run only and is deleted here. Exceptions are logged so that a
// failed write or delete does not escape into the shutdown.
void ProgressHandler::OnApplicationQuit() {
    try {
        // Deleting waits for the queued writes too; either way nothing is left unwritten.
        if (_currentGameSaveType == GameSaveType::NoProgress)
            Heddlow::SaveGameHandler::Delete(NoProgressSaveFileName);
        else
            Heddlow::SaveGameHandler::WaitForWrites();
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

// The same retry as in Start, for callers that know a root has appeared since. Does nothing once
// the unlock has been applied.
void ProgressHandler::ApplyPendingUnlockAll() {
    if (_unlockAllPending && ApplyUnlockAllToRoot()) _unlockAllPending = false;
}

// Answers false when no root exists yet, which keeps _unlockAllPending set for a later try.
bool ProgressHandler::ApplyUnlockAllToRoot() {
    // Never Instance(): reading it here would create a stray root before the scene's own registers.
    GameHandler* root = GameHandler::UnsafeInstance();
    // Catches a root that is in the scene but has not registered itself yet.
    if (!root) root = GameHandler::FindSingletonInScene();
    if (!root) return false;
    root->debugMode = true;
    root->startWithIntro = false;
    return true;
}

// The order matters: the prefs may override the mode, the mode decides the file name and the
// source of the record, and the prefs are cleared last.
void ProgressHandler::Load() {
    if (GamePrefs::GetInt(NoSavePref, 0) == 1) {
        Debug::Log("loading debug progress");
        // Overwrites the authored setting as well as the current mode; the unlock-all branch below
        // changes the current mode only.
        gameSaveType = GameSaveType::DebugProgress;
        _currentGameSaveType = GameSaveType::DebugProgress;
        const int puzzles = GamePrefs::GetInt(DebugProgressPref, 0);
        Debug::Log(Engine::ToString(puzzles));
        // Fills the systems in list order, each up to PuzzlesPerSystem before the next gets any. A
        // count of PuzzlesPerSystem + 1 gives the first system its full share, the second 1 and
        // the rest 0.
        for (size_t i = 0; i < debugSystemUnlockSettings.size(); ++i) {
            // The index is unsigned, so the subtraction wraps once the puzzles run out; storing it
            // in a signed variable restores the negative value, which the max below turns into 0.
            const long long left = static_cast<long long>(puzzles) - static_cast<long long>(PuzzlesPerSystem) * i;
            debugSystemUnlockSettings[i].progressInSystem =
                static_cast<int>(std::min<long long>(PuzzlesPerSystem, std::max<long long>(0, left)));
        }
    }
    // Comes after the NoSavePref branch, so when both prefs are set every system ends up full.
    if (GamePrefs::GetInt(AllUnlockedPref, 0) == 1) {
        // When the root cannot be found yet, Start or ApplyPendingUnlockAll finishes the job.
        _unlockAllPending = !ApplyUnlockAllToRoot();
        _currentGameSaveType = GameSaveType::DebugProgress;
        for (SystemLockSettings& settings : debugSystemUnlockSettings) settings.progressInSystem = PuzzlesPerSystem;
    }

    switch (_currentGameSaveType) {
        case GameSaveType::SaveFile:
            _currentSaveFileName = SaveFileName;
            break;
        case GameSaveType::DebugProgress:
            _currentSaveFileName = DebugSaveFileName;
            // Built from the unlock settings and the solution asset, not read from disk, although
            // later saves do go to the debug file.
            _gameProgressSave = CreateDebugSave();
            break;
        case GameSaveType::NoProgress:
            _currentSaveFileName = NoProgressSaveFileName;
            break;
        default:
            throw ArgumentOutOfRangeException("_currentGameSaveType");
    }
    // The debug record has just been built, and loading would replace it.
    if (_currentGameSaveType != GameSaveType::DebugProgress)
        _gameProgressSave = Heddlow::SaveGameHandler::Load<GameProgressSave>(_currentSaveFileName, _gameProgressSave);

    // Changes the record in memory only; it reaches the disk with the next save. The lists of
    // planets, puzzles and cut scenes stay as loaded.
    if (debugForceFirstPlayFlow) {
        GameProgressSave& save = GameProgress();
        save.didCompleteIntro = false;
        save.firstPlay = true;
        save.didCompleteAPuzzle = false;
        save.didCompleteAPlanet = false;
    }

    // The prefs act as one-shot requests: cleared here, they affect this load and not the
    // following one.
    GamePrefs::SetInt(NoSavePref, 0);
    GamePrefs::SetInt(AllUnlockedPref, 0);
    GamePrefs::SetInt(DebugProgressPref, 0);
}

// Each system takes its first progressInSystem puzzles in planet order, and a planet counts as
// completed only when the limit does not cut it short. With six puzzles per planet and a limit of
// 8, the first planet is completed, the second only has two solutions stored, and the third is not
// reached.
std::shared_ptr<GameProgressSave> ProgressHandler::CreateDebugSave() {
    Debug::Log("#SaveSystem#creating debug save file");
    auto save = std::make_shared<GameProgressSave>();
    save->didCompleteIntro = true;
    save->firstPlay = false;
    save->didCompleteAPuzzle = false;
    save->didCompleteAPlanet = false;
    save->didCompleteASystem = false;

    for (const SystemLockSettings& settings : debugSystemUnlockSettings) {
        const SunSystem* system = settings.sunSystem.get();
        const SunSystemDataObject* data = system ? system->sunSystemData.get() : nullptr;
        if (!data) continue;
        int taken = 0;
        int fullPlanets = 0;
        bool stopped = false;
        for (const Ref<PlanetDataObject>& planetRef : data->planetDataObjects) {
            const PlanetDataObject* planet = planetRef.get();
            if (!planet) continue;
            int golds = 0;
            for (const std::string& puzzleID : planet->planetPuzzles) {
                // Tested before a puzzle is taken, so a limit that runs out exactly at a planet's
                // end still completes that planet; the stop then falls on the next planet's first
                // puzzle.
                if (taken >= settings.progressInSystem) {
                    stopped = true;
                    break;
                }
                // A copy, so that play changing the record in place leaves the asset as authored.
                Solution authored = GetPuzzleSolutionForID(puzzleID);
                Solution solution = authored ? authored->DeepCopy()
                                             : std::make_shared<PathRecords::PuzzleSolutionSave>(puzzleID);
                save->puzzleSolutions.push_back(solution);
                save->didCompleteAPuzzle = true;
                if (solution->puzzleScore == PuzzleCompletionStates::Gold) ++golds;
                ++taken;
            }
            // The break above leaves the puzzle loop only; this one ends the system and skips the
            // completion entries for the unfinished planet.
            if (stopped) break;
            // Six gold scores make a planet fully completed. With fewer it is still listed as
            // completed below.
            if (golds == 6) {
                save->fullyCompletedPlanets.push_back(planet->planetID);
                save->didCompleteAPlanet = true;
                if (++fullPlanets == 3) save->didCompleteASystem = true;
            }
            save->unlockedCutScenes.push_back(planet->planetID);
            save->completedPlanets.push_back(planet->planetID);
        }
        // Demands three fully completed planets, which is stricter than CheckSunSystemCompleted. A
        // system left out here can still be added by that method on a later query.
        if (fullPlanets == 3) {
            const std::string systemID = system->SunSystemID();
            save->unlockedCutScenes.push_back(systemID);
            save->completedSunSystems.push_back(systemID);
        }
    }
    return save;
}

bool ProgressHandler::GetIsPlanetCompleted(const std::string& planetID) {
    return Contains(GameProgress().completedPlanets, planetID);
}

bool ProgressHandler::GetIsPlanetFullyCompleted(const std::string& planetID) {
    return Contains(GameProgress().fullyCompletedPlanets, planetID);
}

int ProgressHandler::GetPlanetsCompletedCount() { return static_cast<int>(GameProgress().completedPlanets.size()); }

std::vector<std::string>& ProgressHandler::GetCompletedPlanets() { return GameProgress().CompletedPlanets(); }

bool ProgressHandler::GetIsInstrumentUnlocked(const std::string& id) {
    return GameProgress().UnlockedInstruments().Contains(id);
}

bool ProgressHandler::GetIsCutSceneUnlocked(const std::string& cutSceneID) {
    return Contains(GameProgress().unlockedCutScenes, cutSceneID);
}

// Derives completion from the planets: exactly three of the system's planets must be in
// completedPlanets, with or without gold. A system already listed returns at once, so it is
// registered and saved only once.
void ProgressHandler::CheckSunSystemCompleted(const std::string& systemID) {
    if (Contains(GameProgress().completedSunSystems, systemID)) return;
    GalaxyManager* galaxy = GalaxyManager::Instance();
    if (!galaxy) return;
    int completed = 0;
    for (const Ref<SunObject>& sun : galaxy->suns) {
        const SunSystemDataObject* data = SystemDataOf(sun);
        if (!data || data->systemID != systemID) continue;
        for (const Ref<PlanetDataObject>& planet : data->planetDataObjects)
            if (planet.get() && Contains(GameProgress().completedPlanets, planet.get()->planetID)) ++completed;
    }
    if (completed == 3) {
        Debug::Log("all planets completed");
        RegisterSunSystemCompleted(systemID);
    }
}

// Not a pure read: the first query after the third planet is completed registers the system and
// queues a save.
bool ProgressHandler::SunSystemIsCompleted(const std::string& sunSystemID) {
    CheckSunSystemCompleted(sunSystemID);
    return Contains(GameProgress().completedSunSystems, sunSystemID);
}

bool ProgressHandler::GetSunSystemCompleted(const std::string& systemID) { return SunSystemIsCompleted(systemID); }

// The first sun is open from the start, and each later one opens when its direct predecessor in
// the list is completed. With suns A, B and C, C depends on B alone. An unknown id, or a
// predecessor without data, gives false.
bool ProgressHandler::SunSystemIsUnlocked(const std::string& sunSystemID) {
    GalaxyManager* galaxy = GalaxyManager::Instance();
    if (!galaxy || galaxy->suns.empty()) return false;
    const std::vector<Ref<SunObject>>& suns = galaxy->suns;
    if (const SunSystemDataObject* first = SystemDataOf(suns[0]); first && first->systemID == sunSystemID) return true;
    for (size_t i = 1; i < suns.size(); ++i) {
        const SunSystemDataObject* data = SystemDataOf(suns[i]);
        if (!data || data->systemID != sunSystemID) continue;
        const SunSystemDataObject* previous = SystemDataOf(suns[i - 1]);
        if (previous && SunSystemIsCompleted(previous->systemID)) return true;
    }
    return false;
}

// Hands out the stored record itself, so changes the caller makes show up in the progress and are
// written with the next save.
ProgressHandler::Solution ProgressHandler::FindStoredSolution(const std::string& puzzleID) {
    for (const Solution& solution : GameProgress().puzzleSolutions)
        if (solution && solution->puzzleID == puzzleID) return solution;
    return nullptr;
}

// Never null: an unknown puzzle gets a new record, which is stored and saved at once. Since that
// can grow puzzleSolutions, do not call this while iterating over the list.
ProgressHandler::Solution ProgressHandler::LoadPuzzleSolutionSave(const std::string& puzzleID) {
    if (Solution stored = FindStoredSolution(puzzleID)) return stored;
    Debug::Log("#SaveSystem#unable to find save for " + puzzleID);
    auto solution = std::make_shared<PathRecords::PuzzleSolutionSave>(puzzleID);
    GameProgress().puzzleSolutions.push_back(solution);
    SaveProgress();
    return solution;
}

// Asking about a puzzle without a record creates and saves one, through LoadPuzzleSolutionSave.
PuzzleCompletionStates ProgressHandler::GetPuzzleProgress(const std::string& puzzleID) {
    return LoadPuzzleSolutionSave(puzzleID)->puzzleScore;
}

// The list's size would not do, because merely looking up a puzzle can add an entry.
int ProgressHandler::CompletedPuzzlesCount() {
    int count = 0;
    for (const Solution& solution : GameProgress().puzzleSolutions)
        if (solution && solution->isComplete) ++count;
    return count;
}

// Reads the authored asset, not the player's record. The result belongs to the asset, so copy it
// before changing it.
ProgressHandler::Solution ProgressHandler::GetPuzzleSolutionForID(const std::string& puzzleID) {
    const PuzzleSolutionObject* asset = puzzleSolutionObject.get();
    return asset ? asset->FindSolution(puzzleID) : nullptr;
}

void ProgressHandler::SaveProgress() {
    // A failed write must not take the caller's frame down; the record stays in memory and the
    // next change writes it again. The frame pays only for the JSON; the disk work is queued.
    try {
        Heddlow::SaveGameHandler::QueueSave(_currentSaveFileName, GameProgress());
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

void ProgressHandler::RegisterCompletedIntro() {
    GameProgress().didCompleteIntro = true;
    SaveProgress();
}

// Saves only on the first call; later ones find the flag already cleared.
void ProgressHandler::RegisterFirstPlayComplete() {
    if (!GameProgress().firstPlay) return;
    GameProgress().firstPlay = false;
    SaveProgress();
}

void ProgressHandler::RegisterFirstPuzzleComplete() {
    GameProgress().didCompleteAPuzzle = true;
    SaveProgress();
}

void ProgressHandler::RegisterPlanetCompleted(const std::string& planetID) {
    Debug::Log("#SaveSystem# Register planet completed");
    GameProgressSave& save = GameProgress();
    // Set before the duplicate check, because debugForceFirstPlayFlow can clear the flag while the
    // planet stays listed. In that case nothing is saved here.
    save.didCompleteAPlanet = true;
    if (Contains(save.completedPlanets, planetID)) return;
    save.completedPlanets.push_back(planetID);
    SaveProgress();
}

// Touches the fully completed list only; the ordinary completion has to be registered with
// RegisterPlanetCompleted.
void ProgressHandler::RegisterPlanetCompletedFully(const std::string& planetID) {
    Debug::Log("#SaveSystem# Register planet completed fully");
    GameProgressSave& save = GameProgress();
    if (Contains(save.fullyCompletedPlanets, planetID)) return;
    save.fullyCompletedPlanets.push_back(planetID);
    SaveProgress();
}

void ProgressHandler::RegisterSunSystemCompleted(const std::string& systemID) {
    Debug::Log("#SaveSystem# Register sun system completed");
    GameProgressSave& save = GameProgress();
    save.didCompleteASystem = true;
    if (Contains(save.completedSunSystems, systemID)) return;
    save.completedSunSystems.push_back(systemID);
    SaveProgress();
}

void ProgressHandler::RegisterSunSystemCompleted(SunSystem* sunSystem) {
    if (!sunSystem) return;
    RegisterSunSystemCompleted(sunSystem->SunSystemID());
}

// Adds to the in-memory set, whose Add answers false for a known name, so duplicates cause no
// save. The stored list is refreshed from the set when the record is serialised.
void ProgressHandler::RegisterInstrumentNameUnlocked(const std::string& jamObjectName) {
    if (!GameProgress().UnlockedInstruments().Add(jamObjectName)) return;
    SaveProgress();
}

void ProgressHandler::RegisterCutsceneUnlocked(const std::string& cutSceneID) {
    GameProgressSave& save = GameProgress();
    if (Contains(save.unlockedCutScenes, cutSceneID)) return;
    Debug::Log("adding cutscene " + cutSceneID);
    save.unlockedCutScenes.push_back(cutSceneID);
    SaveProgress();
}

// The record shares the caller's object instead of copying it, so later changes to it are part of
// the progress but reach the disk only with another save.
void ProgressHandler::RegisterPuzzleComplete(const Solution& solution) {
    if (!solution) return;
    // The asset keeps its own copy: the caller goes on changing this record in place.
    if (_currentGameSaveType == GameSaveType::DebugProgress)
        if (PuzzleSolutionObject* asset = puzzleSolutionObject.get()) asset->AddPuzzleSolution(solution->DeepCopy());
    std::vector<Solution>& solutions = GameProgress().puzzleSolutions;
    auto stored = std::find_if(solutions.begin(), solutions.end(),
                               [&](const Solution& s) { return s && s->puzzleID == solution->puzzleID; });
    // Replacing in place keeps one entry per puzzle id. Scores are not compared: the latest
    // solution wins.
    if (stored != solutions.end()) *stored = solution;
    else solutions.push_back(solution);
    SaveProgress();
}

// Matches by puzzle id, so a copy of the stored solution works too. Planet, system and cut scene
// entries earned with the puzzle stay.
void ProgressHandler::DeletePuzzleSolution(const Solution& solution) {
    if (!solution) return;
    std::vector<Solution>& solutions = GameProgress().puzzleSolutions;
    auto stored = std::find_if(solutions.begin(), solutions.end(),
                               [&](const Solution& s) { return s && s->puzzleID == solution->puzzleID; });
    if (stored == solutions.end()) return;
    solutions.erase(stored);
    SaveProgress();
}

// Here progress counts whole systems: 2 fills the first two and empties the rest. The settings
// must be in place before Load, which builds the debug record from them.
void ProgressHandler::SetDebugProgress(int progress) {
    _currentGameSaveType = GameSaveType::DebugProgress;
    GamePrefs::SetInt(DebugProgressPref, progress);
    for (size_t i = 0; i < debugSystemUnlockSettings.size(); ++i)
        debugSystemUnlockSettings[i].progressInSystem = static_cast<long long>(i) < progress ? PuzzlesPerSystem : 0;
    Load();
}

// A NoSavePref or AllUnlockedPref that is still set overrides the requested mode inside Load.
void ProgressHandler::Reload(GameSaveType newGameSaveType) {
    _currentGameSaveType = newGameSaveType;
    Load();
}

// Deletes no file itself; the pref makes the next Load switch to a debug record.
void ProgressHandler::ClearSaveAndRestart() {
    GamePrefs::SetInt(NoSavePref, 1);
    SceneManager::LoadScene(0);
}

void ProgressHandler::UnlockAllAndRestart() {
    GamePrefs::SetInt(AllUnlockedPref, 1);
    SceneManager::LoadScene(0);
}

void ProgressHandler::DebugCreateSaveFile() { SaveProgress(); }

void ProgressHandler::DeleteSaveGameData() {
    // The player's save, which the debug menu's clear button means, in every mode. The store goes
    // on with a new record rather than none, so that the queries of the screens that follow still
    // answer.
    try {
        Heddlow::SaveGameHandler::Delete(SaveFileName);
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
    // Runs even when the delete failed. Nothing is saved here, so the new record is first written
    // by the next change. Solutions handed out earlier no longer belong to the progress.
    _gameProgressSave = std::make_shared<GameProgressSave>();
}

void ProgressHandler::DebugPrintListOfSavedCutScenes() {
    Debug::Log("printing saved cutscenes");
    for (const std::string& id : GameProgress().unlockedCutScenes) Debug::Log("saved: " + id);
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::ProgressHandler)
