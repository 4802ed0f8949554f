/*
 * Turns the pointer's state each frame into enter, down, up, click and exit events for one object
 * and calls the component methods bound to them. Update reads touch or mouse input, tests the
 * point with UnderPointer, and compares the answer with the _over and _pressed flags kept from
 * earlier frames; a change in them leads to Raise. Bound methods may destroy the trigger, so both
 * Update and Raise hold a Ref to it and test that before they go on.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

ZE_REGISTER(EventTrigger)

namespace {
const char* EventName(EventTriggerType type) {
    switch (type) {
        case EventTriggerType::PointerEnter: return "PointerEnter";
        case EventTriggerType::PointerExit: return "PointerExit";
        case EventTriggerType::PointerDown: return "PointerDown";
        case EventTriggerType::PointerUp: return "PointerUp";
        case EventTriggerType::PointerClick: return "PointerClick";
    }
    return "?";
}
}  // namespace

void EventTrigger::Raise(EventTriggerType type) {
    // Warned flags go by index, not by entry: new places start unwarned, and an entry moved in the
    // list takes over the flag of its new place.
    _complained.resize(triggers.size(), false);
    // A method may change the list (or destroy this object): walk a copy of the entries.
    const std::vector<Entry> entries = triggers;
    Ref<EventTrigger> self(this);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.eventID != type) continue;
        Component* target = e.target.get();
        if (!target) continue;
        auto* bindable = dynamic_cast<IUIEventTarget*>(target);
        const bool called = bindable && bindable->CallBoundMethod(e.method);
        if (!self) return;
        // The index is checked again because the method just called may have shortened triggers
        // and raised another event, which resizes _complained.
        if (!called && i < _complained.size() && !_complained[i]) {
            _complained[i] = true;
            Debug::LogWarning(std::string("EventTrigger on \"") + gameObject()->name() + "\": " + target->GetTypeName() +
                                  " has no bindable method \"" + e.method + "\" for " + EventName(type),
                              this);
        }
    }
}

bool EventTrigger::UnderPointer(const Vector2& screenPoint) const {
    EventSystem* events = EventSystem::current();
    if (!events) return false;
    const std::vector<RaycastResult> hits = events->RaycastAll(screenPoint);
    if (hits.empty() || !hits.front().gameObject) return false;
    const GameObject* hit = hits.front().gameObject.get();
    // Only the front hit counts, so another object's graphic on top hides this one, while a hit on
    // a child counts for its parent.
    return hit == gameObject() || hit->transform()->IsChildOf(transform());
}

void EventTrigger::Update() {
    bool down = false, up = false, present = false;
    Vector2 position;
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        position = t.position;
        present = true;
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    } else {
        const Vector3 p = Input::mousePosition();
        position = {p.x, p.y};
        present = true;
        down = Input::GetMouseButtonDown(0);
        up = Input::GetMouseButtonUp(0);
    }
    // A finger that lifts leaves the object with it; the mouse keeps hovering.
    const bool touching = Input::touchCount() > 0;
    const bool over = present && UnderPointer(position);
    Ref<EventTrigger> self(this);

    // Enter comes before down, so a finger landing on the object raises both in one frame; when it
    // lifts there, up, click and exit follow in that order.
    if (over && !_over) {
        _over = true;
        Raise(EventTriggerType::PointerEnter);
        if (!self) return;
    }
    if (down && over) {
        _pressed = true;
        Raise(EventTriggerType::PointerDown);
        if (!self) return;
    }
    if (up && _pressed) {
        // Cleared before the handlers run, so isPressed() is already false inside them.
        _pressed = false;
        Raise(EventTriggerType::PointerUp);
        if (!self) return;
        if (over) Raise(EventTriggerType::PointerClick);
        if (!self) return;
    }
    const bool stays = over && !(touching && up);
    if (_over && !stays) {
        _over = false;
        Raise(EventTriggerType::PointerExit);
    }
}

void EventTrigger::OnDisable() {
    // Resets without raising up or exit; if the trigger is enabled again under the pointer, enter
    // is raised anew.
    _over = false;
    _pressed = false;
}

}  // namespace Engine
