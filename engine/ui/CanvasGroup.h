#pragma once
// CanvasGroup: alpha and input switches for a whole subtree, multiplied down through nested groups
// until a group that ignores its parents.
#include "engine/core/Animatable.h"
#include "engine/core/Behaviour.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Behaviour, public IAnimatable {
    ZE_OBJECT(CanvasGroup, "Engine.CanvasGroup", Behaviour)

public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

    // Product of the alphas of the enabled groups on the object and above it.
    static float GroupAlpha(const GameObject* object);
    // False when an enabled group on the object or above it turns off interaction.
    static bool IsInteractable(const GameObject* object);
    // False when an enabled group on the object or above it lets hits through.
    static bool BlocksRaycasts(const GameObject* object);

    // Clips drive "alpha".
    bool SetAnimatedFloat(const std::string& property, float value) override {
        if (property != "alpha") return false;
        alpha = value;
        return true;
    }
};

}  // namespace Engine
