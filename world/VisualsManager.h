#pragma once
// The scene-wide look that follows the current planet's style: the fog layer, the rim light,
// ambient-occlusion colour and on-screen planet place that the full-screen pass draws with, the
// sun light's direction, and the render quality level that picks the pass (0 main view with
// ambient occlusion, 1 main view without it, 2 the intro). It also holds the template of the
// interaction particles that interactive blocks copy onto themselves to draw the eye.
//
// Each animated value has its own tracker, so a new request stops the running fade of that value.
// The stored values (edge colour, composition) change only when their fade ends, so an interrupted
// fade leaves them as they were and the next fade starts from them again.
#include <optional>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualEffect.h"
#include "foundation/managers/ManagerSingleton.h"
#include "foundation/utilities/Ticker.h"
#include "world/CompositionSettings.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

class VisualsManager : public ManagerSingleton<VisualsManager> {
    ZE_OBJECT(VisualsManager, "Zephyn.VisualsManager", ManagerSingleton<VisualsManager>)

public:
    // Quality levels of the render set-up.
    static constexpr int kMainLevel = 0;
    static constexpr int kMainWithoutAOLevel = 1;
    static constexpr int kIntroLevel = 2;

    // Authored; each can be null, which skips its writes.
    Engine::Ref<Engine::Renderer> fogRenderer;
    Engine::Ref<Engine::Light> sunLight;
    // Authored; the template the attention stars are copied from. Can be null.
    Engine::Ref<Engine::VisualEffect> interactionParticleTemplate;

    template <class V>
    void Reflect(V& v) {
        ManagerSingleton<VisualsManager>::Reflect(v);
        v("fogRenderer", fogRenderer);
        v("sunLight", sunLight);
        v("interactionParticleTemplate", interactionParticleTemplate);
    }

    // Shader property ids of "_FogColor", "_RimLightColor", "_PlanetPosition", "_PlanetSize" and
    // "_aocolor".
    static const int FogColor;
    static const int RimLightColor;
    static const int PlanetPosition;
    static const int PlanetSize;
    static const int AOcolor;

    void Initialize() override;

    // The material of the full-screen pass of the active quality level's render set-up, cached
    // until the manager next changes the level; null when that set-up has no pass.
    Engine::Material* CurrentBlitFeature();
    // Select the intro's level and the main level. Each also starts the end-of-frame refresh, so
    // the main pass takes up the stored rim colour again after the intro.
    void SetupIntroBlit();
    void SetupMainBlit();
    // Level 0 when true, 1 when false; nothing when that level is the one selected last.
    void SetAmbientOcclusionActive(bool state);
    int CurrentLevel() const { return _currentLevel; }

    // The fog colour for the game camera's orientation and the current planet's fog material.
    void SetFogSettings(const PlanetStyleObject::FogSettings& fogSettings);
    void EnableFog();
    void DisableFog();

    // 1 s from the stored edge colour to the new one.
    void SetRimLight(const PlanetStyleObject::RimLightSettings& rimLightSettings);
    // 0.5 s from the colour requested last; the new colour counts as requested at once.
    void SetAmbientOcclusionColor(Engine::Color newColor);
    // 1 s from the stored planet place and size to the new ones; the first call starts at its own.
    void RimLightGetPlanetCompositionData(const CompositionSettings& compositionSettings);
    // newDirection: Euler angles in degrees; tweenDuration: seconds. Untracked.
    void SetSunLightDirection(Engine::Vector3 newDirection, float tweenDuration);

    const PlanetStyleObject::RimLightSettings& CurrentRimLightSettings() const { return _currentRimLightSettings; }
    const std::optional<CompositionSettings>& CurrentCompositionSettings() const { return _currentCompositionSettings; }
    Engine::Color CurrentAOColor() const { return _currentAOColor; }

private:
    void SelectLevel(int level);
    Engine::Coroutine RefreshRimLight();
    static Heddlow::Utilities::Ticker::Tracker& Track(std::optional<Heddlow::Utilities::Ticker::Tracker>& tracker,
                                                       const char* name);

    Engine::MaterialPropertyBlock _fogMaterialProperty;
    PlanetStyleObject::RimLightSettings _currentRimLightSettings;
    std::optional<CompositionSettings> _currentCompositionSettings;
    Engine::Color _currentAOColor{0, 0, 0, 1};
    Engine::Ref<Engine::Material> _currentBlitFeature;
    int _currentLevel = 0;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _rimLightFadeTick;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _rimLightCompositionTick;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _aoFadeTick;
};

}  // namespace Zephyn
