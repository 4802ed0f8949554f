#pragma once
// The base of the two orbit rings (a planet's and a sun's): the gathering flag that the dots ask
// before they ripple, and the ring angle both kinds measure their body's sweep with.
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

namespace Zephyn {

class OrbitBase : public Engine::Behaviour {
    ZE_OBJECT(OrbitBase, "Zephyn.OrbitBase", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // True while the ring gathers its dots; pushes are ignored meanwhile.
    bool IsDrawingOrbitPath() const { return _isDrawingOrbitPath; }

    // The clockwise angle in degrees (0..360), seen along cameraForward, from reference to
    // direction. A zero vector on either side gives an angle of 0 between them, which reads 360
    // before the wrap and so 0.
    static float RingAngle(const Engine::Vector3& reference, const Engine::Vector3& direction,
                           const Engine::Vector3& cameraForward);
    // The unit direction of a body's local position; zero when it is shorter than 0.00001.
    static Engine::Vector3 BodyDirection(const Engine::Vector3& localPosition);

protected:
    bool _isDrawingOrbitPath = false;
};

}  // namespace Zephyn
