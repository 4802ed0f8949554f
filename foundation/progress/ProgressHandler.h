#pragma once
// The player's progress for the whole run. One store sits in the game scene; when it is created it
// registers itself, loads the progress record and survives scene loads. Everything that asks about
// or reports a completion goes through it, and every change rewrites the whole save file at once.
//
// Some queries write: asking about a puzzle with no stored solution stores an empty one, and the
// sun-system queries register a system whose three planets are complete. Calls that find nothing
// new write nothing (some still set a flag in memory). A change is turned into the save's JSON at
// once, and the writer thread puts it on disk in order; quitting waits for it.
//
// Development modes start the run with a generated record built from the best-solutions asset
// (debug progress) or keep progress only until the application quits (no progress).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/progress/GameProgressSave.h"

namespace Zephyn {

// The store names these through handles only; its source includes them.
class PuzzleSolutionObject;
class SunSystem;

class ProgressHandler : public Engine::Behaviour {
    ZE_OBJECT(ProgressHandler, "Zephyn.ProgressHandler", Engine::Behaviour)

public:
    enum class GameSaveType : int { NoProgress = 0, DebugProgress = 1, SaveFile = 100 };

    struct SystemLockSettings {
        Engine::Ref<SunSystem> sunSystem;
        // Puzzles a debug record completes in that system; PuzzlesPerSystem means all.
        int progressInSystem = 0;

        template <class V>
        void Reflect(V& v) {
            v("sunSystem", sunSystem);
            v("progressInSystem", progressInSystem);
        }
    };

    using Solution = GameProgressSave::Solution;

    // Save names; the save handler adds the file extension.
    static constexpr const char* SaveFileName = "ZephynProgress";
    static constexpr const char* DebugSaveFileName = "ZephynProgress_Debug";
    static constexpr const char* NoProgressSaveFileName = "ZephynProgress_NoProgress";
    // Development preferences, all 0 unless a debug button set them before a restart.
    static constexpr const char* NoSavePref = "NoSave";
    static constexpr const char* AllUnlockedPref = "AllUnlocked";
    static constexpr const char* DebugProgressPref = "DebugProgress";
    static constexpr int PuzzlesPerSystem = 18;

    // Scene settings.
    GameSaveType gameSaveType = GameSaveType::SaveFile;
    // One per sun system, in galaxy order.
    std::vector<SystemLockSettings> debugSystemUnlockSettings;
    // After every load, make the record look like a first play.
    bool debugForceFirstPlayFlow = false;
    // Source of debug records; can be null.
    Engine::Ref<PuzzleSolutionObject> puzzleSolutionObject;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("gameSaveType", gameSaveType);
        v("debugSystemUnlockSettings", debugSystemUnlockSettings);
        v("debugForceFirstPlayFlow", debugForceFirstPlayFlow);
        v("puzzleSolutionObject", puzzleSolutionObject);
    }

    // The registered store, or null; never creates one.
    static ProgressHandler* Instance();

    bool initialized() const { return _initialized; }
    bool Disposed() const { return _disposed; }
    GameSaveType CurrentGameSaveType() const { return _currentGameSaveType; }
    const std::string& CurrentSaveFileName() const { return _currentSaveFileName; }
    // The record in use; never null once the store has initialised.
    GameProgressSave& GameProgress();

    // Queries.
    bool FirstPlay() { return GameProgress().firstPlay; }
    bool DidCompleteAPuzzle() { return GameProgress().didCompleteAPuzzle; }
    bool DidCompleteAPlanet() { return GameProgress().didCompleteAPlanet; }
    bool DidCompleteASystem() { return GameProgress().didCompleteASystem; }
    bool DidCompleteIntro() { return GameProgress().didCompleteIntro; }
    bool GetIsPlanetCompleted(const std::string& planetID);
    bool GetIsPlanetFullyCompleted(const std::string& planetID);
    int GetPlanetsCompletedCount();
    // The record's list itself, not a copy.
    std::vector<std::string>& GetCompletedPlanets();
    bool GetIsInstrumentUnlocked(const std::string& id);
    bool GetIsCutSceneUnlocked(const std::string& cutSceneID);
    // Both first register the system when its three planets are complete (which saves).
    bool SunSystemIsCompleted(const std::string& sunSystemID);
    bool GetSunSystemCompleted(const std::string& systemID);
    // By galaxy order: the first sun's system, or a system whose predecessor is completed.
    bool SunSystemIsUnlocked(const std::string& sunSystemID);
    // The stored solution; an unknown id gets a new empty one, stored and saved. Never null.
    Solution LoadPuzzleSolutionSave(const std::string& puzzleID);
    PuzzleCompletionStates GetPuzzleProgress(const std::string& puzzleID);
    int CompletedPuzzlesCount();
    // The best-solutions asset's record for that id, or null.
    Solution GetPuzzleSolutionForID(const std::string& puzzleID);

    // Completions. Each saves when it changed something.
    void RegisterCompletedIntro();
    void RegisterFirstPlayComplete();
    void RegisterFirstPuzzleComplete();
    void RegisterPlanetCompleted(const std::string& planetID);
    void RegisterPlanetCompletedFully(const std::string& planetID);
    void RegisterSunSystemCompleted(const std::string& systemID);
    void RegisterSunSystemCompleted(SunSystem* sunSystem);
    // jamModeObject is a jam instrument asset (anything with a jamObjectName); null is ignored.
    template <class JamModeObject>
    void RegisterInstrumentUnlocked(const JamModeObject* jamModeObject) {
        if (jamModeObject) RegisterInstrumentNameUnlocked(jamModeObject->jamObjectName);
    }
    void RegisterInstrumentNameUnlocked(const std::string& jamObjectName);
    void RegisterCutsceneUnlocked(const std::string& cutSceneID);
    // Replaces the stored solution with the same id in place, or appends it.
    void RegisterPuzzleComplete(const Solution& solution);
    void DeletePuzzleSolution(const Solution& solution);

    // Development operations.
    void SetDebugProgress(int progress);
    void Reload(GameSaveType newGameSaveType);
    void ClearSaveAndRestart();
    void UnlockAllAndRestart();
    void DebugCreateSaveFile();
    // Deletes the "ZephynProgress" save (whatever mode is in use) and starts again from a new record.
    void DeleteSaveGameData();
    void DebugPrintListOfSavedCutScenes();

    // Reads the development preferences, then the record for the current save type. Throws
    // ArgumentOutOfRangeException for a save type outside the three.
    void Load();
    // A root registering after this store has loaded and started takes a pending "AllUnlocked"
    // from here.
    void ApplyPendingUnlockAll();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void Initialize();
    std::shared_ptr<GameProgressSave> CreateDebugSave();
    void CheckSunSystemCompleted(const std::string& systemID);
    // Applies the "AllUnlocked" switch to the root object; false when no root exists yet.
    bool ApplyUnlockAllToRoot();
    void SaveProgress();
    Solution FindStoredSolution(const std::string& puzzleID);

    bool _initialized = false;
    bool _disposed = false;
    bool _unlockAllPending = false;
    GameSaveType _currentGameSaveType = GameSaveType::SaveFile;
    std::string _currentSaveFileName;
    std::shared_ptr<GameProgressSave> _gameProgressSave;
};

}  // namespace Zephyn
