#pragma once
// Toggle: an on/off switch, optionally one of a ToggleGroup in which at most one is on.
// onValueChanged fires with the new state only when the state changes.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Toggle;

class ToggleGroup : public Behaviour {
    ZE_OBJECT(ToggleGroup, "Engine.ToggleGroup", Behaviour)

public:
    // Whether the last toggle that is on may be switched off.
    bool allowSwitchOff = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("allowSwitchOff", allowSwitchOff);
    }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* on, bool sendCallback);
    std::vector<Ref<Toggle>> _toggles;
};

class Toggle : public Selectable, public IPointerClickHandler {
    ZE_OBJECT(Toggle, "Engine.Toggle", Selectable)

public:
    // Shown while on (enabled), hidden while off.
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("isOn", _isOn);
        v("graphic", graphic);
        v("group", _group);
    }

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return _group.get(); }
    void SetGroup(ToggleGroup* group);
    // A click: flips the state when interactable.
    void Press();
    // A click from the event system is a press.
    void OnPointerClick(const PointerEventData&) override { Press(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool _isOn = true;
    Ref<ToggleGroup> _group;
};

}  // namespace Engine
