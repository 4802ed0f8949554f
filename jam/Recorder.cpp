/*
 * Loops what a player performs: a note goes into a queue, a sixteenth tick moves it into its
 * recording, and later ticks send it to the event funnel whenever the loop reaches its step. Init
 * must come before PrepareRecorder, because the current planet names the file that is loaded.
 * SaveRecording must come before SetActive(false), which empties the list and forgets the planet.
 * The recorder, its queue and its load and save records share recordings by pointer, so a change
 * to one shows in all of them.
 */
#include "jam/Recorder.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "audio/EventFunnel.h"
#include "audio/RecorderEvent.h"
#include "engine/audio/AudioSettings.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "foundation/UniqueId.h"
#include "jam/JamModeObjectBase.h"
#include "jam/RecorderRecording.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"

using namespace Engine;
using Zephyn::AudioSystem::Metronome;
using Zephyn::JamMode::JamModeObjectBase;

namespace Zephyn {

ZE_REGISTER(Zephyn::Recorder)

// An event recorded since the last tick and the recording it goes into.
struct Recorder::QueuedEvent {
    // Shared ownership keeps the recording alive until the commit, even if a load empties the
    // recorder's list in between.
    std::shared_ptr<Recording> Recorder;
    Event NewEvent;

    QueuedEvent(const Event& newEvent, std::shared_ptr<Recording> recorder)
        : Recorder(std::move(recorder)), NewEvent(newEvent) {}
};

namespace {

// The recorder that woke last; the file-local helpers reach the instrument table through it.
Ref<Recorder> gInstance;

constexpr int kAllNotes = 128;

// Null for a missing recorder, an empty entry or a place outside the table, including the -1 that
// GetIndexFromSettingsObject gives for an unknown instrument.
JamModeObjectBase* JamObjectAt(int index) {
    Recorder* recorder = Recorder::Instance();
    if (!recorder || index < 0 || index >= int(recorder->jamObjects.size())) return nullptr;
    return recorder->jamObjects[size_t(index)].get();
}

// Exact comparison, floats included, which suits its use on copies of stored events. The scheduled
// play time does not count.
bool SameEvent(const Recorder::Event& a, const Recorder::Event& b) {
    return a.step == b.step && a.state == b.state && a.notes == b.notes && a.drift == b.drift &&
           a.chordStrum == b.chordStrum && a.position == b.position && a.value == b.value && a.volume == b.volume;
}

// Wraps a step into 0..L-1 the way the loop counts: as a float, so far-off values still land.
int WrapStep(double step, int loopSteps) {
    const double L = double(loopSteps);
    // With 32 steps, 33 becomes 1 and -1 becomes 31; floor, unlike truncation, brings negative
    // steps into the range too. loopSteps must be above zero.
    double s = step - std::floor(step / L) * L;
    // Rounding can lift a tiny negative step to exactly L, which would be one past the last step.
    s = std::clamp(s, 0.0, L - 1.0);
    return int(s);
}

std::string DisplayName(Planet* planet) {
    const PlanetDataObject* data = planet ? planet->planetDataObject.get() : nullptr;
    return data ? data->displayName : std::string();
}

// What a stored event needs to be played: notes, a known kind, finite times.
const char* EventFault(const Recorder::Event& e) {
    // The first fault found is the one reported; null means the event can be kept.
    if (e.notes.empty()) return "no notes";
    const int state = int(e.state);
    // The state comes from a file as a number, so it may match none of the enum's values.
    if (state < 0 || state > 2) return "an unknown event type";
    if (!std::isfinite(e.drift)) return "a drift that is not a number";
    for (double strum : e.chordStrum)
        if (!std::isfinite(strum)) return "a strum offset that is not a number";
    return nullptr;
}

}  // namespace

// Constructor and destructor are defined here because the queue's vector needs the complete
// QueuedEvent, which the header only declares.
Recorder::Recorder() = default;
Recorder::~Recorder() = default;

Recorder* Recorder::Instance() { return gInstance.get(); }

void Recorder::Awake() { gInstance = this; }

void Recorder::OnDestroy() {
    if (_isActive) {
        // Without this the clock would go on calling a destroyed recorder.
        if (Metronome* clock = Metronome::Instance()) clock->OnTick16.Remove(this, &Recorder::OnTick16);
        _isActive = false;
    }
    // If another recorder has woken since, it keeps the place.
    if (gInstance.raw() == this) gInstance = nullptr;
}

void Recorder::Init(Planet* planet) {
    recordings16.clear();
    _currentPlanet = planet;
    // When the recorder is already active this returns at once, so a second Init does not add the
    // tick handler twice.
    SetActive(true);
}

std::shared_ptr<Recorder::Recording> Recorder::PrepareRecorder(JamModeObjectBase* jamObject) {
    // This replaces the list with the file's contents, so recordings that were never saved drop
    // out of it.
    LoadRecording();
    const int index = GetIndexFromSettingsObject(jamObject);
    Reset();
    for (const auto& recording : recordings16)
        if (recording->jamObjectIndex == index && recording->GetLength() != 0) return recording;
    Debug::Log("#Recorder#did not find any saved recordings");
    // Without an instrument the loop is one bar long and fully quantized. A new recording takes
    // its length and quantization from the asset, a loaded one from the file.
    auto recording = std::make_shared<Recording>(index, jamObject ? jamObject->loopLength : 1,
                                                 jamObject ? jamObject->quantization : 1.0f);
    // Only recordings in this list are ticked and saved.
    recordings16.push_back(recording);
    return recording;
}

std::string Recorder::SaveName(Planet* planet) {
    const UniqueId* id = planet ? planet->GetComponent<UniqueId>() : nullptr;
    std::string name = id ? id->ShortId() : std::string();
    if (name.empty())
        Debug::LogWarning(Format("#Recorder# planet \"{0}\" has no id to name its jam file by; nothing is read or written",
                                 planet ? planet->name() : std::string("null")));
    return name;
}

void Recorder::LoadRecording() {
    recordings16.clear();
    // Starting from a fresh record means a failed load leaves an empty one, not the previous
    // planet's.
    _loadedRecorderData = std::make_shared<RecorderJamSave>();
    const std::string saveName = SaveName(_currentPlanet.get());
    if (!saveName.empty()) {
        try {
            _loadedRecorderData = Heddlow::SaveGameHandler::Load(saveName, _loadedRecorderData);
        } catch (const std::exception& error) {
            Debug::LogException(error);
        }
    }
    if (_loadedRecorderData && !_loadedRecorderData->recordings.empty()) {
        Debug::Log("#Recorder#Loading saved recording for " + DisplayName(_currentPlanet.get()));
        // A jam file is outside input: keep what can be played and say what was left out.
        for (auto& recording : _loadedRecorderData->recordings) {
            if (!recording) continue;
            // Tick16 wraps when its bar count equals the length, so a loop needs at least one bar.
            if (recording->GetLength() < 1) {
                Debug::LogWarning(Format("#Recorder# dropped a saved recording of loop length {0}", recording->GetLength()));
                continue;
            }
            // NaN would pass through the clamp in Tick16 and turn each replayed drift into NaN; 1
            // plays the events exactly on their steps.
            if (!std::isfinite(recording->Quantization())) recording->SetQuantization(1.0f);
            auto& events = recording->events;
            // remove_if keeps the surviving events in their order, which is also the order they
            // are sent in within a step.
            events.erase(std::remove_if(events.begin(), events.end(),
                                        [](const Event& e) {
                                            if (const char* fault = EventFault(e)) {
                                                Debug::LogWarning(Format("#Recorder# dropped a saved event of step {0}: {1}", e.step, fault));
                                                return true;
                                            }
                                            return false;
                                        }),
                         events.end());
            recordings16.push_back(recording);
        }
    }
    Reset();
}

int Recorder::GetIndexFromSettingsObject(const JamModeObjectBase* jamObject) const {
    const std::string name = jamObject ? jamObject->jamObjectName : std::string();
    // The first entry with the name wins, so names must be unique in the table for each instrument
    // to have its own recordings.
    for (size_t i = 0; i < jamObjects.size(); ++i)
        if (const JamModeObjectBase* entry = jamObjects[i].get(); entry && entry->jamObjectName == name) return int(i);
    Debug::LogWarning("jam mode object " + name + " is not added to the recorder jamobject list");
    return -1;
}

void Recorder::SetActive(bool state) {
    if (state == _isActive) return;
    _isActive = state;
    Metronome* clock = Metronome::Instance();
    if (state) {
        if (clock) clock->OnTick16.Add(this, &Recorder::OnTick16);
        return;
    }
    // Note-offs go out before the list is emptied, since afterwards nothing tells which
    // instruments were playing.
    for (const auto& recording : recordings16) recording->AllNotesOff();
    recordings16.clear();
    // Notes still waiting for a tick are dropped, not committed.
    _recordingQueue.clear();
    // The recordings belonged to this planet; a save without a new Init has nothing to write.
    _currentPlanet.Reset();
    if (clock) clock->OnTick16.Remove(this, &Recorder::OnTick16);
}

void Recorder::RecordNoteEvent(const Event& e, const std::shared_ptr<Recording>& recording) {
    if (!recording) return;
    _recordingQueue.emplace_back(e, recording);
}

size_t Recorder::QueuedCount() const { return _recordingQueue.size(); }

void Recorder::SaveRecording() {
    Debug::Log("#Recorder#saving recording");
    // Counting down lets an erase shift only entries already checked, and the test before the
    // decrement ends the loop correctly for an empty list.
    for (size_t i = recordings16.size(); i-- > 0;)
        if (!recordings16[i] || recordings16[i]->GetLength() == 0) recordings16.erase(recordings16.begin() + std::ptrdiff_t(i));
    auto save = std::make_shared<RecorderJamSave>();
    // Only committed events are in these recordings; notes still queued are not written.
    save->recordings = recordings16;
    // Kept before the checks below, so SavedRecorderData is set even when no file gets written.
    _saveRecorderData = save;
    if (!_currentPlanet) {
        Debug::LogWarning("#Recorder# no planet is set up; the recording is not saved");
        return;
    }
    const std::string saveName = SaveName(_currentPlanet.get());
    if (saveName.empty()) return;
    try {
        Heddlow::SaveGameHandler::Save(saveName, *save);
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

// The recordings in memory stay, so a later SaveRecording for the same planet writes the file
// again.
void Recorder::DeleteRecording(Planet* planet) {
    const std::string saveName = SaveName(planet);
    if (!saveName.empty()) {
        try {
            Heddlow::SaveGameHandler::Delete(saveName);
        } catch (const std::exception& error) {
            Debug::LogException(error);
        }
    }
    _loadedRecorderData.reset();
}

void Recorder::Reset() {
    for (const auto& recording : recordings16) recording->ResetTimers();
}

void Recorder::SetStep(int step) {
    for (const auto& recording : recordings16) recording->SetInternalStep(step);
}

void Recorder::OnTick16() {
    if (_isStopped) return;
    const Metronome* clock = Metronome::Instance();
    const int step = clock ? clock->Sub16 : 0;
    // Playback first: what was recorded since the last tick is first heard one loop later.
    for (size_t i = 0; i < recordings16.size(); ++i) recordings16[i]->Tick16(step);
    // Because notes wait in the queue, one recorded during playback cannot grow the event list
    // that Tick16 is walking.
    for (QueuedEvent& queued : _recordingQueue) queued.Recorder->RecordNoteEvent(queued.NewEvent);
    _recordingQueue.clear();
}

Recorder::Recording::Recording() = default;

Recorder::Recording::Recording(int jamObjectIndex_, int loopLength, float quantization)
    : jamObjectIndex(jamObjectIndex_), _loopLength(loopLength), _quantization(quantization) {}

Recorder::Recording::~Recording() = default;

void Recorder::Recording::Tick16(int step) {
    // The bar moves only on the clock's step 0, so the wrap below falls on a bar line. For two
    // bars after a reset, the first step 0 gives bar 0 and step 0, the second bar 1 and step 16,
    // and the third reaches bar 2 and returns both to 0.
    if (step == 0) _currentBar += 1;
    _internalStep += 1;
    if (_currentBar == _loopLength) {
        _internalStep = 0;
        _currentBar = 0;
    }
    // The counters have already moved, so a stopped recording keeps its place and resumes in time
    // with the others.
    if (recorderMode == Mode::Stopped) return;
    EventFunnel* funnel = EventFunnel::Instance();
    if (!funnel) return;
    JamModeObjectBase* instrument = JamObjectAt(jamObjectIndex);
    // A recording of an instrument the table does not hold stays in the file but sends nothing.
    if (!instrument) return;
    const Metronome* clock = Metronome::Instance();
    const double playTime = clock ? clock->GetScheduledPlaytime(Metronome::TickRate::Sub16) : 0.0;
    const float quantization = std::clamp(_quantization, 0.0f, 1.0f);
    AudioManager* manager = AudioManager::Instance();
    AudioMixerGroup* group = manager ? manager->jamMixerGroup.get() : nullptr;
    // The step's events straight from the list, as GetEvents would give them, copied once each.
    for (const Event& e : events) {
        if (e.step != _internalStep) continue;
        _playEvent = e;
        // The stored time belongs to the original performance; the replay needs the time of this
        // tick.
        _playEvent.ScheduledPlaytime = playTime;
        const float drift = float(e.drift);
        // Pulls the drift towards zero: 0.02 at quantization 0.25 becomes 0.015, at 1 it becomes
        // 0, and at 0 it is unchanged.
        _playEvent.drift = double(drift + (0.0f - drift) * quantization);
        funnel->HandleNoteEvent(_playEvent, instrument, false, group);
    }
}

const Recorder::Event& Recorder::Recording::RecordNoteEvent(const Event& e) {
    events.push_back(e);
    return events.back();
}

std::span<const Recorder::Event> Recorder::Recording::GetEvents(int step) {
    // Assigning into kept slots reuses their lists; clearing would free them.
    _stepEventCount = 0;
    for (const Event& e : events) {
        if (e.step != step) continue;
        if (_stepEventCount < _stepEvents.size())
            _stepEvents[_stepEventCount] = e;
        else
            _stepEvents.push_back(e);
        ++_stepEventCount;
    }
    // The slots never shrink, so the count marks the valid ones: after a step with five events, a
    // step with two gives a span of two while three old events remain behind it.
    return {_stepEvents.data(), _stepEventCount};
}

AudioSystem::Metronome::StepTiming Recorder::Recording::GetStepTiming() const {
    // At least one bar, so WrapStep does not divide by zero for a recording without a length.
    const int loopSteps = 16 * std::max(_loopLength, 1);
    double step = double(_internalStep);
    // The clock raises a step up to its look-ahead before the step sounds, so the step last played
    // may still lie ahead of what the player hears: count from the play times, not from the ticks.
    if (const Metronome* clock = Metronome::Instance()) {
        const double length = clock->GetLength(Metronome::TickRate::Sub16);
        // Without a clock or a usable step length, the tick counter alone decides.
        if (length > 0.0) {
            const double next = clock->GetScheduledPlaytime(Metronome::TickRate::Sub16);
            const double now = AudioSettings::dspTime();
            // The next play time belongs to the step after the internal one. At internal step 5,
            // with steps of 0.125 s and the next due at 10.0, a note at 9.75 is two steps early
            // and gets 5 + 1 - 2 = 4.
            step = double(_internalStep) + 1.0 + std::round((now - next) / length);
        }
    }
    return Metronome::StepTiming(WrapStep(step, loopSteps), 0.0f);
}

void Recorder::Recording::AllNotesOff() {
    EventFunnel* funnel = EventFunnel::Instance();
    if (!funnel) return;
    JamModeObjectBase* instrument = JamObjectAt(jamObjectIndex);
    if (!instrument) return;
    // The recording does not track which notes are sounding, so it sends an off for each number.
    for (int note = 0; note < kAllNotes; ++note) {
        const Event off(0, note, 0.0, 0.0, 0.0f, 0.0f, 0.0f, Event::EventTypes::NoteOff);
        funnel->HandleNoteEvent(off, instrument, true, nullptr);
    }
}

void Recorder::Recording::ClearEvents() {
    // Clearing also removes the stored note-offs, so a note that playback has already started
    // would have nothing left to end it.
    AllNotesOff();
    events.clear();
}

void Recorder::Recording::ClearEvents(int step) {
    const std::span<const Event> found = GetEvents(step);
    // One copy per stored event, so two equal events at a step give two matches and both are
    // removed. Unlike the full clear, this sends no note-offs.
    const std::vector<Event> matches(found.begin(), found.end());
    for (const Event& match : matches) {
        auto it = std::find_if(events.begin(), events.end(), [&](const Event& e) { return SameEvent(e, match); });
        if (it != events.end()) events.erase(it);
    }
}

void Recorder::Recording::ResetTimers() {
    // The first tick adds one before it plays, so -1 makes a start on the clock's step 0 begin at
    // bar 0 and step 0.
    _currentBar = -1;
    _internalStep = -1;
}

}  // namespace Zephyn
