#pragma once
// Holds a planet still at its trailer pose or spins it up about its own (1, 1, 0) axis: key "1"
// released for still, "2" released for rotating.
#include "engine/core/Behaviour.h"

namespace Zephyn {

class TrailerPlanetRotator : public Engine::Behaviour {
    ZE_OBJECT(TrailerPlanetRotator, "Zephyn.TrailerPlanetRotator", Engine::Behaviour)

public:
    enum class States { Still = 0, Rotate = 1 };

    States state = States::Still;
    // Degrees per frame.
    float maxRotateSpeed = 5.0f;
    // Degrees per frame gained per second of scaled time.
    float rotateAccSpeed = 0.1f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("state", state);
        v("maxRotateSpeed", maxRotateSpeed);
        v("rotateAccSpeed", rotateAccSpeed);
    }

    float currentRotateSpeed() const { return _currentRotateSpeed; }

    void Update() override;

private:
    float _currentRotateSpeed = 0.0f;
};

}  // namespace Zephyn
