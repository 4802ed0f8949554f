#pragma once
// The head of a puzzle's path, the part the player drags. It also tips into an entry teleport
// and rises out of the exit one while a slide passes through a teleport pair.
#include <functional>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector3.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

class PuzzleLineEnd : public Engine::Behaviour {
    ZE_OBJECT(PuzzleLineEnd, "Zephyn.PuzzleLineEnd", Engine::Behaviour)

public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;

    // The head's graphics; the gamepad highlight follows it.
    Engine::Ref<Engine::Transform> gfxHolder;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("gfxHolder", gfxHolder);
    }

    // Shows or hides the head.
    void SetActive(bool state);
    // 0.1 s, linear: a soft haptic pulse, then the head tips forward along direction (world up as
    // up) and shrinks to _miniScale across; onDone (may be empty) at the end.
    void DoAnimTeleportIn(Engine::Vector3 direction, std::function<void()> onDone);
    // 0.1 s, linear: the head rises back from tipped and small; onDone (may be empty) at the end.
    void DoAnimTeleportOut(Engine::Vector3 direction, std::function<void()> onDone);

    Tracker& TeleportAnimTracker();
    Engine::Vector3 MiniScale() const { return _miniScale; }

private:
    Engine::Vector3 _miniScale{0.5f, 1.0f, 0.5f};
    std::optional<Tracker> _teleportAnimTracker;
};

}  // namespace Zephyn
