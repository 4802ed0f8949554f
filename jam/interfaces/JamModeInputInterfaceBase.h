#pragma once
// The base of the jam input interfaces: what the jam handler sets up, shows, hides and disables.
// Each kind turns presses of its buttons, keys or gamepad directions into live notes of the
// jam's instrument; the slots are in the order the kinds override them, and the note index they
// take is what the instrument receives as its note.
//
// One live note (NoteOn of every kind): the pings, the event built for the next sixteenth, sounded
// at once through the note router, queued on the step the player hears while recording, and handed
// to the instrument model. The kinds differ only in the values of that road (LiveNote).
#include "audio/RecorderEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioMixerGroup;
}

namespace Zephyn::AudioSystem {
class SettingsObjectBase;
}

namespace Zephyn::JamMode {

class JamModeHandler;
class JamModeObjectBase;

class JamModeInputInterfaceBase : public Engine::Behaviour {
    ZE_OBJECT(JamModeInputInterfaceBase, "Zephyn.JamMode.JamModeInputInterfaceBase", Engine::Behaviour)

public:
    // The note index now held; -1 when none is.
    int CurrentButtonIndex = -1;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("CurrentButtonIndex", CurrentButtonIndex);
    }

    // The handler that set the interface up; null before.
    JamModeHandler* GetJamModeHandler() const { return _jamModeHandler.get(); }

    // Jam set-up; the base keeps the handler and the instrument for every kind.
    virtual void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject);
    virtual void Disable() {}
    virtual void SetIsRecording(bool state) { (void)state; }
    // The play head and the current planet's core react in the play head's direction.
    virtual void PingNote(int index);
    // Press bookkeeping: nothing during a tutorial message; a note other than the held one plays.
    virtual void OnTapDown(int buttonIndex);
    virtual void NoteOn(int buttonIndex) { (void)buttonIndex; }
    virtual void NoteOff(int buttonIndex) { (void)buttonIndex; }
    // Ends the hold, when there is one, with a note-off of the released index.
    virtual void OnTapUp(int buttonIndex);
    virtual void Hide() {}
    virtual void Show() {}

    JamModeObjectBase* JamObject() const { return _jamModeObject.get(); }
    // The last live note event built; the kinds with held notes keep those in NoteEvent.
    const Recorder::Event& NoteOnEvent() const { return _noteOnEvent; }
    const Recorder::Event& NoteEvent() const { return _noteEvent; }
    // Whether the interface listens to the sixteenth tick.
    bool IsListening() const { return _listening; }

protected:
    // The values of one kind's live-note road.
    struct LiveNote {
        AudioSystem::SettingsObjectBase* settingsObject = nullptr;
        Engine::AudioMixerGroup* mixerGroup = nullptr;
        float volume = 1.0f;
        // The instrument model is told (every kind but the strings).
        bool pingsModel = true;
    };
    // The road of one live note after the kind's own pings.
    void PlayLiveNote(int buttonIndex, const LiveNote& note);
    // A held-note or note-off event at the bar's sixteenth, instant and without a group; queued
    // on the nearest step while recording. True when it was sent.
    void SendHeldEvent(int buttonIndex, Recorder::Event::EventTypes state, AudioSystem::SettingsObjectBase* settingsObject);
    // The model's reaction, skipped when the jam has no model.
    void TellModel(const Recorder::Event& event, JamModeObjectBase* jamObject) const;
    // A random volume in the jam object's range; 1 without an object.
    float LiveVolume(const JamModeObjectBase* jamObject) const;

    // The sixteenth-tick subscription, made once whatever the number of set-ups.
    void Listen();
    void StopListening();
    virtual void OnTick16() {}
    // Pings of the notes the recorder played at this tick (the recorder's handler runs first).
    void PingRecordedNotes();

    Engine::Ref<JamModeHandler> _jamModeHandler;
    Engine::Ref<JamModeObjectBase> _jamModeObject;
    Recorder::Event _noteOnEvent;
    Recorder::Event _noteEvent;

private:
    void Tick16Handler() { OnTick16(); }
    bool _listening = false;
};

}  // namespace Zephyn::JamMode
