#include "engine/render/Collider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/BoxCollider.h"

namespace Engine {

ZE_REGISTER(Collider)
ZE_REGISTER(BoxCollider)

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return Bounds();
    // The box around the eight transformed corners, so a turned or scaled shape stays covered.
    Bounds local = localBounds();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 lo = local.min(), hi = local.max();
    Bounds world(m.MultiplyPoint3x4(lo), Vector3::zero);
    for (int i = 1; i < 8; ++i) {
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return world;
}

}  // namespace Engine
