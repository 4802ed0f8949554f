#pragma once
// An instantiated sun system: its authored data, its sun and its persistent id.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

class SunSystem : public Engine::Behaviour {
    ZE_OBJECT(SunSystem, "Zephyn.SunSystem", Engine::Behaviour)

public:
    Engine::Ref<SunSystemDataObject> sunSystemData;
    // Authored: the system's sun; may be null.
    Engine::Ref<Engine::GameObject> sunObject;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("sunSystemData", sunSystemData);
        v("sunObject", sunObject);
    }

    // The uniqueId of the object's UniqueId component; empty when it has none.
    std::string SunSystemID() const;
};

}  // namespace Zephyn
