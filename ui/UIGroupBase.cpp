#include "ui/UIGroupBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/CanvasScaler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIGroupBase)

float UIGroupBase::CanvasScale() const {
    const auto* scaler = GetComponent<Engine::CanvasScaler>();
    if (!scaler) return 0.0f;
    const Engine::Vector2 reference = scaler->referenceResolution;
    return reference.x + (reference.y - reference.x) * Engine::Mathf::Clamp01(scaler->matchWidthOrHeight);
}

float UIGroupBase::CanvasHeightWidthFactor() const {
    const auto* scaler = GetComponent<Engine::CanvasScaler>();
    return scaler ? scaler->matchWidthOrHeight : 0.0f;
}

}  // namespace Zephyn::UI
