/*
 * Copies the intro's animated fields to materials and adjusts the virtual camera, anew in each
 * LateUpdate. The rim light goes to the pass that VisualsManager currently reports, the volumetric
 * light to a material of its own. LinkVolLightPosition writes no material: it projects an object
 * through the camera and stores the result in the light's volPosition, which the light then sends
 * on.
 */
#include "world/feeders/IntroFeeders.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/math/Vector4.h"
#include "engine/platform/Screen.h"
#include "world/VisualsManager.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::IntroRimlightShader)
ZE_REGISTER(Zephyn::introVolLight)
ZE_REGISTER(Zephyn::LinkVolLightPosition)
ZE_REGISTER(Zephyn::IntroPortraitCameraHack)

namespace {
Engine::Vector4 Flat(const Engine::Vector2& v) { return Engine::Vector4(v.x, v.y, 0.0f, 0.0f); }
}  // namespace

void IntroRimlightShader::LateUpdate() {
    Engine::Material* pass = VisualsManager::Instance()->CurrentBlitFeature();
    if (!pass) return;
    // The manager's own fades write this colour and the planet position too, so the last write in
    // a frame wins.
    pass->SetColor(VisualsManager::RimLightColor, rimlightColor);
    pass->SetVector(VisualsManager::PlanetPosition, Flat(planetPosition));
    pass->SetFloat("_MainOfset", mainOfset);
}

void introVolLight::LateUpdate() {
    Engine::Material* m = volMaterial.get();
    if (!m) return;
    m->SetColor("_ColorGlow", colorGlow);
    Engine::Vector2 position = volPosition;
    // volPosition also serves as the fallback when the camera or the tracked transform is missing.
    if (!useAnimatedLightPosition) {
        const Engine::Camera* cam = camera.get();
        const Engine::Transform* track = lightTrackTransform.get();
        if (cam && track) {
            const Engine::Vector3 v = cam->WorldToViewportPoint(track->position());
            position = Engine::Vector2(v.x, v.y);
        }
    }
    m->SetVector("_volPosition", Flat(position));
    m->SetFloat("_GlowPower", glowPower);
    m->SetFloat("_DepthMultiplier", depthMultiplier);
    m->SetFloat("_GlowSizeAdjust", glowSizeAdjust);
    m->SetFloat("_TripleSUNColor", tripleSUNColor);
    m->SetFloat("_gasNoiseScale", gasNoiseScale);
    m->SetVector("_SunPos1", Flat(sunPos1));
    m->SetVector("_SunPos2", Flat(sunPos2));
    m->SetVector("_SunPos3", Flat(sunPos3));
}

void LinkVolLightPosition::LateUpdate() {
    // The member of the same name hides the class here, so the type needs its namespace.
    Zephyn::introVolLight* light = introVolLight.get();
    const Engine::Transform* track = trackTransform.get();
    const Engine::Camera* cam = introCamera.get();
    if (!light || !track || !cam) return;
    const Engine::Vector3 v = cam->WorldToViewportPoint(track->position());
    light->volPosition = Engine::Vector2(v.x, v.y);
}

void IntroPortraitCameraHack::LateUpdate() {
    Engine::VirtualCamera* rig = virtualCamera.get();
    if (!rig) return;
    // This adds to the current value and so relies on the lens being set anew between frames: 40
    // becomes 70, but without that it would be 100 a frame later.
    if (Engine::Screen::height() > Engine::Screen::width()) rig->fieldOfView += kPortraitExtraDegrees;
}

}  // namespace Zephyn
