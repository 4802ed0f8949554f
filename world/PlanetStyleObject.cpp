/*
 * Holds the two lookups of a style that need logic: the material for a slot and the composition
 * group for the camera's shape. Slots map straight to fields, except that the alternative side is
 * drawn at random, so repeated calls can give different materials.
 */
#include "world/PlanetStyleObject.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "world/CameraController.h"
#include "world/CompositionSettingsObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PlanetStyleObject)

Engine::Material* PlanetStyleObject::GetMaterialForType(PlanetMaterialStyleType planetMaterialStyleType) const {
    switch (planetMaterialStyleType) {
        case PlanetMaterialStyleType::BlockSurface: return blockSurfaceMaterial.get();
        case PlanetMaterialStyleType::BlockSide: return blockSideMaterial.get();
        case PlanetMaterialStyleType::BlockSideAlt: {
            Engine::Material* alt = blockSideAltMaterial.get();
            Engine::Material* animated = blockSideAnimatedMaterial.get();
            if (!alt && !animated) return blockSideMaterial.get();
            // The draw is made only when the alternative side is set; other styles leave the
            // shared random sequence untouched.
            if (alt && Engine::Random::Range(0, 8) == 0) return alt;
            // A style with only the alternative side set has no animated side to give: the other
            // seven in eight fall back to the plain side rather than to nothing.
            return animated ? animated : blockSideMaterial.get();
        }
        case PlanetMaterialStyleType::PlayHead: return playHeadMaterial.get();
        case PlanetMaterialStyleType::Path: return pathMaterial.get();
        case PlanetMaterialStyleType::Pipe: return pipeMaterial.get();
        case PlanetMaterialStyleType::DustFade: return dustFadeMaterial.get();
        case PlanetMaterialStyleType::BlockInside: return blockBottomMaterial.get();
    }
    // Reached by a number cast to the enum that matches no slot.
    throw Engine::ArgumentOutOfRangeException("planetMaterialStyleType");
}

PlanetStyleObject::CompositionSettingsAspectGroup& PlanetStyleObject::GetCompositionOrbitAspectGroup() {
    const CameraController* camera = CameraController::Instance();
    // Portrait is also the answer without a camera controller. The reference leads into the shared
    // asset, so a write through it reaches everyone using this style.
    return camera && camera->IsLandscape() ? compositionSettingsWide : compositionSettingsPortrait;
}

}  // namespace Zephyn
