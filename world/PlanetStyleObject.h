#pragma once
// How a planet looks: the materials of its cubes, path, playhead and pipes, and the animation and
// decoration sets of its cells. Read-only authored data shared by every puzzle of the planet.
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/Material.h"
#include "puzzle/DecorationStyle.h"
#include "world/PlanetMaterialStyleType.h"

namespace Zephyn {

class PlanetStyleObject : public Engine::ScriptableObject {
    ZE_OBJECT(PlanetStyleObject, "Zephyn.PlanetStyleObject", Engine::ScriptableObject)

public:
    // The side animation of the planet's cells.
    enum class MaterialAnimationStyles { None = 0, Harlequin = 10, ElectroCube = 20, Scrolling = 30 };

    Engine::Ref<Engine::Material> blockSurfaceMaterial;
    Engine::Ref<Engine::Material> blockSideMaterial;
    Engine::Ref<Engine::Material> blockSideAnimatedMaterial;
    Engine::Ref<Engine::Material> blockSideAltMaterial;
    Engine::Ref<Engine::Material> blockBottomMaterial;
    Engine::Ref<Engine::Material> playHeadMaterial;
    Engine::Ref<Engine::Material> pathMaterial;
    Engine::Ref<Engine::Material> dustFadeMaterial;
    Engine::Ref<Engine::Material> pipeMaterial;
    DecorationStyle decorationStyle = DecorationStyle::Default;
    MaterialAnimationStyles materialAnimationStyle = MaterialAnimationStyles::None;
    // The core's colour once the planet is unlocked, and in jam mode.
    Engine::Color planetCoreUnlockedColor{1.0f, 1.0f, 1.0f, 1.0f};

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("blockSurfaceMaterial", blockSurfaceMaterial);
        v("blockSideMaterial", blockSideMaterial);
        v("blockSideAnimatedMaterial", blockSideAnimatedMaterial);
        v("blockSideAltMaterial", blockSideAltMaterial);
        v("blockBottomMaterial", blockBottomMaterial);
        v("playHeadMaterial", playHeadMaterial);
        v("pathMaterial", pathMaterial);
        v("dustFadeMaterial", dustFadeMaterial);
        v("pipeMaterial", pipeMaterial);
        v("decorationStyle", decorationStyle);
        v("materialAnimationStyle", materialAnimationStyle);
        v("planetCoreUnlockedColor", planetCoreUnlockedColor);
    }

    // The material of a slot; can be null when the style leaves it unset. BlockSideAlt draws from
    // the shared random source: the alternative side 1 time in 8 when it is set, else the animated
    // side, and the plain side whenever the chosen one is unset. Throws ArgumentOutOfRangeException
    // ("planetMaterialStyleType") for a value that is not a slot.
    Engine::Material* GetMaterialForType(PlanetMaterialStyleType planetMaterialStyleType) const;
};

}  // namespace Zephyn
