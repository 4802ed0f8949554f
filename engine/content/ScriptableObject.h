#pragma once
// ScriptableObject: base of the game's read-only data assets.
#include <memory>

#include "engine/content/Assets.h"
#include "engine/core/Object.h"

namespace Engine {

class ScriptableObject : public Object {
    ZE_OBJECT(ScriptableObject, "Engine.ScriptableObject", Object)

public:
    template <class V>
    void Reflect(V&) {}

    // A new asset of type T owned by the asset store.
    template <class T>
    static T* CreateInstance() {
        return static_cast<T*>(Assets::Adopt(std::make_unique<T>()));
    }
};

}  // namespace Engine
