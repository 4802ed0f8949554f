/*
 * Swaps a renderer's materials for those a planet style supplies. The general binding builds a
 * whole list from its authored targets, while the block variant picks a single material by whether
 * its puzzle cell can be traversed. Both reach the renderer through the same cached lookup.
 */
#include "world/StyleAbleObject.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "puzzle/GridCube.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::StyleAbleObject)
ZE_REGISTER(Zephyn::StyleAbleObjectBlockSurface)

Engine::Renderer* StyleAbleObject::FindRenderer() {
    // Looked up again on later calls while none was found, so a renderer added afterwards is still
    // picked up.
    if (!_renderer) _renderer = GetComponent<Engine::Renderer>();
    return _renderer.get();
}

void StyleAbleObject::SetStyle(PlanetStyleObject* currentStyle) {
    Engine::Renderer* renderer = FindRenderer();
    if (!renderer || !currentStyle) return;
    std::vector<Engine::Ref<Engine::Material>> materials;
    // Each target adds one entry, so slot i belongs to target i.
    for (const StyleTarget& target : styleTarget) materials.emplace_back(currentStyle->GetMaterialForType(target.styleTarget));
    renderer->sharedMaterials = std::move(materials);
}

void StyleAbleObjectBlockSurface::SetStyle(PlanetStyleObject* currentStyle) {
    const GridCube* cube = GetComponentInParent<GridCube>(true);
    if (!cube) {
        Engine::Debug::Log("gridcube is null " + gameObject()->name());
        return;
    }
    Engine::Renderer* renderer = FindRenderer();
    if (!renderer || !currentStyle) return;
    const StyleTarget& target = cube->isTraverseAble ? blockStyleActive : blockStyleInActive;
    renderer->SetSharedMaterial(currentStyle->GetMaterialForType(target.styleTarget));
}

}  // namespace Zephyn
