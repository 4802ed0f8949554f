// The camera controller's background layers and transition overlay: radial fades between the
// galaxy, sun-system and planet skies around what the camera zooms to.
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector4.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"

namespace Zephyn {

namespace {

using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;
using Engine::Vector4;

// The property ids are looked up once at start-up, so the fades below, which write them on each
// step, pass an int instead of a name.
const int kScreenPosition = Engine::Shader::PropertyToID("_ScreenPosition");
const int kScreenPositionGlow = Engine::Shader::PropertyToID("_ScreenPositionGlow");
const int kCenter = Engine::Shader::PropertyToID("_Center");
const int kGlowAmount = Engine::Shader::PropertyToID("_GlowAmount");
const int kColorMain1 = Engine::Shader::PropertyToID("_ColorMain1");
const int kColorGlow = Engine::Shader::PropertyToID("_ColorGlow");

// The middle of the viewport, whose coordinates run from 0 to 1. The fades use it where a sky
// should open or glow around the screen's centre rather than around an object.
const Vector4 kCentre(0.5f, 0.5f, 0.0f, 0.0f);

// Point keeps the viewport z beside x and y, while Flat sets it to 0. The layers' position
// properties are four-component vectors, so a viewport point has to pass through one of the two.
Vector4 Point(const Engine::Vector3& v) { return Vector4(v.x, v.y, v.z, 0.0f); }
Vector4 Flat(float x, float y) { return Vector4(x, y, 0.0f, 0.0f); }

// The root can be null, so the two lookups below test it and hand a null on to their callers.
GameHandler* Root() { return GameHandler::UnsafeInstance(); }

Planet* CurrentPlanet() {
    GameHandler* root = Root();
    return root ? root->CurrentPlanet() : nullptr;
}

SunSystem* CurrentSunSystem() {
    GameHandler* root = Root();
    return root ? root->CurrentSunSystem() : nullptr;
}

// The galaxy sun standing for the current sun system; it carries the sun's place in the galaxy
// view, so the galaxy sky opens around it.
Engine::Transform* CurrentGalaxySunHolder() {
    // Each lookup runs only if the one before it found something, so a missing system, galaxy, sun
    // or holder ends in null here instead of a failed call.
    SunSystem* system = CurrentSunSystem();
    GalaxyManager* galaxy = system ? GalaxyManager::UnsafeInstance() : nullptr;
    SunObject* sun = galaxy ? galaxy->GetSunObject(system) : nullptr;
    Engine::GameObject* holder = sun ? sun->sunGFXHolder.get() : nullptr;
    return holder ? holder->transform() : nullptr;
}

}  // namespace

// Without a camera the result is empty rather than a made-up point. Callers then skip the write,
// and the shader property keeps its last value.
std::optional<Engine::Vector3> CameraController::Viewport(const Engine::Vector3& world) const {
    const Engine::Camera* camera = _camera.get();
    if (!camera) return std::nullopt;
    return camera->WorldToViewportPoint(world);
}

// Empty when either the planet or the camera is missing; callers need not tell the two cases
// apart.
std::optional<Engine::Vector3> CameraController::CurrentPlanetViewport() const {
    const Planet* planet = CurrentPlanet();
    if (!planet) return std::nullopt;
    return Viewport(planet->transform()->position());
}

// Goes from the sun-system sky to the galaxy sky in one second. The fade property runs towards 0
// to show a layer and towards 1 to hide it, in this fade as in the others, so the direction must
// stay the same in all of them.
void CameraController::FadeInGalaxyBackground() {
    // The layer is switched on before the tween starts, otherwise its fade would run on a hidden
    // renderer.
    SetLayerEnabled(backgroundGalaxy, true);
    Refresh(backgroundGalaxy, _backgroundBlockGalaxy);
    Refresh(backgroundSunSystem, _backgroundBlockSunSystem);
    // The tween can outlive both objects, so it holds references that give null once their target
    // is gone, and the steps test them before use.
    Engine::Ref<Engine::Transform> sunHolder(CurrentGalaxySunHolder());
    Engine::Ref<CameraController> self(this);
    Ticker::Tween(
        1.0f, &Easing::SineEaseOut,
        [self, sunHolder](float value) {
            CameraController* c = self.get();
            if (!c) return;
            const float f = Engine::Mathf::Clamp01(value);
            // The sun moves with the zoom, so its place is read on every step.
            std::optional<Engine::Vector3> v;
            if (const Engine::Transform* holder = sunHolder.get()) v = c->Viewport(holder->position());
            Engine::MaterialPropertyBlock& sky = c->_backgroundBlockSunSystem;
            // The glow climbs from 0.6 to 1.0 while the galaxy's fade falls from 1 to 0. At value
            // 0.5 the glow is 0.8 and the fade 0.5.
            sky.SetFloat(kGlowAmount, 0.6f + 0.4f * f);
            if (v) sky.SetVector(kScreenPositionGlow, Point(*v));
            // The sun-system sky is held at fade 0, fully shown, so that it stays behind the
            // galaxy sky until that has opened.
            sky.SetFloat(FadeID, 0.0f);
            if (v) sky.SetVector(kCenter, Point(*v));
            Engine::MaterialPropertyBlock& galaxy = c->_backgroundBlockGalaxy;
            if (v) galaxy.SetVector(kScreenPosition, Point(*v));
            galaxy.SetFloat(FadeID, 1.0f - f);
            // Changing a block alters nothing on screen until it is applied, so both layers are
            // pushed at the end of the step with the same sun position.
            Apply(c->backgroundSunSystem, sky);
            Apply(c->backgroundGalaxy, galaxy);
        },
        [self] {
            if (CameraController* c = self.get()) {
                // The other two skies go off only on completion, since they can still show through
                // while the galaxy sky is opening.
                SetLayerEnabled(c->backgroundPlanet, false);
                SetLayerEnabled(c->backgroundSunSystem, false);
            }
        });
}

// The reverse of FadeInGalaxyBackground, but centred on the screen instead of following the sun.
// The sun-system sky gets its colours and centre before the tween starts, so it is ready when the
// galaxy sky begins to thin out.
void CameraController::FadeOutGalaxyBackground(float duration) {
    Refresh(backgroundGalaxy, _backgroundBlockGalaxy);
    Refresh(backgroundSunSystem, _backgroundBlockSunSystem);
    if (const SunSystem* system = CurrentSunSystem())
        if (const SunSystemDataObject* data = system->sunSystemData.get()) {
            // The colours come from the current system's data. Without a system or its data, the
            // block keeps the colours it already holds.
            _backgroundBlockSunSystem.SetColor(kColorMain1, data->defaultBackgroundColor.color1);
            _backgroundBlockSunSystem.SetColor(kColorGlow, data->defaultBackgroundColor.color2);
        }
    // FadeInGalaxyBackground may have left this centre on the sun's place in the galaxy view, so
    // it is put back to the middle.
    _backgroundBlockSunSystem.SetVector(kCenter, kCentre);
    Apply(backgroundSunSystem, _backgroundBlockSunSystem);
    // Only the block changes here; the galaxy renderer receives the new position with the first
    // step's Apply.
    _backgroundBlockGalaxy.SetVector(kScreenPosition, kCentre);
    Engine::Ref<CameraController> self(this);
    Ticker::Tween(
        duration, &Easing::SineEaseIn,
        [self](float value) {
            CameraController* c = self.get();
            if (!c) return;
            const float f = Engine::Mathf::Clamp01(value);
            // The glow falls from 1.0 to 0.6, mirroring the fade-in: value 0.25 gives 0.9.
            c->_backgroundBlockSunSystem.SetFloat(kGlowAmount, 1.0f - 0.4f * f);
            c->_backgroundBlockSunSystem.SetVector(kScreenPositionGlow, kCentre);
            Apply(c->backgroundSunSystem, c->_backgroundBlockSunSystem);
            // The fade rises to 1, and only then does the completion switch the layer off, so the
            // galaxy sky does not vanish at a visible stage.
            c->_backgroundBlockGalaxy.SetFloat(FadeID, f);
            Apply(c->backgroundGalaxy, c->_backgroundBlockGalaxy);
        },
        [self] {
            if (CameraController* c = self.get()) SetLayerEnabled(c->backgroundGalaxy, false);
        });
}

// Brings the sun-system sky back when leaving a planet, opening around the planet's place on
// screen. It takes 0.85 seconds and ends with this sky as the one layer left on.
void CameraController::FadeInSunSystemBackground() {
    Engine::Debug::Log("fade in system background");
    SetLayerEnabled(backgroundSunSystem, true);
    Refresh(backgroundSunSystem, _backgroundBlockSunSystem);
    _backgroundBlockSunSystem.SetVector(kCenter, kCentre);
    Apply(backgroundSunSystem, _backgroundBlockSunSystem);
    Engine::Ref<CameraController> self(this);
    Ticker::Tween(
        0.85f, &Easing::SineEaseOut,
        [self](float value) {
            CameraController* c = self.get();
            if (!c) return;
            Engine::MaterialPropertyBlock& sky = c->_backgroundBlockSunSystem;
            // The planet moves away as the camera pulls back, and the root may have let go of it
            // meanwhile; without one the fade keeps the last centre.
            if (std::optional<Engine::Vector3> planet = c->CurrentPlanetViewport())
                sky.SetVector(ScreenPositionFadeID, Point(*planet));
            sky.SetVector(kScreenPositionGlow, kCentre);
            // Clamped so that a value outside 0..1 cannot push the fade past its ends. Value 0.25
            // gives 0.75, and 1 gives 0, fully open.
            sky.SetFloat(FadeID, 1.0f - Engine::Mathf::Clamp01(value));
            Apply(c->backgroundSunSystem, sky);
        },
        [self] {
            if (CameraController* c = self.get()) {
                // The galaxy and planet skies stay on until this sky has opened, so there is no
                // gap in the background during the fade.
                SetLayerEnabled(c->backgroundGalaxy, false);
                SetLayerEnabled(c->backgroundPlanet, false);
            }
        });
}

// The planet's place is read once, here, and stays fixed for the whole second, unlike in the
// fade-in, which follows the planet. Without a planet or camera the centre is empty and the last
// one stays in use.
void CameraController::FadeOutSunSystemBackground() {
    std::optional<Engine::Vector2> centre;
    if (std::optional<Engine::Vector3> planet = CurrentPlanetViewport()) centre = Engine::Vector2(planet->x, planet->y);
    FadeOutSunSystem(centre, 1.0f);
}

// The caller chooses the centre, in viewport coordinates: (0.5, 0.5) closes the sky around the
// middle of the screen.
void CameraController::FadeOutSunSystemBackground(Engine::Vector2 radialPosition, float duration) {
    FadeOutSunSystem(radialPosition, duration);
}

// Both public fade-outs end here. The steps change the fade, and the centre if one was given, on
// top of what the shared block already holds, so colours and glow set earlier stay as they are.
void CameraController::FadeOutSunSystem(std::optional<Engine::Vector2> radialPosition, float duration) {
    Engine::Ref<CameraController> self(this);
    Ticker::Tween(
        duration, &Easing::SineEaseIn,
        [self, radialPosition](float value) {
            CameraController* c = self.get();
            if (!c) return;
            Engine::MaterialPropertyBlock& sky = c->_backgroundBlockSunSystem;
            if (radialPosition) sky.SetVector(ScreenPositionFadeID, Flat(radialPosition->x, radialPosition->y));
            sky.SetFloat(FadeID, Engine::Mathf::Clamp01(value));
            Apply(c->backgroundSunSystem, sky);
        },
        [self] {
            // Hidden only after the fade has reached 1, and only if the controller still exists.
            if (CameraController* c = self.get()) SetLayerEnabled(c->backgroundSunSystem, false);
        });
}

// Gives the planet layer the current style's sky. If the layer, the planet or its style is
// missing, the layer keeps its present material. It does not switch the layer on.
void CameraController::SetPlanetBackground() {
    Engine::Renderer* layer = backgroundPlanet.get();
    const Planet* planet = CurrentPlanet();
    const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr;
    if (!layer || !style) return;
    layer->SetSharedMaterial(style->backGroundMaterial.get());
}

void CameraController::SetBackgroundColor(Engine::Color backgroundColor, Engine::Color colorGlow,
                                          Engine::Vector3 backgroundFadePosition, float fadeAmount) {
    // The planet-complete sequence dims the sky through this layer, which the zoom into the planet
    // switched off; unshown, the dimming it writes every frame would never be seen.
    SetLayerEnabled(backgroundSunSystem, true);
    // The block is refreshed before the writes, so the properties not set below go out with it as
    // well.
    Refresh(backgroundSunSystem, _backgroundBlockSunSystem);
    _backgroundBlockSunSystem.SetColor(kColorMain1, backgroundColor);
    _backgroundBlockSunSystem.SetColor(kColorGlow, colorGlow);
    _backgroundBlockSunSystem.SetFloat(FadeID, fadeAmount);
    // The fade position arrives in world space and is converted to the viewport, with its depth
    // dropped. Without a camera the previous position remains, but colours and fade are still
    // applied.
    if (std::optional<Engine::Vector3> v = Viewport(backgroundFadePosition))
        _backgroundBlockSunSystem.SetVector(ScreenPositionFadeID, Flat(v->x, v->y));
    Apply(backgroundSunSystem, _backgroundBlockSunSystem);
}

// Writes into the same block as the sun-system fades and applies it at once. It neither refreshes
// the block nor switches the layer on.
void CameraController::SetGlowParameters(float power, float sizeAdjust) {
    _backgroundBlockSunSystem.SetFloat(GlowSizeAdjustID, sizeAdjust);
    _backgroundBlockSunSystem.SetFloat(GlowPowerID, power);
    Apply(backgroundSunSystem, _backgroundBlockSunSystem);
}

// Sets the overlay to opaque white, the colour TransitionOut starts from, so there is no jump in
// colour when the two run one after the other.
void CameraController::InitTransition() {
    _materialPropertyBlockTransition.SetColor(BaseColorID, Engine::Color(1, 1, 1, 1));
    Apply(transitionRenderer, _materialPropertyBlockTransition);
}

// Clears the white overlay over 1.5 seconds by lowering alpha alone; at value 0.5 the colour is
// (1, 1, 1, 0.5).
void CameraController::TransitionOut() {
    Engine::Ref<CameraController> self(this);
    Ticker::Tween(
        1.5f,
        [self](float value) {
            CameraController* c = self.get();
            if (!c) return;
            const Engine::Color from(1, 1, 1, 1), to(1, 1, 1, 0);
            c->_materialPropertyBlockTransition.SetColor(BaseColorID,
                                                         Engine::Color::Lerp(from, to, Engine::Mathf::Clamp01(value)));
            Apply(c->transitionRenderer, c->_materialPropertyBlockTransition);
        },
        [self] {
            CameraController* c = self.get();
            if (!c) return;
            // The overlay ends at zero in all four channels. Its renderer is left enabled, and
            // InitTransition can make it opaque again.
            c->_materialPropertyBlockTransition.SetColor(BaseColorID, Engine::Color(0, 0, 0, 0));
            Apply(c->transitionRenderer, c->_materialPropertyBlockTransition);
        });
}

}  // namespace Zephyn
