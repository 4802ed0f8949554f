#pragma once
// Lays a ring of radius 80 in the horizontal plane around its object on its line renderer when it
// starts: a stand-in orbit for trying out jam feedback.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

namespace Zephyn {

class TestMoonJamFeedback : public Engine::Behaviour {
    ZE_OBJECT(TestMoonJamFeedback, "Zephyn.TestMoonJamFeedback", Engine::Behaviour)

public:
    // Most points the ring takes; a larger resolution is cut to it.
    static constexpr int kMaxResolution = 10000;

    Engine::Ref<Engine::LineRenderer> lineRenderer;
    // Points on the ring; none when 0 or less.
    int resolution = 32;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("lineRenderer", lineRenderer);
        v("resolution", resolution);
    }

    void Start() override;
};

}  // namespace Zephyn
