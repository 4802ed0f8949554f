#pragma once
// The recorder's recordings and its jam file record (see jam/Recorder.h for why they live apart
// from the recorder's class).
#include <memory>
#include <span>
#include <vector>

#include "audio/Metronome.h"
#include "audio/RecorderEvent.h"
#include "foundation/save/SaveGameHandler.h"
#include "jam/Recorder.h"

namespace Zephyn {

// One instrument's loop. Its event list changes only at a tick, after that tick's playback.
class Recorder::Recording {
public:
    // Committed events in commit order.
    std::vector<Event> events;
    Mode recorderMode = Mode::Record;
    // Place of the instrument in the recorder's table; outside it the recording sends nothing.
    int jamObjectIndex = 0;

    // An empty recording as the readers of jam files make it; the fields follow.
    Recording();
    // A new loop: no events, Record, counters at bar -1 and step 0.
    Recording(int jamObjectIndex, int loopLength, float quantization);
    ~Recording();
    // Recordings are shared by reference; the readers of jam files move them into place.
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    Recording(Recording&&) = default;
    Recording& operator=(Recording&&) = default;

    template <class V>
    void Reflect(V& v) {
        v("events", events);
        v("recorderMode", recorderMode);
        v("jamObjectIndex", jamObjectIndex);
        v("_loopLength", _loopLength);
        v("_quantization", _quantization);
    }

    // Advances one step and sends its events; step is the clock's sixteenth within the bar.
    void Tick16(int step);
    // Appends e and answers the stored copy (valid until the list changes).
    const Event& RecordNoteEvent(const Event& e);
    // The events of one step in list order. The list is reused (filling it again allocates nothing
    // once it has held as many events): valid until the next call on this recording.
    std::span<const Event> GetEvents(int step);
    // The loop step for a note played now: the step whose scheduled play time lies nearest the
    // audio clock. Recorded notes carry no drift.
    AudioSystem::Metronome::StepTiming GetStepTiming() const;
    // Note-offs for notes 0 to 127, at once, on the instrument.
    void AllNotesOff();
    // All notes off, then no events.
    void ClearEvents();
    // Removes, for each event of the step, the first equal event (arrays compared by content).
    void ClearEvents(int step);
    void ResetTimers();

    int InternalStep() const { return _internalStep; }
    void SetInternalStep(int step) { _internalStep = step; }
    int GetCurrentBar() const { return _currentBar; }
    int GetLength() const { return _loopLength; }
    float Quantization() const { return _quantization; }
    // Loaded values made playable: a length below 1 and a quantisation that is not a number are
    // what the loader checks for.
    void SetLength(int loopLength) { _loopLength = loopLength; }
    void SetQuantization(float quantization) { _quantization = quantization; }

private:
    int _currentBar = -1;
    int _loopLength = 0;
    float _quantization = 0.0f;
    std::vector<Event> _stepEvents;
    size_t _stepEventCount = 0;
    int _internalStep = 0;
    // The copy handed to the router; copying into it reuses its lists, so replaying a loop that
    // has played once allocates nothing.
    Event _playEvent;
};

// The jam file of one planet.
class Recorder::RecorderJamSave : public Heddlow::SaveGameHandler::SaveData {
public:
    std::vector<std::shared_ptr<Recording>> recordings;

    template <class V>
    void Reflect(V& v) {
        SaveData::Reflect(v);
        v("recordings", recordings);
    }
};

}  // namespace Zephyn
