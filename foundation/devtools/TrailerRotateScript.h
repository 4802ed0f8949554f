#pragma once
// Turns its object by a quarter turn on a key press while filming trailers: "e" and "q" about the
// up axis (+90, -90 degrees), "w" and "s" about the right axis; one turn at a time, each over
// `time` seconds of scaled time, eased by the authored curve.
#include "engine/anim/Anim.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/math/Vector3.h"

namespace Zephyn {

class TrailerRotateScript : public Engine::Behaviour {
    ZE_OBJECT(TrailerRotateScript, "Zephyn.TrailerRotateScript", Engine::Behaviour)

public:
    // Seconds per turn; a turn needs a finite time above 0.
    float time = 1.0f;
    // Maps the turn's progress (0..1) to the blend from start to target.
    Engine::AnimationCurve AnimationCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("time", time);
        v("AnimationCurve", AnimationCurve);
    }

    // Turns by byAngles (Euler degrees added to the current ones) over inTime seconds. It steps
    // each frame while its progress is below 1 and ends at the last such step, without snapping
    // to the target.
    Engine::Coroutine RotateMe(Engine::Vector3 byAngles, float inTime);
    bool animating() const { return _animating; }

    void Update() override;

private:
    bool _animating = false;
};

}  // namespace Zephyn
