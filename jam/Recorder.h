#pragma once
// The loop recorder of jam mode. It holds one recording per jam instrument of the current planet,
// each a list of note events on the sixteenth steps of a loop of one or more bars; on every
// sixteenth tick of the clock it advances every recording, replays the events of the new step and
// only then commits what the player recorded since the last tick. It reads and writes the planet's
// jam file. Main thread only.
//
// The note-event record Recorder::Event, which every note of the game travels in, is defined with
// the audio code (audio/RecorderEvent.h), and the clock it is timed by needs it: so this header
// only defines the class the record nests in, and the recordings and the jam file, which need the
// clock, are defined in jam/RecorderRecording.h.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn {

class Planet;
namespace JamMode {
class JamModeObjectBase;
}

class Recorder : public Engine::Behaviour {
    ZE_OBJECT(Recorder, "Zephyn.JamMode.Recorder", Engine::Behaviour)

public:
    struct Event;
    // Only Stopped silences a recording; Record plays like Playback. The values are stored.
    enum class Mode { Record = 0, Stopped = 1, Playback = 2 };
    class Recording;
    struct QueuedEvent;
    class RecorderJamSave;

    Recorder();
    ~Recorder() override;

    // Authored: every jam instrument of the game. A recording names its instrument by its place
    // here and jam files store that place, so the order is part of the jam file format.
    std::vector<Engine::Ref<JamMode::JamModeObjectBase>> jamObjects;
    // The current planet's recordings, in the order they were loaded or made.
    std::vector<std::shared_ptr<Recording>> recordings16;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("jamObjects", jamObjects);
    }

    // The scene's recorder; null before one is created.
    static Recorder* Instance();

    // Empties the list, takes planet (may be null) as the current planet and starts listening.
    void Init(Planet* planet);
    // Loads the planet's recordings and answers the one of jamObject, made when there is none.
    // Never null.
    std::shared_ptr<Recording> PrepareRecorder(JamMode::JamModeObjectBase* jamObject);
    // Replaces the list by the recordings of the current planet's jam file; what the file holds
    // that cannot be played is dropped here, with a warning.
    void LoadRecording();
    // The place of jamObject in the table, compared by name; -1 (logged) when it is missing.
    int GetIndexFromSettingsObject(const JamMode::JamModeObjectBase* jamObject) const;
    // true listens to the sixteenth tick; false sends all notes off for every recording, drops the
    // recordings and the current planet, and stops listening. The current state again: nothing.
    void SetActive(bool state);
    bool IsActive() const { return _isActive; }
    // Queues e for recording; it enters at the next tick, after that tick's playback. e.step must
    // hold the loop step already (Recording::GetStepTiming).
    void RecordNoteEvent(const Event& e, const std::shared_ptr<Recording>& recording);
    // Writes the recordings of the current planet to its jam file, dropping those of no length.
    // A failed write is logged; the game goes on.
    void SaveRecording();
    // Deletes planet's jam file, whether or not it was loaded in this run.
    void DeleteRecording(Planet* planet);

    bool IsStopped() const { return _isStopped; }
    // While stopped, ticks do nothing and the queue keeps its events.
    void Play() { _isStopped = false; }
    void Stop() { _isStopped = true; }
    // Every recording's bar and step to -1.
    void Reset();
    // Every recording's step to step; bars unchanged.
    void SetStep(int step);
    // The sixteenth-tick handler.
    void OnTick16();

    Planet* CurrentPlanet() const { return _currentPlanet.get(); }
    // The record of the last load or save; null before.
    const std::shared_ptr<RecorderJamSave>& LoadedRecorderData() const { return _loadedRecorderData; }
    const std::shared_ptr<RecorderJamSave>& SavedRecorderData() const { return _saveRecorderData; }
    size_t QueuedCount() const;

    void Awake() override;
    void OnDestroy() override;

private:
    // The jam file of planet; empty (logged) when the planet has no id to name it by.
    static std::string SaveName(Planet* planet);

    bool _isActive = false;
    Engine::Ref<Planet> _currentPlanet;
    std::shared_ptr<RecorderJamSave> _loadedRecorderData;
    std::shared_ptr<RecorderJamSave> _saveRecorderData;
    std::vector<QueuedEvent> _recordingQueue;
    bool _isStopped = false;
};

}  // namespace Zephyn

namespace Zephyn::JamMode {
using Zephyn::Recorder;
}
