#pragma once
// Opens the development menu when the pointer is held in the top-right corner of the galaxy or
// planet-selection view for more than 4 s. Elsewhere the held time stands still.
#include "engine/core/Behaviour.h"

namespace Zephyn {

class DebugHandler : public Engine::Behaviour {
    ZE_OBJECT(DebugHandler, "Zephyn.DebugHandler", Engine::Behaviour)

public:
    // Seconds the pointer must be held; the corner is this share of the width and of the height.
    static constexpr float HoldSeconds = 4.0f;
    static constexpr float CornerShare = 0.125f;

    // Seconds of scaled time the pointer has been held in the corner.
    float TapTime() const { return _tapTime; }

    void Update() override;

private:
    float _tapTime = 0.0f;
};

}  // namespace Zephyn
