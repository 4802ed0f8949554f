/*
 * Keeps an object's integer grid position and its local x and z in agreement, either reading the
 * transform once or moving it to a given cell. Moves share one tracker, created on first use.
 */
#include "puzzle/GridObjectBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "foundation/utilities/Easing.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GridObjectBase)

namespace {
constexpr float kMoveSeconds = 0.25f;
}  // namespace

GridObjectBase::Tracker& GridObjectBase::PushTick() {
    if (!_pushTick) _pushTick.emplace();
    return *_pushTick;
}

void GridObjectBase::RefreshGridPosition() {
    if (_didSetGridPosition) return;
    _didSetGridPosition = true;
    const Engine::Vector3 local = transform()->localPosition();
    // Local z becomes the grid's y: (2.1, 0.5, 3.9) gives (2, 4).
    gridPosition = {Engine::Mathf::RoundToInt(local.x), Engine::Mathf::RoundToInt(local.z)};
}

void GridObjectBase::SetGridPosition(Engine::Vector2Int position, bool instant) {
    // Read before the running move is finished below, so the new tween starts where the object
    // stood at the call, not at the old end.
    const Engine::Vector3 start = transform()->localPosition();
    gridPosition = position;
    const Engine::Vector3 end(float(position.x), start.y, float(position.y));
    PushTick().Stop(true);
    if (instant) {
        transform()->SetLocalPosition(end);
        return;
    }
    Engine::Ref<GridObjectBase> self(this);
    PushTick().Tween(
        kMoveSeconds, Heddlow::Utilities::Easing::SineEaseInOut,
        [self, start, end](float t) {
            if (GridObjectBase* o = self.get()) o->transform()->SetLocalPosition(Engine::Vector3::Lerp(start, end, t));
        },
        [self, end] {
            if (GridObjectBase* o = self.get()) o->transform()->SetLocalPosition(end);
        });
}

}  // namespace Zephyn
