#pragma once
// EventTrigger: pointer events on a UI object, bound in content to methods of components. Each
// entry names an event, a component and one of that component's bindable methods (IUIEventTarget);
// the trigger calls it when the event happens to its object.
//
// The pointer is the first finger when one is down, else the mouse with its left button. The
// object is under the pointer when the topmost hit of the current event system is the object or
// one of its children. Enter and exit follow the pointer on and off the object (a finger only
// while it is down); down is a press on the object; up ends that press wherever the pointer is;
// click is an up over the object. Checked once per frame in the trigger's Update.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

// A component whose methods content may bind to UI events by name.
class IUIEventTarget {
public:
    virtual ~IUIEventTarget() = default;
    // Calls the named method; false when the component has none of that name.
    virtual bool CallBoundMethod(const std::string& method) = 0;
};

enum class EventTriggerType { PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4 };

class EventTrigger : public Behaviour {
    ZE_OBJECT(EventTrigger, "Engine.EventTrigger", Behaviour)

public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        // Must implement IUIEventTarget; can be null (the entry does nothing).
        Ref<Component> target;
        std::string method;

        template <class V>
        void Reflect(V& v) {
            v("eventID", eventID);
            v("target", target);
            v("method", method);
        }
    };

    std::vector<Entry> triggers;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("triggers", triggers);
    }

    // Runs the entries of that event in list order. A target that is gone is skipped; one that is
    // not bindable or lacks the method is logged once per entry.
    void Raise(EventTriggerType type);

    bool isPointerOver() const { return _over; }
    bool isPressed() const { return _pressed; }

    void Update() override;
    void OnDisable() override;

private:
    bool UnderPointer(const Vector2& screenPoint) const;

    bool _over = false;
    bool _pressed = false;
    std::vector<bool> _complained;
};

}  // namespace Engine
