/*
 * Runs the jam mode screen, which exists as a tall and a wide interface group, and keeps one of
 * them wired to the current jam object and recording. Init picks a group, prepares the recorder
 * and sets the group up; SetIsActive(true) then shows it, and SetIsActive(false) ends the session.
 * In between, Update compares the remembered set-up with what orientation and controller use now
 * call for, and on a difference tears the old set-up down and builds the new one. The other
 * methods reach the interface through the remembered group, so they act on the one that was really
 * initialised.
 */
#include "jam/JamModeHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "foundation/input/GameManager.h"
#include "jam/JamModeInstrumentFeedback.h"
#include "jam/JamModeObjectBase.h"
#include "jam/JamModeObjectInfo.h"
#include "jam/RecorderRecording.h"
#include "jam/interfaces/JamModeInputInterfaceChromatic.h"
#include "jam/interfaces/JamModeInputInterfaceController.h"
#include "jam/interfaces/JamModeInputInterfaceEffect.h"
#include "jam/interfaces/JamModeInputInterfacePercussion.h"
#include "jam/interfaces/JamModeInputInterfaceStrings.h"
#include "jam/navigation/JamModeNavigationBase.h"
#include "jam/states/StateJamMode.h"
#include "jam/states/StateJamModeComplete.h"
#include "jam/track/JamModePlayHead.h"
#include "jam/track/JamModePlaybackTrack.h"
#include "jam/track/JamModeRecorderInterface.h"
#include "ui/UIHandler.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeHandler)

namespace {

Ref<JamModeHandler> gInstance;

// A null component is skipped, so callers may pass references that were not assigned.
void SetObjectActive(Component* component, bool state) {
    if (component) component->gameObject()->SetActive(state);
}

}  // namespace

JamModeHandler* JamModeHandler::Instance() { return gInstance.get(); }

// Both groups start inactive until Init turns one on. The wide group holds two navigations of
// which one is used at a time, so both are hidden here and the right one is shown later.
void JamModeHandler::Awake() {
    gInstance = this;
    SetObjectActive(interfaceTall.get(), false);
    SetObjectActive(interfaceWide.get(), false);
    if (JamModeInterfaceGroup* wide = interfaceWide.get()) {
        if (JamModeNavigationBase* n = wide->jamModeNavigationNormal.get()) n->Hide();
        if (JamModeNavigationBase* n = wide->jamModeNavigationSwitch.get()) n->Hide();
    }
}

void JamModeHandler::OnDestroy() {
    // The check keeps a handler that is destroyed late from clearing the instance of a newer one
    // that has already awoken.
    if (gInstance.raw() == this) gInstance = nullptr;
}

// One true condition is enough. The result decides the group, the navigation and the input
// interface alike, so all three must ask this method to agree with each other.
bool JamModeHandler::ControllerRule() const {
    return debugForceController || GameManager::InControllerMode() || GameManager::IsConsolePlatform();
}

JamModeInterfaceGroup* JamModeHandler::ChosenGroup() const {
    // The condition reads as (controller or landscape), so a controller gets the wide group even
    // on a portrait screen; the tall one is left for portrait without a controller.
    return ControllerRule() || UI::UIHandler::IsLandScape() ? interfaceWide.get() : interfaceTall.get();
}

// The same group can answer with two different navigations: picking up a controller in landscape
// keeps the wide group but moves from the normal navigation to the switch one.
JamModeNavigationBase* JamModeHandler::NavigationOf(const JamModeInterfaceGroup* group) const {
    if (!group) return nullptr;
    return ControllerRule() ? group->jamModeNavigationSwitch.get() : group->jamModeNavigationNormal.get();
}

// The set-up group wins over the chosen one. After the screen turns, the two differ until Update
// has swapped them, and calls made in that gap must still reach the initialised group.
JamModeInterfaceGroup* JamModeHandler::Interface() const {
    if (JamModeInterfaceGroup* group = _setUpGroup.get()) return group;
    return ChosenGroup();
}

JamModeNavigationBase* JamModeHandler::Navigation() const {
    // When a group is set up, its remembered navigation is returned even if it is null; the chosen
    // group is asked only when nothing is set up.
    if (_setUpGroup) return _setUpNavigation.get();
    return NavigationOf(ChosenGroup());
}

bool JamModeHandler::SaveIsActive() const {
    const JamModeNavigationBase* navigation = Navigation();
    return navigation && navigation->SaveIsActive();
}

// Takes the play head's position in the group's local space and returns its direction from the
// group's origin, so moving or turning the whole group does not change the result. If the group,
// track or head is missing, the answer is zero.
Vector3 JamModeHandler::GetPlayHeadDirection() const {
    const JamModeInterfaceGroup* group = Interface();
    const JamModePlaybackTrack* track = group ? group->jamModePlaybackTrack.get() : nullptr;
    const JamModePlayHead* head = track ? track->playHeadCursor.get() : nullptr;
    if (!head) return Vector3::zero;
    const Vector3 local = group->transform()->InverseTransformPoint(head->transform()->position());
    return Vector3::Normalize(local);
}

// Controller use overrides the kind of jam object. Otherwise the first matching cast decides, and
// a null or unmatched object falls through to the first interface in the group's list, or to null
// if the list is empty.
JamModeInputInterfaceBase* JamModeHandler::InterfaceFor(const JamModeInterfaceGroup* group) const {
    if (!group) return nullptr;
    if (ControllerRule()) return InterfaceOfType<JamModeInputInterfaceController>(group);
    JamModeObjectBase* jam = _jamModeObject.get();
    if (dynamic_cast<JamModeObjectChromatic*>(jam)) return InterfaceOfType<JamModeInputInterfaceChromatic>(group);
    if (dynamic_cast<JamModeObjectPercussion*>(jam)) return InterfaceOfType<JamModeInputInterfacePercussion>(group);
    if (dynamic_cast<JamModeObjectEffect*>(jam)) return InterfaceOfType<JamModeInputInterfaceEffect>(group);
    if (dynamic_cast<JamModeObjectString*>(jam)) return InterfaceOfType<JamModeInputInterfaceStrings>(group);
    return group->jamModeInputInterfaces.empty() ? nullptr : group->jamModeInputInterfaces.front().get();
}

JamModeInputInterfaceBase* JamModeHandler::GetInterfaceForJamObject() const { return InterfaceFor(Interface()); }

// Looked up anew through the current planet on each call, so it follows a change of planet; a
// missing link anywhere on the way gives null, which callers here check.
JamModeInstrumentFeedback* JamModeHandler::InstrumentFeedback() const {
    const GameHandler* root = GameHandler::UnsafeInstance();
    const Planet* planet = root ? root->CurrentPlanet() : nullptr;
    const PlanetCore* core = planet ? planet->planetCore.get() : nullptr;
    return core ? core->SpawnedInstrument() : nullptr;
}

void JamModeHandler::RegisterJamModel(JamModeInstrumentFeedback* instrumentFeedback) {
    _jamModeInstrumentFeedback = instrumentFeedback;
}

// The remembered flag avoids switching the groups every frame. Init has to force it: Awake and
// SetIsActive(false) turn both groups off without touching the flag, so an unchanged orientation
// would otherwise leave both off.
void JamModeHandler::SetLandscape(bool state, bool force) {
    if (state == _isLandscape && !force) return;
    _isLandscape = state;
    SetObjectActive(interfaceTall.get(), !state);
    SetObjectActive(interfaceWide.get(), state);
}

void JamModeHandler::Init(JamModeObjectBase* jamModeObject) {
    SetLandscape(UI::UIHandler::IsLandScape(), true);
    const GameHandler* root = GameHandler::UnsafeInstance();
    Recorder* recorder = Recorder::Instance();
    if (recorder) recorder->Init(root ? root->CurrentPlanet() : nullptr);
    // Must be stored before SetUpGroup, which reads it to choose the input interface and passes it
    // on to the group's parts.
    _jamModeObject = jamModeObject;
    // Emptied so that Interface() below answers with the group chosen now and not with one from an
    // earlier session.
    _setUpGroup.Reset();
    _setUpNavigation.Reset();
    JamModeInterfaceGroup* group = Interface();
    if (recorder)
        _currentRecording = recorder->PrepareRecorder(jamModeObject);
    else
        Debug::LogWarning("#Recorder# there is no recorder; the jam is not recorded");
    SetUpGroup(group);
    if (JamModeInstrumentFeedback* model = InstrumentFeedback()) model->Init(this, jamModeObject);
    if (group)
        if (JamModePlaybackTrack* track = group->jamModePlaybackTrack.get()) track->Show();
    _isSetUp = true;
    // Comes last because it needs the prepared recording and the set-up group: it puts both into
    // playback, so a session starts without recording.
    SetIsRecording(false);
}

// Remembers the group, its navigation and its input interface, which Update later compares and
// TearDownGroup undoes. A null group leaves all three empty.
void JamModeHandler::SetUpGroup(JamModeInterfaceGroup* group) {
    _setUpGroup = group;
    _setUpNavigation = NavigationOf(group);
    _currentInterface.Reset();
    if (!group) return;
    // All inputs go off first, so that only the one picked below ends up active.
    for (const auto& ref : group->jamModeInputInterfaces) SetObjectActive(ref.get(), false);
    JamModeObjectBase* jam = _jamModeObject.get();
    _currentInterface = InterfaceFor(group);
    if (JamModeInputInterfaceBase* input = _currentInterface.get()) {
        input->gameObject()->SetActive(true);
        input->Init(this, jam);
        input->Show();
    }
    if (JamModeRecorderInterface* watch = group->jamModeRecorderInterface.get()) watch->Init(this);
    if (JamModePlaybackTrack* track = group->jamModePlaybackTrack.get()) track->Init(this, jam);
    if (JamModeObjectInfo* info = group->jamModeObjectInfo.get()) info->Init(this, jam);
    if (JamModeNavigationBase* navigation = _setUpNavigation.get()) navigation->Init(this);
}

// Works from the remembered references, since the chosen ones may already have changed. It does
// not clear them; the SetUpGroup call that follows in Update replaces them.
void JamModeHandler::TearDownGroup() {
    JamModeInterfaceGroup* group = _setUpGroup.get();
    if (JamModeInputInterfaceBase* input = _currentInterface.get()) {
        input->Disable();
        input->Hide();
        input->gameObject()->SetActive(false);
    }
    if (JamModeNavigationBase* navigation = _setUpNavigation.get()) navigation->Hide();
    if (group) {
        if (JamModePlaybackTrack* track = group->jamModePlaybackTrack.get()) {
            track->Disable();
            track->Hide();
        }
        if (JamModeRecorderInterface* watch = group->jamModeRecorderInterface.get()) watch->Disable();
        if (GameObject* frame = group->recordingFrame.get()) frame->SetActive(false);
        // The canvas stays on when the group is still the chosen one, as when only the navigation
        // and input change because a controller came into use in landscape.
        if (group != ChosenGroup())
            if (GameObject* canvas = group->canvas.get()) canvas->SetActive(false);
    }
}

void JamModeHandler::Update() {
    if (!_isActive) return;
    SetLandscape(UI::UIHandler::IsLandScape(), false);
    if (!_isSetUp || !_setUpGroup) return;
    JamModeInterfaceGroup* chosen = ChosenGroup();
    // All three are compared because the group alone does not show every change: in landscape,
    // starting to use a controller keeps the wide group but calls for another navigation and
    // input.
    if (chosen == _setUpGroup.get() && NavigationOf(chosen) == _setUpNavigation.get() &&
        InterfaceFor(chosen) == _currentInterface.get())
        return;
    TearDownGroup();
    SetUpGroup(chosen);
    if (chosen) {
        if (GameObject* canvas = chosen->canvas.get()) canvas->SetActive(true);
        if (JamModePlaybackTrack* track = chosen->jamModePlaybackTrack.get()) track->Show();
    }
    if (JamModeNavigationBase* navigation = _setUpNavigation.get()) navigation->Show();
    // Repeats the current state for the new group's button, play head and frame. The recording
    // gets the mode it already had, so a swap does not interrupt it.
    SetIsRecording(_isRecording);
}

void JamModeHandler::SetIsActive(bool state) {
    // Fetched before the remembered group is reset below, so that shutting down reaches the group
    // that was in use.
    JamModeInterfaceGroup* group = Interface();
    if (group)
        if (GameObject* canvas = group->canvas.get()) canvas->SetActive(state);
    _isActive = state;
    if (state) {
        if (JamModeNavigationBase* navigation = Navigation()) navigation->Show();
        return;
    }
    if (JamModeInputInterfaceBase* input = _currentInterface.get()) input->Disable();
    if (JamModeInstrumentFeedback* model = InstrumentFeedback()) model->Disable();
    if (group) {
        if (JamModePlaybackTrack* track = group->jamModePlaybackTrack.get()) track->Disable();
        if (JamModeRecorderInterface* watch = group->jamModeRecorderInterface.get()) watch->Disable();
    }
    SetObjectActive(interfaceTall.get(), false);
    SetObjectActive(interfaceWide.get(), false);
    // From here a new Init is needed: with only SetIsActive(true), Update follows the orientation
    // but returns before any swap. The recording and its flag are left as they are.
    _isSetUp = false;
    _setUpGroup.Reset();
    _setUpNavigation.Reset();
}

// Sets the recording's mode and brings the button, play head and frame in line with it. Each part
// is optional; without a recording the display still changes.
void JamModeHandler::SetIsRecording(bool state) {
    Debug::Log(std::string("set recording ") + (state ? "True" : "False"));
    if (Recorder::Recording* recording = _currentRecording.get())
        recording->recorderMode = state ? Recorder::Mode::Record : Recorder::Mode::Playback;
    if (JamModeNavigationBase* navigation = Navigation()) navigation->SetRecordButtonIsRecording(state);
    _isRecording = state;
    if (JamModeInterfaceGroup* group = Interface()) {
        if (JamModePlaybackTrack* track = group->jamModePlaybackTrack.get())
            if (JamModePlayHead* head = track->playHeadCursor.get()) head->SetRecording(state);
        if (GameObject* frame = group->recordingFrame.get()) frame->SetActive(state);
    }
}

void JamModeHandler::SaveAndContinue() {
    GameHandler* root = GameHandler::UnsafeInstance();
    if (!root) return;
    // Only a jam in progress hands over: the save sequence itself, or any other state, ignores it.
    if (!dynamic_cast<StateJamMode*>(root->GetCurrentState())) return;
    // Ignores the request early in the state: at a StateTime of 1.9 nothing happens, at 2.0 it
    // goes through.
    if (root->StateTime() < 2.0f) return;
    SetIsRecording(false);
    HideUI();
    root->ChangeState<StateJamModeComplete>();
}

// Only hides the parts. The set-up and the active flag stay, so Update goes on following the
// layout until SetIsActive(false) ends the session.
void JamModeHandler::HideUI() {
    if (!_isActive) return;
    Debug::Log("hide interface");
    if (JamModeInputInterfaceBase* input = _currentInterface.get()) input->Hide();
    if (JamModeInterfaceGroup* group = Interface())
        if (JamModePlaybackTrack* track = group->jamModePlaybackTrack.get()) track->Hide();
    if (JamModeNavigationBase* navigation = Navigation()) navigation->Hide();
}

// The recording stays the current one, and this method changes neither its mode nor the recording
// flag, so clearing in the middle of a take does not leave record mode.
void JamModeHandler::ClearRecording() {
    if (Recorder::Recording* recording = _currentRecording.get()) recording->ClearEvents();
}

void JamModeHandler::SetClearActive() {
    if (JamModeNavigationBase* navigation = Navigation()) navigation->SetClearActive(true);
}

}  // namespace Zephyn::JamMode
