/*
 * Spaces points evenly on a circle around the object's world position, once, in Start. Later
 * changes to the position or the resolution do not lay the ring out again.
 */
#include "foundation/devtools/TestMoonJamFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"

using namespace Engine;

namespace Zephyn {
namespace {
constexpr float kRadius = 80.0f;
}

void TestMoonJamFeedback::Start() {
    Engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    if (resolution > kMaxResolution)
        Debug::LogWarning("TestMoonJamFeedback: resolution cut to " + std::to_string(kMaxResolution), this);
    const int points = std::clamp(resolution, 0, kMaxResolution);
    line->SetPositionCount(points);
    const Vector3 centre = transform()->position();
    for (int i = 0; i < points; ++i) {
        // Dividing by the count leaves the last point one step short of the first: 32 points are
        // 11.25 degrees apart and end at 348.75.
        const float a = static_cast<float>(i) / static_cast<float>(points) * 360.0f * Mathf::Deg2Rad;
        line->SetPosition(i, centre + Vector3(kRadius * std::sin(a), 0.0f, kRadius * std::cos(a)));
    }
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::TestMoonJamFeedback)
