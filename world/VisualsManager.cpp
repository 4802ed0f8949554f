/*
 * Applies the current planet's look to the fog renderer, the sun light and the full-screen pass
 * material. The pass fades look the material up through CurrentBlitFeature at every step, so they
 * follow a change of quality level, and SelectLevel drops the cached material so that a later
 * lookup asks the pipeline again. Rim colour, composition and ambient-occlusion colour each have a
 * tracker that Track makes on first use. Tween callbacks hold a Ref and test it, because they can
 * run long after the call that started them.
 */
#include "world/VisualsManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector4.h"
#include "engine/render/QualitySettings.h"
#include "flow/GameHandler.h"
#include "world/CameraController.h"
#include "world/Planet.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::VisualsManager)

using Heddlow::Utilities::Ticker;

// The intro's rim light feeder writes through two of these ids as well, so a renamed shader
// property changes here for both.
const int VisualsManager::FogColor = Engine::Shader::PropertyToID("_FogColor");
const int VisualsManager::RimLightColor = Engine::Shader::PropertyToID("_RimLightColor");
const int VisualsManager::PlanetPosition = Engine::Shader::PropertyToID("_PlanetPosition");
const int VisualsManager::PlanetSize = Engine::Shader::PropertyToID("_PlanetSize");
const int VisualsManager::AOcolor = Engine::Shader::PropertyToID("_aocolor");

void VisualsManager::Initialize() {
    _fogMaterialProperty.Clear();
    // Starting from the values the renderer already carries keeps them in the block when
    // SetFogSettings adds its colour and writes the block back.
    if (const Engine::Renderer* fog = fogRenderer.get()) fog->GetPropertyBlock(_fogMaterialProperty);
}

Ticker::Tracker& VisualsManager::Track(std::optional<Ticker::Tracker>& tracker, const char* name) {
    if (!tracker) tracker.emplace(name);
    return *tracker;
}

Engine::Material* VisualsManager::CurrentBlitFeature() {
    // A null result is not remembered: while there is no pass, each call asks the pipeline again.
    if (Engine::Material* cached = _currentBlitFeature.get()) return cached;
    const Engine::RenderPipelineAsset* pipeline = Engine::QualitySettings::renderPipeline();
    _currentBlitFeature = pipeline ? pipeline->fullScreenPassMaterial.get() : nullptr;
    return _currentBlitFeature.get();
}

void VisualsManager::SelectLevel(int level) {
    Engine::QualitySettings::SetQualityLevel(level, true);
    _currentLevel = level;
    // The cached material belongs to the level being left, so it has to go before the refresh
    // looks up the pass.
    _currentBlitFeature.Reset();
    StartCoroutine(RefreshRimLight());
}

void VisualsManager::SetupIntroBlit() { SelectLevel(kIntroLevel); }

void VisualsManager::SetupMainBlit() { SelectLevel(kMainLevel); }

void VisualsManager::SetAmbientOcclusionActive(bool state) {
    const int wanted = state ? kMainLevel : kMainWithoutAOLevel;
    // After the intro the last level is 2, so either state gets past this test and selects its
    // level.
    if (wanted == _currentLevel) return;
    SelectLevel(wanted);
}

Engine::Coroutine VisualsManager::RefreshRimLight() {
    Engine::Debug::Log(Engine::Format("#VisualsManager#Update rim-light {0}", _currentRimLightSettings.edgeColor));
    // Each level draws with a pass material of its own; the new one is in place once the frame
    // that selected it has been drawn.
    co_await Engine::WaitForEndOfFrame();
    if (Engine::Material* pass = CurrentBlitFeature()) pass->SetColor(RimLightColor, _currentRimLightSettings.edgeColor);
}

void VisualsManager::SetFogSettings(const PlanetStyleObject::FogSettings& fogSettings) {
    Engine::Renderer* fog = fogRenderer.get();
    if (!fog) return;
    const CameraController* camera = CameraController::Instance();
    const bool landscape = camera && camera->IsLandscape();
    // Without a camera controller the portrait colour is used.
    _fogMaterialProperty.SetColor(FogColor, landscape ? fogSettings.colorWide : fogSettings.colorPortrait);
    const GameHandler* root = GameHandler::UnsafeInstance();
    const Planet* planet = root ? root->CurrentPlanet() : nullptr;
    // Without a current planet or style the renderer keeps its material, while the colour is still
    // written below.
    if (const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr)
        fog->SetSharedMaterial(style->dustFadeMaterial.get());
    fog->SetPropertyBlock(_fogMaterialProperty);
}

void VisualsManager::EnableFog() {
    if (Engine::Renderer* fog = fogRenderer.get()) fog->SetEnabled(true);
}

void VisualsManager::DisableFog() {
    if (Engine::Renderer* fog = fogRenderer.get()) fog->SetEnabled(false);
}

void VisualsManager::SetRimLight(const PlanetStyleObject::RimLightSettings& rimLightSettings) {
    Engine::Debug::Log(Engine::Format("#VisualsManager#Set rim-light {0}", _currentRimLightSettings.edgeColor));
    Ticker::Tracker& tracker = Track(_rimLightFadeTick, "RimLightFadeTick");
    // An interrupted fade starts over from the stored colour, not from the one on screen: a
    // channel halted at 0.4 on its way from 0 to 1 begins the next fade at 0.
    tracker.Stop(false);
    Engine::Ref<VisualsManager> self(this);
    // Copied because the caller's object may be gone by the time the tween runs.
    const PlanetStyleObject::RimLightSettings target = rimLightSettings;
    tracker.Tween(
        1.0f,
        [self, target](float t) {
            VisualsManager* m = self.get();
            if (!m) return;
            if (Engine::Material* pass = m->CurrentBlitFeature())
                pass->SetColor(RimLightColor, Engine::Color::Lerp(m->_currentRimLightSettings.edgeColor, target.edgeColor, t));
        },
        [self, target] {
            if (VisualsManager* m = self.get()) m->_currentRimLightSettings = target;
        });
}

void VisualsManager::SetAmbientOcclusionColor(Engine::Color newColor) {
    Ticker::Tracker& tracker = Track(_aoFadeTick, "AOFadeTick");
    tracker.Stop(false);
    const Engine::Color start = _currentAOColor;
    // Stored before the fade runs, so the next request starts from this colour even if the fade is
    // cut short: black to white halted at 0.4 and then sent to grey starts from white.
    _currentAOColor = newColor;
    Engine::Ref<VisualsManager> self(this);
    tracker.Tween(0.5f, [self, start, newColor](float t) {
        VisualsManager* m = self.get();
        if (!m) return;
        if (Engine::Material* pass = m->CurrentBlitFeature()) pass->SetColor(AOcolor, Engine::Color::Lerp(start, newColor, t));
    });
}

void VisualsManager::RimLightGetPlanetCompositionData(const CompositionSettings& compositionSettings) {
    // Seeding with the first target makes the first tween constant and gives the callback below a
    // value to dereference.
    if (!_currentCompositionSettings) _currentCompositionSettings = compositionSettings;
    Ticker::Tracker& tracker = Track(_rimLightCompositionTick, "RimLightCompositionTick");
    tracker.Stop(false);
    Engine::Ref<VisualsManager> self(this);
    const CompositionSettings target = compositionSettings;
    tracker.Tween(
        1.0f,
        [self, target](float t) {
            VisualsManager* m = self.get();
            if (!m) return;
            Engine::Material* pass = m->CurrentBlitFeature();
            if (!pass) return;
            const CompositionSettings& stored = *m->_currentCompositionSettings;
            const Engine::Vector2 position = Engine::Vector2::Lerp(stored.screenPosition, target.screenPosition, t);
            pass->SetVector(PlanetPosition, Engine::Vector4(position.x, position.y, 0.0f, 0.0f));
            // A stored size of 2 and a target of 4 give 2.5 at t = 0.25. The stored size stays put
            // until the tween completes, so the steps do not compound.
            pass->SetFloat(PlanetSize, Engine::Mathf::Lerp(stored.size, target.size, t));
        },
        [self, target] {
            if (VisualsManager* m = self.get()) m->_currentCompositionSettings = target;
        });
}

void VisualsManager::SetSunLightDirection(Engine::Vector3 newDirection, float tweenDuration) {
    Engine::Light* light = sunLight.get();
    if (!light) return;
    // Both ends are fixed here, so each step sets the rotation outright and overrides changes made
    // to it meanwhile.
    const Engine::Quaternion from = Engine::Quaternion::Euler(light->transform()->localEulerAngles());
    const Engine::Quaternion to = Engine::Quaternion::Euler(newDirection);
    Engine::Ref<Engine::Light> target(light);
    Ticker::Tween(tweenDuration, [target, from, to](float t) {
        if (Engine::Light* l = target.get()) l->transform()->SetLocalRotation(Engine::Quaternion::Lerp(from, to, t));
    });
}

}  // namespace Zephyn
