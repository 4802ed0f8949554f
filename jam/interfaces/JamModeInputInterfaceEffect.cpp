/*
 * Lays the effect's pads out in a two by two grid and turns presses into note events that carry
 * the effect object. Init finds the effect, places the pads and starts listening; from then on
 * NoteOn begins a note, OnTick16 repeats the held one through NoteDown, and NoteOff or Disable
 * ends it. Hide empties the pad list, so Show and PingNote have no pads to work on until Init has
 * run again.
 */
#include "jam/interfaces/JamModeInputInterfaceEffect.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "jam/JamModeObjectBase.h"
#include "jam/interfaces/InputButtonRow.h"
#include "jam/interfaces/JamModeInputButton.h"

using namespace Engine;
using EventTypes = Zephyn::Recorder::Event::EventTypes;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceEffect)

Rect JamModeInputInterfaceEffect::Rect() const {
    const RectTransform* area = buttonParent.get();
    // Inside the class the plain name Rect means this method, so the type has to be written
    // Engine::Rect.
    return area ? area->rect() : Engine::Rect();
}

void JamModeInputInterfaceEffect::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) {
    // Another kind still lays the pads out; their events then reach no player.
    _jamModeObjectEffect = dynamic_cast<JamModeObjectEffect*>(jamModeObject);
    JamModeInputInterfaceBase::Init(jamModeHandler, jamModeObject);
    CurrentButtonIndex = -1;
    const Engine::Rect area = Rect();
    // Two pads and a 20-unit gap fill each direction. An area of 400 by 300 gives pads of 190 by
    // 140, centred at (95, -70), (305, -70), (95, -230) and (305, -230).
    const Vector2 size(area.width / 2.0f - 10.0f, area.height / 2.0f - 10.0f);
    const Vector2 first(size.x / 2.0f, -size.y / 2.0f);
    Vector2 position = first;
    float delay = 0.5f;
    _buttons.clear();
    for (size_t i = 0; i < buttons.size(); ++i) {
        JamModeInputButton* pad = buttons[i].get();
        if (!pad) continue;
        pad->Init(this, position, size, int(i), int(i));
        position = i % 2 == 0 ? position + Vector2(size.x + 20.0f, 0.0f) : first + Vector2(0.0f, -(size.y + 20.0f));
        pad->Show(delay);
        _buttons.emplace_back(pad);
        delay += 0.15f;
    }
    Listen();
}

void JamModeInputInterfaceEffect::Disable() {
    StopListening();
    // Goes by pad number and not by the list, so the note-offs are sent even after Hide has
    // emptied it.
    for (int pad = 0; pad < 4; ++pad) SendHeldEvent(pad, EventTypes::NoteOff, _jamModeObjectEffect.get());
}

void JamModeInputInterfaceEffect::OnTick16() {
    // -1 stands for no pad held; Init sets it, so a new jam starts without a repeated note.
    if (CurrentButtonIndex != -1) NoteDown(CurrentButtonIndex);
    PingRecordedNotes();
}

void JamModeInputInterfaceEffect::NoteDown(int buttonIndex) {
    PingNote(buttonIndex);
    SendHeldEvent(buttonIndex, EventTypes::NoteDown, _jamModeObjectEffect.get());
}

void JamModeInputInterfaceEffect::NoteOn(int buttonIndex) {
    PingNote(buttonIndex);
    LiveNote note;
    note.settingsObject = _jamModeObjectEffect.get();
    PlayLiveNote(buttonIndex, note);
}

void JamModeInputInterfaceEffect::NoteOff(int buttonIndex) {
    SendHeldEvent(buttonIndex, EventTypes::NoteOff, _jamModeObjectEffect.get());
    TellModel(_noteEvent, _jamModeObjectEffect.get());
}

void JamModeInputInterfaceEffect::PingNote(int index) {
    JamModeInputInterfaceBase::PingNote(index);
    InputButtonRow::Ping(_buttons, index);
}

void JamModeInputInterfaceEffect::Hide() {
    InputButtonRow::Hide(_buttons);
    _buttons.clear();
}

void JamModeInputInterfaceEffect::Show() { InputButtonRow::Show(_buttons, 0.5f, 0.15f); }

}  // namespace Zephyn::JamMode
