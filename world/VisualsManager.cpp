#include "world/VisualsManager.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "foundation/utilities/Ticker.h"

using namespace Engine;

ZE_REGISTER(Zephyn::VisualsManager)

namespace Zephyn {

void VisualsManager::EnableFog() {
    if (Renderer* fog = fogRenderer.get()) fog->SetEnabled(true);
}

void VisualsManager::DisableFog() {
    if (Renderer* fog = fogRenderer.get()) fog->SetEnabled(false);
}

void VisualsManager::SetSunLightDirection(const Vector3& newDirection, float tweenDuration) {
    Light* light = sunLight.get();
    if (!light) return;
    const Quaternion start = Quaternion::Euler(light->transform()->localEulerAngles());
    const Quaternion target = Quaternion::Euler(newDirection);
    Ref<Light> handle(light);
    Heddlow::Utilities::Ticker::Tween(tweenDuration, [handle, start, target](float t) {
        if (Light* l = handle.get()) l->transform()->SetLocalRotation(Quaternion::Lerp(start, target, std::clamp(t, 0.0f, 1.0f)));
    });
}

}  // namespace Zephyn
