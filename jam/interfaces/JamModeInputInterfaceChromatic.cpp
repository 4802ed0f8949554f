/*
 * Cuts the interface's own rectangle into one key per note and plays a pressed key through the
 * base's live-note path. Init builds the row and subscribes to the sixteenth tick, which pings the
 * keys of recorded notes until Disable. The list of keys filled by Init is shared by the ping,
 * show and hide calls.
 */
#include "jam/interfaces/JamModeInputInterfaceChromatic.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Canvas.h"
#include "jam/JamModeObjectBase.h"
#include "jam/interfaces/InputButtonRow.h"
#include "jam/interfaces/JamModeInputButton.h"
#include "ui/UIHandler.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceChromatic)

RectTransform* JamModeInputInterfaceChromatic::RectTransform() const { return GetComponent<Engine::RectTransform>(); }

Rect JamModeInputInterfaceChromatic::Rect() const {
    const Engine::RectTransform* rect = RectTransform();
    return rect ? rect->rect() : Engine::Rect();
}

void JamModeInputInterfaceChromatic::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) {
    // Settles pending layout first, because the canvas height and the rectangle read below must be
    // current.
    Canvas::ForceUpdateCanvases();
    _jamModeObjectChromatic = dynamic_cast<JamModeObjectChromatic*>(jamModeObject);
    JamModeInputInterfaceBase::Init(jamModeHandler, jamModeObject);
    CurrentButtonIndex = -1;
    const JamModeObjectChromatic* chromatic = _jamModeObjectChromatic.get();
    // The base has already stored the object, but an instrument of another type stops here, before
    // a row is built or the tick is subscribed.
    if (!chromatic) {
        Debug::Log("trying to create chromatic interface but type is wrong");
        return;
    }
    InputButtonRow::Clear(transform());
    Engine::RectTransform* own = RectTransform();
    // Outside landscape the row gets a fixed width and a height taken from the canvas: a canvas
    // 1000 high gives a row 350 high at y = 175 + 60 = 235. This must come before the area is
    // read, since the keys are cut from it.
    if (own && !UI::UIHandler::IsLandScape()) {
        const Canvas* canvas = GetComponentInParent<Canvas>(true);
        const Engine::RectTransform* canvasRect = canvas ? canvas->GetComponent<Engine::RectTransform>() : nullptr;
        const float c = canvasRect ? canvasRect->sizeDelta().y : 0.0f;
        own->SetSizeDelta(Vector2(600.0f, 0.35f * c));
        own->SetAnchoredPosition(Vector2(0.0f, 0.175f * c + 60.0f));
    }
    const Engine::Rect area = Rect();
    const size_t n = chromatic->notes.size();
    _buttons.clear();
    // Keeps the division by n below from running with no notes.
    if (n > 0) {
        // The n keys share n - 1 gaps of 20. A width of 600 with 5 notes gives (600 - 80) / 5 =
        // 104 per key, with centres at 52, 176, 300, 424 and 548, so the last key ends exactly at
        // 600.
        const Vector2 size((area.width - 20.0f * float(n - 1)) / float(n), area.height);
        Vector2 position(size.x / 2.0f, -area.height / 2.0f);
        float delay = 0.5f;
        for (size_t i = 0; i < n; ++i) {
            if (JamModeInputButton* button = InputButtonRow::Make(jamModeInputButtonTemplate.get(), transform(), this, position, size,
                                                                  chromatic->notes[i], int(i))) {
                button->Show(delay);
                _buttons.emplace_back(button);
            }
            // Delay and position advance even when no key was made, so the later keys keep their
            // place and their turn.
            delay += 0.15f;
            position.x += size.x + 20.0f;
        }
    }
    Listen();
}

void JamModeInputInterfaceChromatic::Disable() { StopListening(); }

void JamModeInputInterfaceChromatic::PingNote(int index) {
    JamModeInputInterfaceBase::PingNote(index);
    InputButtonRow::Ping(_buttons, index);
}

void JamModeInputInterfaceChromatic::NoteOn(int buttonIndex) {
    PingNote(buttonIndex);
    JamModeObjectChromatic* chromatic = _jamModeObjectChromatic.get();
    LiveNote note;
    // The instrument object held by the jam object is passed on here, where the controller kind
    // passes the jam object itself. The mixer group keeps its null default.
    note.settingsObject = chromatic ? chromatic->instrumentObject.get() : nullptr;
    note.volume = LiveVolume(chromatic);
    PlayLiveNote(buttonIndex, note);
}

void JamModeInputInterfaceChromatic::Hide() { InputButtonRow::Hide(_buttons); }

void JamModeInputInterfaceChromatic::Show() { InputButtonRow::Show(_buttons, 0.5f, 0.15f); }

}  // namespace Zephyn::JamMode
