#pragma once
// How a planet looks: the materials of its cubes, path, playhead and pipes, and the animation and
// decoration sets of its cells. Read-only authored data shared by every puzzle of the planet.
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/Material.h"
#include "puzzle/DecorationStyle.h"
#include "world/CompositionSettings.h"
#include "world/PlanetMaterialStyleType.h"

namespace Zephyn {

class PlanetStyleObject : public Engine::ScriptableObject {
    ZE_OBJECT(PlanetStyleObject, "Zephyn.PlanetStyleObject", Engine::ScriptableObject)

public:
    // The side animation of the planet's cells.
    enum class MaterialAnimationStyles { None = 0, Harlequin = 10, ElectroCube = 20, Scrolling = 30 };

    // The planet view's and the puzzle view's compositions for one screen orientation.
    struct CompositionSettingsAspectGroup {
        CompositionSettingsGroup compositionGroupOrbit;
        CompositionSettingsGroup compositionGroupPuzzle;
        template <class V>
        void Reflect(V& v) {
            v("compositionGroupOrbit", compositionGroupOrbit);
            v("compositionGroupPuzzle", compositionGroupPuzzle);
        }
    };
    struct FogSettings {
        Engine::Color colorPortrait{0, 0, 0, 1};
        Engine::Color colorWide{0, 0, 0, 1};
        template <class V>
        void Reflect(V& v) {
            v("colorPortrait", colorPortrait);
            v("colorWide", colorWide);
        }
    };
    struct RimLightSettings {
        Engine::Color edgeColor{0, 0, 0, 1};
        template <class V>
        void Reflect(V& v) {
            v("edgeColor", edgeColor);
        }
    };

    CompositionSettingsAspectGroup compositionSettingsPortrait;
    CompositionSettingsAspectGroup compositionSettingsWide;
    // The sun's colour while this planet is entered.
    Engine::Color sunColor{1, 1, 1, 1};
    // The core's colour once the planet is unlocked.
    Engine::Color planetCoreUnlockedColor{1, 1, 1, 1};
    FogSettings fogSettings;
    RimLightSettings rimLightSettings;
    Engine::Ref<Engine::Material> blockSurfaceMaterial;
    Engine::Ref<Engine::Material> blockSideMaterial;
    Engine::Ref<Engine::Material> blockSideAnimatedMaterial;
    Engine::Ref<Engine::Material> blockSideAltMaterial;
    Engine::Ref<Engine::Material> blockBottomMaterial;
    Engine::Ref<Engine::Material> playHeadMaterial;
    Engine::Ref<Engine::Material> pathMaterial;
    Engine::Ref<Engine::Material> dustFadeMaterial;
    // The camera's planet background layer draws with it.
    Engine::Ref<Engine::Material> backGroundMaterial;
    Engine::Ref<Engine::Material> pipeMaterial;
    DecorationStyle decorationStyle = DecorationStyle::Default;
    MaterialAnimationStyles materialAnimationStyle = MaterialAnimationStyles::None;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("compositionSettingsPortrait", compositionSettingsPortrait);
        v("compositionSettingsWide", compositionSettingsWide);
        v("sunColor", sunColor);
        v("planetCoreUnlockedColor", planetCoreUnlockedColor);
        v("fogSettings", fogSettings);
        v("rimLightSettings", rimLightSettings);
        v("blockSurfaceMaterial", blockSurfaceMaterial);
        v("blockSideMaterial", blockSideMaterial);
        v("blockSideAnimatedMaterial", blockSideAnimatedMaterial);
        v("blockSideAltMaterial", blockSideAltMaterial);
        v("blockBottomMaterial", blockBottomMaterial);
        v("playHeadMaterial", playHeadMaterial);
        v("pathMaterial", pathMaterial);
        v("dustFadeMaterial", dustFadeMaterial);
        v("backGroundMaterial", backGroundMaterial);
        v("pipeMaterial", pipeMaterial);
        v("decorationStyle", decorationStyle);
        v("materialAnimationStyle", materialAnimationStyle);
    }

    // The material of a slot; can be null when the style leaves it unset. BlockSideAlt draws from
    // the shared random source: the alternative side 1 time in 8 when it is set, else the animated
    // side, and the plain side whenever the chosen one is unset. Throws ArgumentOutOfRangeException
    // ("planetMaterialStyleType") for a value that is not a slot.
    Engine::Material* GetMaterialForType(PlanetMaterialStyleType planetMaterialStyleType) const;

    // The wide group when the game camera is wider than tall (CameraController::IsLandscape), else
    // the portrait one. The UI layout's orientation plays no part.
    CompositionSettingsAspectGroup& GetCompositionOrbitAspectGroup();
};

}  // namespace Zephyn
