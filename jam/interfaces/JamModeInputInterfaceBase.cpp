/*
 * Carries a press from a button index to sound, recording and picture on behalf of the interface
 * kinds. OnTapDown filters the press and calls the kind's virtual NoteOn; the chromatic and
 * controller kinds end theirs in PlayLiveNote, which builds one event and hands it in turn to the
 * funnel, the recorder and the model. SendHeldEvent does the like for notes held or released. The
 * handler and instrument stored by Init are read by the later steps, so Init comes first; without
 * a handler a note still goes to the funnel but is not recorded.
 */
#include "jam/interfaces/JamModeInputInterfaceBase.h"

#include "audio/EventFunnel.h"
#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "flow/GameHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInstrumentFeedback.h"
#include "jam/JamModeInterfaceGroup.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"
#include "jam/track/JamModePlayHead.h"
#include "jam/track/JamModePlaybackTrack.h"
#include "ui/TutorialHandler.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"

using namespace Engine;
using Zephyn::AudioSystem::Metronome;
using EventTypes = Zephyn::Recorder::Event::EventTypes;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceBase)

void JamModeInputInterfaceBase::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) {
    _jamModeHandler = jamModeHandler;
    _jamModeObject = jamModeObject;
}

// The index is unused here, since the base reacts in the play head's direction whatever the note;
// overrides use it to find their buttons. A null link in either chain drops that reaction alone,
// while a missing handler drops both, because the direction comes from it.
void JamModeInputInterfaceBase::PingNote(int) {
    JamModeHandler* handler = _jamModeHandler.get();
    if (!handler) return;
    const Vector3 direction = handler->GetPlayHeadDirection();
    if (JamModeInterfaceGroup* group = handler->Interface())
        if (JamModePlaybackTrack* track = group->jamModePlaybackTrack.get())
            if (JamModePlayHead* head = track->playHeadCursor.get()) head->Ping(direction);
    const GameHandler* root = GameHandler::UnsafeInstance();
    if (Planet* planet = root ? root->CurrentPlanet() : nullptr)
        if (PlanetCore* core = planet->planetCore.get()) core->SoundEmit(direction);
}

void JamModeInputInterfaceBase::OnTapDown(int buttonIndex) {
    if (TutorialHandler::IsDisplaying()) return;
    // NoteOn runs while CurrentButtonIndex still holds the previous index, so an override must use
    // its argument and not the field. With 3 held, a press of 5 plays 5 and sends no note-off for
    // 3.
    if (buttonIndex != CurrentButtonIndex) NoteOn(buttonIndex);
    CurrentButtonIndex = buttonIndex;
}

void JamModeInputInterfaceBase::OnTapUp(int buttonIndex) {
    // A release without a hold does nothing, for example one whose press was ignored during a
    // tutorial message.
    if (CurrentButtonIndex == -1) return;
    CurrentButtonIndex = -1;
    NoteOff(buttonIndex);
}

float JamModeInputInterfaceBase::LiveVolume(const JamModeObjectBase* jamObject) const {
    if (!jamObject) return 1.0f;
    // Drawn afresh on each call, so repeated hits vary in loudness when the two bounds differ.
    return Random::Range(jamObject->volumeRange.x, jamObject->volumeRange.y);
}

void JamModeInputInterfaceBase::PlayLiveNote(int buttonIndex, const LiveNote& note) {
    const Metronome* clock = Metronome::Instance();
    const double playTime = clock ? clock->GetScheduledPlaytime(Metronome::TickRate::Sub16) : 0.0;
    _noteOnEvent = Recorder::Event(0, buttonIndex, playTime, 0.0, 0.0f, 0.0f, note.volume, EventTypes::NoteOn);
    // The funnel gets the event before recording is looked at. Step and drift are filled in
    // afterwards, and only when a recording exists, so the model sees the recorded timing then and
    // the constructor's values otherwise.
    if (EventFunnel* funnel = EventFunnel::Instance()) funnel->HandleNoteEvent(_noteOnEvent, note.settingsObject, true, note.mixerGroup);
    JamModeHandler* handler = _jamModeHandler.get();
    if (handler && handler->IsRecording())
        if (const auto& recording = handler->CurrentRecording()) {
            const Metronome::StepTiming timing = recording->GetStepTiming();
            // Every kind, effects too, records on the step the player hears: the step last played
            // is -1 before the first tick, which no tick plays.
            _noteOnEvent.step = timing.step;
            _noteOnEvent.drift = timing.drift;
            if (Recorder* recorder = Recorder::Instance()) recorder->RecordNoteEvent(_noteOnEvent, recording);
        }
    if (note.pingsModel) TellModel(_noteOnEvent, _jamModeObject.get());
}

// Writes _noteEvent and leaves _noteOnEvent alone, so a release does not overwrite the last live
// note. A caller may pass _noteEvent on to TellModel afterwards.
void JamModeInputInterfaceBase::SendHeldEvent(int buttonIndex, EventTypes state, AudioSystem::SettingsObjectBase* settingsObject) {
    const Metronome* clock = Metronome::Instance();
    _noteEvent = Recorder::Event(clock ? clock->Sub16 : 0, buttonIndex, 0.0, 0.0, 0.0f, 0.0f, 1.0f, state);
    if (EventFunnel* funnel = EventFunnel::Instance()) funnel->HandleNoteEvent(_noteEvent, settingsObject, true, nullptr);
    JamModeHandler* handler = _jamModeHandler.get();
    if (!handler || !handler->IsRecording()) return;
    // A release is always kept: a loop that missed one would hold its effect until the next.
    if (const auto& recording = handler->CurrentRecording()) {
        // Replaces the metronome's sixteenth with the recording's own step once the funnel has had
        // the event; only the recorder and later readers of _noteEvent see the new values.
        const Metronome::StepTiming timing = recording->GetStepTiming();
        _noteEvent.step = timing.step;
        _noteEvent.drift = timing.drift;
        if (Recorder* recorder = Recorder::Instance()) recorder->RecordNoteEvent(_noteEvent, recording);
    }
}

void JamModeInputInterfaceBase::TellModel(const Recorder::Event& event, JamModeObjectBase* jamObject) const {
    const JamModeHandler* handler = _jamModeHandler.get();
    if (JamModeInstrumentFeedback* model = handler ? handler->InstrumentFeedback() : nullptr) model->HandleNote(event, jamObject);
}

void JamModeInputInterfaceBase::Listen() {
    if (_listening) return;
    // The flag goes up only when the handler was really added, so a call made while there is no
    // metronome can be repeated later.
    if (Metronome* clock = Metronome::Instance()) {
        clock->OnTick16.Add(this, &JamModeInputInterfaceBase::Tick16Handler);
        _listening = true;
    }
}

void JamModeInputInterfaceBase::StopListening() {
    if (!_listening) return;
    // With the metronome already gone there is nothing to remove from, yet the flag is still
    // cleared so that a later Listen can subscribe again.
    if (Metronome* clock = Metronome::Instance()) clock->OnTick16.Remove(this, &JamModeInputInterfaceBase::Tick16Handler);
    _listening = false;
}

// Steps count on through the bars: at sixteenth 5 with the current bar at 2, the events of step 5
// + 16 * 2 = 37 are read. An event pings its first note only, and one without notes is skipped
// because notes[0] would not exist. PingNote is virtual, so the kind's own buttons react too.
void JamModeInputInterfaceBase::PingRecordedNotes() {
    JamModeHandler* handler = _jamModeHandler.get();
    const auto recording = handler ? handler->CurrentRecording() : nullptr;
    const Metronome* clock = Metronome::Instance();
    if (!recording || !clock) return;
    // The step the recorder played at this same tick; its handler runs first.
    for (const Recorder::Event& e : recording->GetEvents(clock->Sub16 + 16 * recording->GetCurrentBar()))
        if (!e.notes.empty()) PingNote(e.notes[0]);
}

}  // namespace Zephyn::JamMode
