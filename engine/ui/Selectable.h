#pragma once
// Selectable: the interactable switch shared by the UI controls (toggles, sliders, dropdowns).
#include "engine/core/Behaviour.h"

namespace Engine {

class Selectable : public Behaviour {
    ZE_OBJECT(Selectable, "Engine.Selectable", Behaviour)

public:
    bool interactable = true;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("interactable", interactable);
    }

    // interactable, active and enabled, and no canvas group above turning interaction off.
    bool IsInteractable() const;
};

}  // namespace Engine
