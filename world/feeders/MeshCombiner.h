#pragma once
// An authoring command for static scenery: merges every mesh beneath the object into one mesh on a
// child named "CombinedMesh", drawn with the first source's material, and switches the sources off.
// Running it again replaces the earlier result.
#include "engine/core/Behaviour.h"

namespace Engine {
class GameObject;
}

namespace Zephyn {

class MeshCombiner : public Engine::Behaviour {
    ZE_OBJECT(MeshCombiner, "Zephyn.MeshCombiner", Engine::Behaviour)

public:
    static constexpr const char* kCombinedName = "CombinedMesh";

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // The new "CombinedMesh" object; null (with a warning) when there is no mesh beneath.
    Engine::GameObject* Combine();
};

}  // namespace Zephyn
