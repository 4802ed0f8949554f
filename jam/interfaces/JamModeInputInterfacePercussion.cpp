/*
 * Builds a row of square pads from the instruments of a percussion kit and plays them as live
 * notes. Init needs a percussion object: it clears the old row, makes one pad per instrument and
 * starts listening. NoteOn pings the pad and plays the note with the kit as its settings object.
 * Nothing is repeated while a pad is held, and Disable only stops listening.
 */
#include "jam/interfaces/JamModeInputInterfacePercussion.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "jam/JamModeObjectBase.h"
#include "jam/interfaces/InputButtonRow.h"
#include "jam/interfaces/JamModeInputButton.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfacePercussion)

void JamModeInputInterfacePercussion::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) {
    // Layout is brought up to date first, because the pad sizes come from the rectangle read
    // below.
    Canvas::ForceUpdateCanvases();
    _rectTransform = GetComponent<RectTransform>();
    _jamModeObjectPercussion = dynamic_cast<JamModeObjectPercussion*>(jamModeObject);
    JamModeInputInterfaceBase::Init(jamModeHandler, jamModeObject);
    const JamModeObjectPercussion* kit = _jamModeObjectPercussion.get();
    // With another kind of jam object the set-up ends here: the old row is left as it is and
    // Listen is not reached.
    if (!kit) return;
    InputButtonRow::Clear(transform());
    const Rect area = _rectTransform.get() ? _rectTransform->rect() : Rect();
    const size_t n = kit->instrumentObjects.size();
    _buttons.clear();
    if (n > 0) {
        // Each pad takes an equal share of the width less a 20-unit gap. A width of 800 with four
        // instruments gives sides of 180, centred at x = 90, 290, 490 and 690.
        const float side = area.width / float(n) - 20.0f;
        const Vector2 size(side, side);
        Vector2 position(size.x / 2.0f, area.height / 2.0f);
        float delay = 0.5f;
        for (size_t i = 0; i < n; ++i) {
            if (JamModeInputButton* button =
                    InputButtonRow::Make(jamModeInputButtonTemplate.get(), transform(), this, position, size, int(i), int(i))) {
                button->Show(delay);
                _buttons.emplace_back(button);
            }
            // Moves on even when no pad was made, so the later pads keep their own place and
            // delay.
            delay += 0.1f;
            position.x += size.x + 20.0f;
        }
    }
    Listen();
}

void JamModeInputInterfacePercussion::Disable() { StopListening(); }

void JamModeInputInterfacePercussion::PingNote(int index) {
    JamModeInputInterfaceBase::PingNote(index);
    InputButtonRow::Ping(_buttons, index);
}

void JamModeInputInterfacePercussion::NoteOn(int buttonIndex) {
    PingNote(buttonIndex);
    LiveNote note;
    note.settingsObject = _jamModeObjectPercussion.get();
    PlayLiveNote(buttonIndex, note);
}

// Unlike the effect pads, the list is not cleared after the slide, so Show can work on the same
// pads without a new Init.
void JamModeInputInterfacePercussion::Hide() { InputButtonRow::Hide(_buttons); }

void JamModeInputInterfacePercussion::Show() { InputButtonRow::Show(_buttons, 0.5f, 0.1f); }

}  // namespace Zephyn::JamMode
