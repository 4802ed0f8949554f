#pragma once
// The base of every instrument and player asset: how a touch position maps to the asset's values.
#include "engine/content/ScriptableObject.h"
#include "engine/core/math/Vector2.h"

namespace Zephyn::AudioSystem {

class SettingsObjectBase : public Engine::ScriptableObject {
    ZE_OBJECT(SettingsObjectBase, "Zephyn.AudioSystem.SettingsObjectBase", Engine::ScriptableObject)

public:
    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
    }

    // The asset's values for a position; the base has none and answers (0, 0).
    virtual Engine::Vector2 GetScaledValue(Engine::Vector2 position);
    // A position in screen pixels as fractions of the screen's width and height.
    virtual Engine::Vector2 GetUnscaledValue(Engine::Vector2 position);
};

}  // namespace Zephyn::AudioSystem
