#pragma once
// The base of the two orbit rings (the planets' and the suns'): the flag that the ring is gathering
// its dots onto the circle; dots ignore pushes while it is set.
#include "engine/core/Behaviour.h"

namespace Zephyn {

class OrbitBase : public Engine::Behaviour {
    ZE_OBJECT(OrbitBase, "Zephyn.OrbitBase", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    bool IsDrawingOrbitPath() const { return _isDrawingOrbitPath; }

protected:
    bool _isDrawingOrbitPath = false;
};

}  // namespace Zephyn
