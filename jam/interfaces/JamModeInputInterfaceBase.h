#pragma once
// The base of the jam input interfaces: what the jam handler sets up, shows, hides and disables.
// Each kind turns presses of its buttons, keys or gamepad directions into live notes of the
// jam's instrument; the slots are in the order the kinds override them, and the note index they
// take is what the instrument receives as its note.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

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
    virtual void PingNote(int index) { (void)index; }
    virtual void OnTapDown(int buttonIndex) { (void)buttonIndex; }
    virtual void NoteOn(int buttonIndex) { (void)buttonIndex; }
    virtual void NoteOff(int buttonIndex) { (void)buttonIndex; }
    virtual void OnTapUp(int buttonIndex) { (void)buttonIndex; }
    virtual void Hide() {}
    virtual void Show() {}

    JamModeObjectBase* JamObject() const { return _jamModeObject.get(); }

protected:
    Engine::Ref<JamModeHandler> _jamModeHandler;
    Engine::Ref<JamModeObjectBase> _jamModeObject;
};

}  // namespace Zephyn::JamMode
