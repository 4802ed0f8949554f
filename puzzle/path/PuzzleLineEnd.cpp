/*
 * Animates the path head through a teleport pair as two mirrored tweens on one shared tracker. The
 * first leaves the head tipped and small, and nothing here restores it until the second runs. Each
 * tween holds a Ref to the head and stops touching it once that Ref answers null, yet onDone is
 * called without that check.
 */
#include "puzzle/path/PuzzleLineEnd.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "engine/platform/Haptics.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PuzzleLineEnd)

using Engine::Quaternion;
using Engine::Vector3;

namespace {
constexpr float kTeleportSeconds = 0.1f;

Vector3 Lerp(const Vector3& a, const Vector3& b, float f) { return a + (b - a) * f; }
}  // namespace

// Made on first use and kept, so both animations get the same tracker.
PuzzleLineEnd::Tracker& PuzzleLineEnd::TeleportAnimTracker() {
    if (!_teleportAnimTracker) _teleportAnimTracker.emplace();
    return *_teleportAnimTracker;
}

void PuzzleLineEnd::SetActive(bool state) { gameObject()->SetActive(state); }

void PuzzleLineEnd::DoAnimTeleportIn(Vector3 direction, std::function<void()> onDone) {
    // Both animations write the same rotation and scale, so a running one is stopped before the
    // next starts.
    TeleportAnimTracker().Stop();
    Engine::Haptics::SoftImpact();
    Engine::Ref<PuzzleLineEnd> self(this);
    const Vector3 mini = _miniScale;
    TeleportAnimTracker().Tween(
        kTeleportSeconds,
        [self, direction, mini](float t) {
            PuzzleLineEnd* head = self.get();
            if (!head) return;
            const float f = Engine::Mathf::Clamp01(t);
            const Quaternion look = Quaternion::LookRotation(direction, Vector3::up);
            // The tip is the right-hand factor, so it turns about the head's own right axis after
            // it faces direction. At f = 0.5 it is -45 degrees, with a scale of (0.75, 1, 0.75).
            head->transform()->SetLocalRotation(look * Quaternion::AngleAxis(-90.0f * f, Vector3::right));
            head->transform()->SetLocalScale(Lerp(Vector3::one, mini, f));
        },
        [onDone] {
            // Calling an empty std::function would throw.
            if (onDone) onDone();
        });
}

void PuzzleLineEnd::DoAnimTeleportOut(Vector3 direction, std::function<void()> onDone) {
    TeleportAnimTracker().Stop();
    Engine::Ref<PuzzleLineEnd> self(this);
    const Vector3 mini = _miniScale;
    TeleportAnimTracker().Tween(
        kTeleportSeconds,
        [self, direction, mini](float t) {
            PuzzleLineEnd* head = self.get();
            if (!head) return;
            const float f = Engine::Mathf::Clamp01(t);
            const Quaternion look = Quaternion::LookRotation(direction, Vector3::up);
            // Runs the tip backwards: -90 degrees at f = 0, where the entry animation ended, and
            // upright at f = 1 with full scale.
            head->transform()->SetLocalRotation(look * Quaternion::AngleAxis(-90.0f * (1.0f - f), Vector3::right));
            head->transform()->SetLocalScale(Lerp(mini, Vector3::one, f));
        },
        [onDone] {
            if (onDone) onDone();
        });
}

}  // namespace Zephyn
