#pragma once
// Stacks its direct children downward every frame, each below the one before with spacing, or
// from the last child up when reversed. Children carrying a layout element that ignores layout
// keep their place.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Zephyn::UI {

class UIZephynLayoutGroup : public Engine::Behaviour {
    ZE_OBJECT(UIZephynLayoutGroup, "Zephyn.UI.UIZephynLayoutGroup", Engine::Behaviour)

public:
    float spacing = 0.0f;
    bool reverseAlignment = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("spacing", spacing);
        v("reverseAlignment", reverseAlignment);
    }

    // Every T on the object and its active children whose object is a direct child of this one,
    // except those whose layout element ignores layout; in hierarchy order.
    template <class T>
    std::vector<T*> GetTopLevelChildren() const {
        std::vector<T*> out;
        for (T* component : GetComponentsInChildren<T>(false)) {
            Engine::Transform* t = component->transform();
            if (!t || t->parent() != transform()) continue;
            if (Engine::LayoutElement::IgnoresLayout(component->gameObject())) continue;
            out.push_back(component);
        }
        return out;
    }

    const std::vector<Engine::Ref<Engine::RectTransform>>& ChildTransforms() const { return _childTransforms; }

    void Start() override;
    void Update() override;

private:
    std::vector<Engine::Ref<Engine::RectTransform>> _childTransforms;
};

// Scales its object with its parent's size, late in each frame: (width, height, height).
class UIScaleWithParent : public Engine::Behaviour {
    ZE_OBJECT(UIScaleWithParent, "Zephyn.UI.UIScaleWithParent", Engine::Behaviour)

public:
    Engine::Ref<Engine::RectTransform> parentTransform;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("parentTransform", parentTransform);
    }

    void LateUpdate() override;
};

}  // namespace Zephyn::UI
