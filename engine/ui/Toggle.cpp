/*
 * Keeps toggles and their groups in step. A toggle is registered with its group while enabled, and
 * switching it on makes the group switch the others off through the same setter. The new state is
 * stored and drawn before the group or a listener is told, so nested calls already read it.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"

namespace Engine {

ZE_REGISTER(ToggleGroup)
ZE_REGISTER(Toggle)

void ToggleGroup::Register(Toggle* t) {
    // SetGroup and OnEnable can both register the same toggle, so a repeat is ignored.
    if (std::none_of(_toggles.begin(), _toggles.end(), [t](const Ref<Toggle>& r) { return r.get() == t; }))
        _toggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return !r || r.raw() == t; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    // A separate list lets callers switch toggles while looping, even if a handler changes the
    // group's membership.
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : _toggles)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Lifted for the loop because Toggle::Set would otherwise refuse to switch off the last one;
    // the old setting returns afterwards.
    bool old = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // The new toggle already reads as on here, so the others pass the last-toggle check in Set and
    // can go off.
    for (Toggle* t : ActiveToggles())
        if (t != on) sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.get()) old->Unregister(this);
    _group = Ref<ToggleGroup>(group);
    // A disabled toggle only remembers the group; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->Register(this);
        if (_isOn) group->NotifyToggleOn(this, true);
    }
}

void Toggle::Press() {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = _group.get()) g->Register(this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.get()) g->Unregister(this);
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    ToggleGroup* g = _group.get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // The last toggle on in a group that does not allow none stays on.
    if (grouped && !on && !g->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : g->ActiveToggles()) othersOn = othersOn || t != this;
        if (!othersOn) return;
    }
    _isOn = on;
    UpdateGraphic();
    // The others go off before this toggle's own event: with A on, switching B on reports A's
    // false first, then B's true.
    if (grouped && on) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* gr = graphic.get()) gr->SetEnabled(_isOn);
}

}  // namespace Engine
