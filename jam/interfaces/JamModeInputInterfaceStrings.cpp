/*
 * Builds a string instrument out of copies of one template and slides them in and out as a whole.
 * Init removes the strings of the previous set-up, makes one per note index of the jam object and
 * starts listening. NoteOn pings the matching string and plays the note. Show and Hide move only
 * the holder, so the strings keep their places under it and the list stays valid between the two.
 */
#include "jam/interfaces/JamModeInputInterfaceStrings.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "jam/JamModeObjectBase.h"
#include "jam/interfaces/JamModeInputString.h"

using namespace Engine;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceStrings)

namespace {

// A slide of the holder's anchored position; without a scheduler it simply stands at the end.
void SlideHolder(const Ref<Engine::RectTransform>& holder, Vector2 from, Vector2 to, float duration, Ticker::EasingFunction easing) {
    if (!holder) return;
    // Takes the start position at once, so the holder is not seen elsewhere before the first step
    // of the tween.
    holder->SetAnchoredPosition(from);
    if (!Ticker::Instance()) {
        holder->SetAnchoredPosition(to);
        return;
    }
    Ticker::Tween(duration, std::move(easing), [holder, from, to](float t) {
        // The holder is looked up again at each step, since it may be gone before the slide ends.
        if (Engine::RectTransform* r = holder.get()) r->SetAnchoredPosition(Vector2::LerpUnclamped(from, to, t));
    });
}

}  // namespace

// RectTransform and Rect are also method names in this class, so the types carry their Engine::
// qualifier.
Engine::RectTransform* JamModeInputInterfaceStrings::RectTransform() const { return GetComponent<Engine::RectTransform>(); }

Rect JamModeInputInterfaceStrings::Rect() const {
    const Engine::RectTransform* rect = RectTransform();
    return rect ? rect->rect() : Engine::Rect();
}

void JamModeInputInterfaceStrings::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) {
    Canvas::ForceUpdateCanvases();
    _jamModeObjectString = dynamic_cast<JamModeObjectString*>(jamModeObject);
    JamModeInputInterfaceBase::Init(jamModeHandler, jamModeObject);
    const JamModeObjectString* harp = _jamModeObjectString.get();
    // Without a string instrument the earlier strings stay and Listen is not reached.
    if (!harp) return;
    for (JamModeInputString* old : gameObject()->GetComponentsInChildren<JamModeInputString>(true)) {
        // Out of the tree at once, so that only the new strings are found from here on.
        old->transform()->SetParent(nullptr, false);
        old->gameObject()->SetActive(false);
        Object::Destroy(old->gameObject());
    }
    _strings.clear();
    const Engine::Rect area = Rect();
    const size_t n = harp->stringIndexes.size();
    Transform* parent = interfaceHolder ? interfaceHolder->transform() : transform();
    if (n > 0 && stringInputTemplate) {
        // A 120-unit margin at each side, no gap between strings.
        const Vector2 size((area.width - 240.0f) / float(n), area.height);
        // For a width of 1240 and five strings, each is 200 wide and the centres stand at x = 220,
        // 420, 620, 820 and 1020; the last string ends at 1120, which leaves the margin of 120.
        Vector2 position(size.x / 2.0f + 120.0f, area.height / 2.0f);
        for (size_t i = 0; i < n; ++i) {
            if (JamModeInputString* string = Instantiate(stringInputTemplate.get(), parent)) {
                // A copy starts out with the template's own active state, so a template kept
                // switched off would otherwise give hidden strings.
                string->gameObject()->SetActive(true);
                // The string carries its note index and not its place i. That is why PingNote
                // searches the list instead of indexing it, and stops at the first match when two
                // strings share a note.
                string->Init(this, position, size, harp->stringIndexes[i]);
                _strings.emplace_back(string);
            }
            position.x += size.x;
        }
    }
    Listen();
}

void JamModeInputInterfaceStrings::Disable() { StopListening(); }

void JamModeInputInterfaceStrings::PingNote(int index) {
    JamModeInputInterfaceBase::PingNote(index);
    for (const auto& ref : _strings)
        if (JamModeInputString* string = ref.get(); string && string->ButtonIndex() == index) {
            string->Ping();
            return;
        }
}

void JamModeInputInterfaceStrings::NoteOn(int buttonIndex) {
    PingNote(buttonIndex);
    LiveNote note;
    note.settingsObject = _jamModeObjectString.get();
    note.pingsModel = false;
    PlayLiveNote(buttonIndex, note);
}

void JamModeInputInterfaceStrings::OnTick16() {
    if (!_strings.empty()) PingRecordedNotes();
}

void JamModeInputInterfaceStrings::Show() {
    const float below = -2.0f * float(Screen::height());
    SlideHolder(interfaceHolder, Vector2(0.0f, below), Vector2(0.0f, 0.0f), 0.75f, &Easing::SineEaseOut);
}

void JamModeInputInterfaceStrings::Hide() {
    // Checked here as well as in SlideHolder, because the anchored position is read before that
    // call.
    if (!interfaceHolder) return;
    // Starts from where the holder stands now. Show sets both of its ends itself, so repeated
    // hides do not shift the place it comes back to.
    const Vector2 from = interfaceHolder->anchoredPosition();
    SlideHolder(interfaceHolder, from, from + Vector2(0.0f, -2.0f * float(Screen::height())), 0.5f, &Easing::SineEaseIn);
}

}  // namespace Zephyn::JamMode
