#pragma once
// How a planet looks: the camera compositions of its views, its colours, fog and rim light, the
// materials of its cubes, path, playhead and pipes, the animation and decoration sets of its cells
// and its title sprite. Read-only authored data shared by every puzzle of the planet (the
// planet-complete sequence alone resizes one portrait composition).
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzle/DecorationStyle.h"
#include "world/CompositionSettings.h"
#include "world/PlanetMaterialStyleType.h"
#include "world/RimLightSettings.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

class CompositionSettingsObject;

class PlanetStyleObject : public Engine::ScriptableObject {
    ZE_OBJECT(PlanetStyleObject, "Zephyn.PlanetStyleObject", Engine::ScriptableObject)

public:
    // The side animation of the planet's cells; None gives the cells no material animator.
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
    using RimLightSettings = Zephyn::RimLightSettings;
    struct PlanetParticleColors {
        Engine::Color color1{0, 0, 0, 1};
        Engine::Color color2{0, 0, 0, 1};
        Engine::Color color3{0, 0, 0, 1};
        Engine::Color color4{0, 0, 0, 1};
        template <class V>
        void Reflect(V& v) {
            v("color1", color1);
            v("color2", color2);
            v("color3", color3);
            v("color4", color4);
        }
    };

    std::string shortName;
    Engine::Ref<CompositionSettingsObject> compositionSettingsPreset;
    CompositionSettingsAspectGroup compositionSettingsPortrait;
    CompositionSettingsAspectGroup compositionSettingsWide;
    // color1 is also the base of the planet-complete dimming.
    SunSystemDataObject::ColorGradient backgroundColor;
    // The jam instrument info's text over this planet, when darkTextInJamModeInfo is set.
    Engine::Color textColorDark{0, 0, 0, 1};
    Engine::Color pathColor{0, 0, 0, 1};
    // Tint of the title sprite ("_BaseColor") and of the planet's name in texts.
    Engine::Color headerColor{0, 0, 0, 1};
    // The sun's colour while this planet is entered.
    Engine::Color sunColor{1, 1, 1, 1};
    // The core's colour once the planet is unlocked; its locked colour is derived from this one.
    Engine::Color planetCoreUnlockedColor{1, 1, 1, 1};
    Engine::Color planetCoreLockedColor{0, 0, 0, 1};
    Engine::Color ambientOcclusionColor{0, 0, 0, 1};
    FogSettings fogSettings;
    RimLightSettings rimLightSettings;
    PlanetParticleColors particleColors;
    bool darkTextInPuzzleSelect = false;
    bool darkTextInJamModeInfo = true;
    Engine::Ref<Engine::Material> blockSurfaceMaterial;
    Engine::Ref<Engine::Material> blockSideMaterial;
    Engine::Ref<Engine::Material> blockSideAnimatedMaterial;
    Engine::Ref<Engine::Material> blockSideAltMaterial;
    Engine::Ref<Engine::Material> blockBottomMaterial;
    Engine::Ref<Engine::Material> playHeadMaterial;
    Engine::Ref<Engine::Material> pathMaterial;
    Engine::Ref<Engine::Material> dustFadeMaterial;
    Engine::Ref<Engine::Material> sunMaterial;
    // The camera's planet background layer draws with it.
    Engine::Ref<Engine::Material> backGroundMaterial;
    Engine::Ref<Engine::Material> pipeMaterial;
    DecorationStyle decorationStyle = DecorationStyle::Default;
    MaterialAnimationStyles materialAnimationStyle = MaterialAnimationStyles::None;
    // The planet's title sprite; can be null (the header logo then keeps its sprite).
    Engine::Ref<Engine::Sprite> planetHeader;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("shortName", shortName);
        v("compositionSettingsPreset", compositionSettingsPreset);
        v("compositionSettingsPortrait", compositionSettingsPortrait);
        v("compositionSettingsWide", compositionSettingsWide);
        v("backgroundColor", backgroundColor);
        v("textColorDark", textColorDark);
        v("pathColor", pathColor);
        v("headerColor", headerColor);
        v("sunColor", sunColor);
        v("planetCoreUnlockedColor", planetCoreUnlockedColor);
        v("planetCoreLockedColor", planetCoreLockedColor);
        v("ambientOcclusionColor", ambientOcclusionColor);
        v("fogSettings", fogSettings);
        v("rimLightSettings", rimLightSettings);
        v("particleColors", particleColors);
        v("darkTextInPuzzleSelect", darkTextInPuzzleSelect);
        v("darkTextInJamModeInfo", darkTextInJamModeInfo);
        v("blockSurfaceMaterial", blockSurfaceMaterial);
        v("blockSideMaterial", blockSideMaterial);
        v("blockSideAnimatedMaterial", blockSideAnimatedMaterial);
        v("blockSideAltMaterial", blockSideAltMaterial);
        v("blockBottomMaterial", blockBottomMaterial);
        v("playHeadMaterial", playHeadMaterial);
        v("pathMaterial", pathMaterial);
        v("dustFadeMaterial", dustFadeMaterial);
        v("sunMaterial", sunMaterial);
        v("backGroundMaterial", backGroundMaterial);
        v("pipeMaterial", pipeMaterial);
        v("decorationStyle", decorationStyle);
        v("materialAnimationStyle", materialAnimationStyle);
        v("planetHeader", planetHeader);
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
