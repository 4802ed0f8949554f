/*
 * Puts a planet style's materials on the block's renderers and plays its up or down state,
 * skipping references that are null.
 */
#include "puzzle/blocks/ToggleBlockAnimation.h"

#include "engine/content/TypeRegistry.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::ToggleBlockAnimation)

void ToggleBlockAnimation::SetMaterials(const PlanetStyleObject* style) {
    if (!style) return;
    for (const auto& ref : topRenderers)
        if (Engine::Renderer* r = ref.get()) r->SetSharedMaterial(style->blockSurfaceMaterial.get());
    for (const auto& ref : sideRenderers)
        if (Engine::Renderer* r = ref.get()) r->SetSharedMaterial(style->blockSideMaterial.get());
}

void ToggleBlockAnimation::Toggle(bool state, float speed) {
    Engine::Animator* a = animator.get();
    if (!a) return;
    // The speed stays on the animator until the next call changes it.
    a->speed = speed;
    a->Play(state ? "ToggleBlockUp" : "ToggleBlockDown");
}

}  // namespace Zephyn::PuzzleBlocks
