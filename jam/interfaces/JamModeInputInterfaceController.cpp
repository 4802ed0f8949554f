/*
 * Deals a jam instrument's notes onto one or two sets of direction buttons and turns controller
 * input into live, held and released notes. Init picks the layout by the instrument's concrete
 * type, and the layout methods set what the rest reads: the buttons in use, the available notes,
 * whether held and release events are sent, and whether the sets can be switched. Show registers
 * for controller input and Hide removes it; Disable also ends the tick and detaches the buttons.
 * The cursor runs apart from the notes: analog input sets a target, and Update moves towards it.
 */
#include "jam/interfaces/JamModeInputInterfaceController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "audio/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "foundation/input/InputHandler.h"
#include "foundation/settings/ButtonIconHandler.h"
#include "foundation/utilities/Easing.h"
#include "jam/JamModeObjectBase.h"
#include "jam/interfaces/JamModeControllerInputButton.h"
#include "ui/TutorialHandler.h"

using namespace Engine;
using EventTypes = Zephyn::Recorder::Event::EventTypes;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceController)

namespace {

// How far the panel of the set not in use stands out of view, in UI units.
constexpr float kPanelAway = 1200.0f;

// A standard exception from the lookup becomes a warning and an empty caption, so a failed
// translation cannot break off Init halfway.
std::string Localised(const LocalizedString& text) {
    if (text.IsEmpty()) return "";
    try {
        return text.GetLocalizedString();
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("jam controller caption: ") + e.what());
        return "";
    }
}

void SetObjectActive(const Component* component, bool state) {
    if (component) component->gameObject()->SetActive(state);
}

}  // namespace

// Made on first use and then kept, so every switch of the sets goes through one tracker and Stop
// reaches the tween that the previous switch started.
Ticker::Tracker& JamModeInputInterfaceController::AlternateTween() {
    if (!_alternateTween) _alternateTween.emplace("Jam controller second set");
    return *_alternateTween;
}

Ticker::Tracker& JamModeInputInterfaceController::CursorTracker() {
    if (!_cursorTracker) _cursorTracker.emplace("Jam controller cursor");
    return *_cursorTracker;
}

void JamModeInputInterfaceController::SetCursorActive(bool state) const {
    if (const RectTransform* c = cursor.get()) c->gameObject()->SetActive(state);
}

void JamModeInputInterfaceController::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) {
    Debug::Log("init jam interface");
    _currentAvailableNotes.clear();
    _normalInterfaceInitialPosition = Vector2(0.0f, 0.0f);
    // Read before SetAlternateState below moves the panel. The animated switch starts from and
    // returns to this place, while the instant one uses the fixed kPanelAway distance.
    if (const RectTransform* panel = alternateInterface.get()) _alternateInterfaceInitialPosition = panel->anchoredPosition();
    CurrentButtonIndex = -1;
    JamModeInputInterfaceBase::Init(jamModeHandler, jamModeObject);
    _jamModeObjectBase = jamModeObject;
    // Only CreateInterfaceEffect raises this again, so another kind set up after an effect sends
    // no held or release events.
    _recordNoteOff = false;
    // Raised for the next call alone, because SetAlternateState does nothing while it is false.
    // That call brings the first set to the front, and the layout chosen below then decides the
    // final value.
    _alternateEnabled = true;
    SetAlternateState(false, true);
    if (Text* caption = alternateText.get()) caption->SetText(ButtonIconHandler::HandleText("{ZL} {ZR} " + Localised(alternateString)));
    // A null object fails every cast and so ends in the last branch, like an instrument of an
    // unknown kind.
    if (auto* chromatic = dynamic_cast<JamModeObjectChromatic*>(jamModeObject))
        CreateInterfaceChromatic(chromatic);
    else if (auto* percussion = dynamic_cast<JamModeObjectPercussion*>(jamModeObject))
        CreateInterfacePercussion(percussion);
    else if (auto* effect = dynamic_cast<JamModeObjectEffect*>(jamModeObject))
        CreateInterfaceEffect(effect);
    else if (auto* string = dynamic_cast<JamModeObjectString*>(jamModeObject))
        CreateInterfaceString(string);
    else {
        // Nothing to play: no button of an earlier jam stays in view.
        HideAllInputButtons();
        SetAlternateEnabled(false);
    }
    Listen();
}

void JamModeInputInterfaceController::HideAllInputButtons() {
    for (const Buttons* set : {&initialButtons, &alternateButtons})
        for (const auto& ref : *set)
            if (JamModeControllerInputButton* button = ref.get()) {
                button->gameObject()->SetActive(false);
                // The router calls receivers whose objects are off: a button out of the layout
                // must not play.
                button->Detach();
            }
    // Each layout starts here and refills the list through UseButton. Entries left over would be
    // pinged and shown for the previous instrument.
    _buttons.clear();
}

bool JamModeInputInterfaceController::UseButton(JamModeControllerInputButton* button, int note) {
    if (!button) return false;
    button->Init(this, note);
    button->gameObject()->SetActive(true);
    _buttons.emplace_back(button);
    return true;
}

// Buttons past the notes stay off, in both sets.
void JamModeInputInterfaceController::CreateInterfaceChromatic(JamModeObjectChromatic* chromatic) {
    HideAllInputButtons();
    const std::vector<int>& notes = chromatic->notes;
    size_t next = 0;
    // Notes are dealt in order, the first set before the second: with 4 buttons in each and 7
    // notes, the first set takes 4 and the second 3. The break leaves the inner loop only; the
    // second set then meets the same test at once.
    for (const Buttons* set : {&initialButtons, &alternateButtons})
        for (const auto& ref : *set) {
            if (next >= notes.size()) break;
            UseButton(ref.get(), notes[next]);
            // A null entry uses up its note too. That note has no button but stays in the
            // available notes, so the primary button can still play it.
            ++next;
        }
    _currentAvailableNotes = notes;
    SetAlternateEnabled(true);
}

void JamModeInputInterfaceController::CreateInterfacePercussion(JamModeObjectPercussion*) {
    HideAllInputButtons();
    // Two pads on opposite buttons, each answering a wide arc of the stick.
    constexpr size_t kPadButtons[] = {0, 2};
    for (size_t pad = 0; pad < 2; ++pad) {
        const size_t b = kPadButtons[pad];
        if (b >= initialButtons.size()) continue;
        JamModeControllerInputButton* button = initialButtons[b].get();
        // The note is the pad's number and not the button's place, so button 2 plays note 1. A
        // true result also means the button is not null, which the threshold line depends on.
        if (UseButton(button, int(pad))) button->dotThreshold = 0.1f;
    }
    _currentAvailableNotes = {0, 1};
    SetAlternateEnabled(false);
}

void JamModeInputInterfaceController::CreateInterfaceEffect(JamModeObjectEffect*) {
    HideAllInputButtons();
    for (size_t b = 0; b < initialButtons.size(); ++b) {
        UseButton(initialButtons[b].get(), int(b));
        // Appends where the other layouts assign the whole list, so it relies on Init having
        // emptied it.
        _currentAvailableNotes.push_back(int(b));
    }
    _recordNoteOff = true;
    SetAlternateEnabled(false);
}

void JamModeInputInterfaceController::CreateInterfaceString(JamModeObjectString* string) {
    HideAllInputButtons();
    const std::vector<int>& strings = string->stringIndexes;
    // With 6 strings and 4 buttons, 4 strings get a button; the other two can still be picked by
    // the primary button. The cast gives all three values one type, as the list form of std::min
    // needs.
    const size_t used = std::min({size_t(4), strings.size(), initialButtons.size()});
    for (size_t b = 0; b < used; ++b) UseButton(initialButtons[b].get(), strings[b]);
    _currentAvailableNotes = strings;
    SetAlternateEnabled(false);
}

void JamModeInputInterfaceController::SetAlternateEnabled(bool state) {
    _alternateEnabled = state;
    SetObjectActive(alternatePanel.get(), state);
}

void JamModeInputInterfaceController::SetAlternateState(bool state, bool instant) {
    if (!_alternateEnabled) return;
    const Color tint = state ? Color(1.0f, 0.0f, 0.0f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (Text* caption = alternateText.get()) caption->color = tint;
    for (const auto& ref : alternateImages)
        if (VectorImage* image = ref.get()) image->color = tint;
    // Stopped before the panels are placed or a new tween starts, so that an older slide does not
    // keep moving them as well.
    AlternateTween().Stop(false);
    // Input changes over at once while the panels are still sliding, so a press right after the
    // shoulder button already belongs to the new set.
    for (const auto& ref : initialButtons)
        if (JamModeControllerInputButton* button = ref.get()) button->SetInputActive(!state);
    for (const auto& ref : alternateButtons)
        if (JamModeControllerInputButton* button = ref.get()) button->SetInputActive(state);
    // The references are copied for the tween's callback, which asks them again at each step and
    // skips a panel that is null.
    Ref<RectTransform> first = initialInterface;
    Ref<RectTransform> second = alternateInterface;
    const Vector2 away(0.0f, kPanelAway);
    // Without a ticker nothing would drive the tween, so the end places are set directly: the
    // first panel at 0 and the second at -1200 for the first set, the first at 1200 and the second
    // at 0 for the second.
    if (instant || !Ticker::Instance()) {
        if (first) first->SetAnchoredPosition(state ? away : Vector2(0.0f, 0.0f));
        if (second) second->SetAnchoredPosition(state ? Vector2(0.0f, 0.0f) : -away);
        return;
    }
    // The slide runs between fixed end places, not from where the panels stand, so a switch made
    // in mid-slide begins again from its start place.
    const Vector2 firstFrom = state ? _normalInterfaceInitialPosition : away;
    const Vector2 firstTo = state ? away : _normalInterfaceInitialPosition;
    const Vector2 secondFrom = state ? _alternateInterfaceInitialPosition : Vector2(0.0f, 0.0f);
    const Vector2 secondTo = state ? Vector2(0.0f, 0.0f) : _alternateInterfaceInitialPosition;
    AlternateTween().Tween(0.25f, &Easing::SineEaseOut, [=](float t) {
        if (RectTransform* r = first.get()) r->SetAnchoredPosition(Vector2::LerpUnclamped(firstFrom, firstTo, t));
        if (RectTransform* r = second.get()) r->SetAnchoredPosition(Vector2::LerpUnclamped(secondFrom, secondTo, t));
    });
}

void JamModeInputInterfaceController::OnControllerButton(XPlatButton button, bool state) {
    switch (button) {
        case XPlatButton::Interactive1:
        case XPlatButton::Interactive2: SetAlternateState(state, false); break;
        case XPlatButton::Primary:
            if (state) {
                // A press while a note is held is ignored, which keeps one note at a time. The
                // empty test protects the random pick below.
                if (CurrentButtonIndex != -1 || _currentAvailableNotes.empty()) return;
                // Relies on the integer range leaving out its upper bound: with 5 notes the index
                // runs from 0 to 4.
                const int n = _currentAvailableNotes[size_t(Random::Range(0, int(_currentAvailableNotes.size())))];
                CurrentButtonIndex = n;
                NoteOn(n);
            } else if (CurrentButtonIndex != -1) {
                // The random note is known only from the field, so NoteOff must read it before it
                // is cleared.
                NoteOff(CurrentButtonIndex);
                CurrentButtonIndex = -1;
            }
            break;
        default: break;
    }
}

void JamModeInputInterfaceController::OnControllerAnalog(XPlatButton button, Vector2 direction, Vector2) {
    if (button != XPlatButton::Pan || TutorialHandler::IsDisplaying()) return;
    // A light push moves the target in proportion, a firm one sends it to full reach. With a reach
    // of 40, a stick at (0.3, 0) gives (12, 0), and (0.8, 0.3) gives (40, 0). At 0.2 or less the
    // target is the centre, and on an exact diagonal the vertical axis wins.
    const float m = direction.magnitude();
    if (m > 0.2f && m < 0.65f) {
        _cursorMoveTarget = direction * cursorMoveDistance;
    } else if (m > 0.65f) {
        // A firm push snaps to the stick's main axis.
        const Vector2 unit = std::fabs(direction.x) > std::fabs(direction.y) ? Vector2(direction.x >= 0.0f ? 1.0f : -1.0f, 0.0f)
                                                                              : Vector2(0.0f, direction.y >= 0.0f ? 1.0f : -1.0f);
        _cursorMoveTarget = Vector2::ClampMagnitude(unit * cursorMoveDistance, cursorMoveDistance);
    } else {
        _cursorMoveTarget = Vector2(0.0f, 0.0f);
    }
}

void JamModeInputInterfaceController::Update() {
    RectTransform* c = cursor.get();
    if (!c) return;
    // Only targets near the centre are eased; with a reach of 40 these are the ones under 10
    // units, the return home included. Each frame covers 25 times the frame time of the remaining
    // way, about 0.42 at 60 frames a second, and the clamp keeps a long frame from overshooting.
    // Farther targets are taken at once.
    if (_cursorMoveTarget.magnitude() < cursorMoveDistance - 30.0f)
        c->SetAnchoredPosition(Vector2::Lerp(c->anchoredPosition(), _cursorMoveTarget, std::clamp(25.0f * Time::deltaTime(), 0.0f, 1.0f)));
    else
        c->SetAnchoredPosition(_cursorMoveTarget);
}

void JamModeInputInterfaceController::OnTick16() {
    if (CurrentButtonIndex != -1) NoteDown(CurrentButtonIndex);
    // PingNote also pings the direction buttons of the note.
    PingRecordedNotes();
}

void JamModeInputInterfaceController::PingNote(int index) {
    JamModeInputInterfaceBase::PingNote(index);
    // Only buttons of the current layout are searched, so a note without one still gets the base's
    // reaction and nothing more.
    for (const auto& ref : _buttons)
        if (JamModeControllerInputButton* button = ref.get(); button && button->CurrentButtonIndex() == index) button->Ping();
}

void JamModeInputInterfaceController::NoteOn(int buttonIndex) {
    Haptics::SoftImpact();
    PingNote(buttonIndex);
    JamModeObjectBase* jam = _jamModeObjectBase.get();
    LiveNote note;
    note.settingsObject = jam;
    const AudioManager* mixer = AudioManager::Instance();
    // Without an audio manager the group stays null and the note is still sent.
    note.mixerGroup = mixer ? mixer->jamMixerGroup.get() : nullptr;
    note.volume = LiveVolume(jam);
    PlayLiveNote(buttonIndex, note);
}

void JamModeInputInterfaceController::NoteDown(int buttonIndex) {
    // OnTick16 calls this on each sixteenth of a hold. Instruments other than effects leave here,
    // so for them a hold sends nothing beyond its note-on.
    if (!_recordNoteOff) return;
    PingNote(buttonIndex);
    SendHeldEvent(buttonIndex, EventTypes::NoteDown, _jamModeObjectBase.get());
}

void JamModeInputInterfaceController::NoteOff(int buttonIndex) {
    if (!_recordNoteOff) return;
    SendHeldEvent(buttonIndex, EventTypes::NoteOff, _jamModeObjectBase.get());
    // SendHeldEvent has just filled _noteEvent, so this must come second; the other way round the
    // model would react to the previous held event.
    TellModel(_noteEvent, _jamModeObjectBase.get());
}

void JamModeInputInterfaceController::Show() {
    SetCursorActive(false);
    CursorTracker().Stop(false);
    if (Ticker::Instance()) {
        Ref<RectTransform> c = cursor;
        // Captures a copy of the cursor's reference and not the interface, and tests it again when
        // the delay ends.
        CursorTracker().DelayedAction(2.5f, [c] {
            if (const RectTransform* r = c.get()) r->gameObject()->SetActive(true);
        });
    }
    // The place in the list sets the stagger: 0.5, 0.65 and 0.8 for the first three buttons. A
    // null entry still takes its turn.
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (JamModeControllerInputButton* button = _buttons[i].get()) button->Show(0.5f + 0.15f * float(i));
    // One entry only, however often it is shown.
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
}

// Ends the view and the controller input only. The tick subscription made by Init stays until
// Disable, so recorded notes go on being pinged while the layout is hidden.
void JamModeInputInterfaceController::Hide() {
    SetCursorActive(false);
    CursorTracker().Stop(false);
    SetAlternateEnabled(false);
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (JamModeControllerInputButton* button = _buttons[i].get()) button->Hide(0.15f * float(i));
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

// Walks both authored sets and not just the buttons in use, so one outside the current layout is
// detached as well.
void JamModeInputInterfaceController::DetachAllButtons() {
    for (const Buttons* set : {&initialButtons, &alternateButtons})
        for (const auto& ref : *set)
            if (JamModeControllerInputButton* button = ref.get()) button->Detach();
}

void JamModeInputInterfaceController::Disable() {
    StopListening();
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    // Disabled without a hide, the buttons would go on playing into a jam that has ended.
    DetachAllButtons();
}

}  // namespace Zephyn::JamMode
