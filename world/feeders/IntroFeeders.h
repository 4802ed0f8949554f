#pragma once
// Feeders of the intro sequence. Their fields are animated by the intro's timeline; late in each
// frame they hand them to the full-screen pass and the volumetric sun light. The portrait hack
// widens the intro's virtual camera on screens taller than wide.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/VirtualCamera.h"

namespace Zephyn {

// The rim light of the intro's planet on the full-screen pass of the intro's quality level.
class IntroRimlightShader : public Engine::Behaviour {
    ZE_OBJECT(IntroRimlightShader, "Zephyn.IntroRimlightShader", Engine::Behaviour)

public:
    Engine::Color rimlightColor{0, 0, 0, 1};
    // Viewport point.
    Engine::Vector2 planetPosition{0.5f, 0.5f};
    float mainOfset = 0.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("rimlightColor", rimlightColor);
        v("planetPosition", planetPosition);
        v("mainOfset", mainOfset);
    }
    void LateUpdate() override;
};

class introVolLight : public Engine::Behaviour {
    ZE_OBJECT(introVolLight, "Zephyn.introVolLight", Engine::Behaviour)

public:
    // Authored; without it nothing is written.
    Engine::Ref<Engine::Material> volMaterial;
    Engine::Color colorGlow{1, 1, 1, 1};
    // Viewport point of the light, used while useAnimatedLightPosition is set.
    Engine::Vector2 volPosition{0.5f, 0.5f};
    float glowPower = 1.0f;
    float depthMultiplier = 1.0f;
    float glowSizeAdjust = 0.0f;
    float tripleSUNColor = 0.0f;
    float gasNoiseScale = 1.0f;
    Engine::Vector2 sunPos1;
    Engine::Vector2 sunPos2;
    Engine::Vector2 sunPos3;
    bool useAnimatedLightPosition = true;
    // Otherwise the light sits where lightTrackTransform shows through camera.
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Transform> lightTrackTransform;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("volMaterial", volMaterial);
        v("colorGlow", colorGlow);
        v("volPosition", volPosition);
        v("glowPower", glowPower);
        v("depthMultiplier", depthMultiplier);
        v("glowSizeAdjust", glowSizeAdjust);
        v("tripleSUNColor", tripleSUNColor);
        v("gasNoiseScale", gasNoiseScale);
        v("sunPos1", sunPos1);
        v("sunPos2", sunPos2);
        v("sunPos3", sunPos3);
        v("useAnimatedLightPosition", useAnimatedLightPosition);
        v("camera", camera);
        v("lightTrackTransform", lightTrackTransform);
    }
    void LateUpdate() override;
};

// Keeps an intro light's position on a tracked object as the intro camera sees it.
class LinkVolLightPosition : public Engine::Behaviour {
    ZE_OBJECT(LinkVolLightPosition, "Zephyn.LinkVolLightPosition", Engine::Behaviour)

public:
    Engine::Ref<Engine::Transform> trackTransform;
    Engine::Ref<Zephyn::introVolLight> introVolLight;
    Engine::Ref<Engine::Camera> introCamera;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("trackTransform", trackTransform);
        v("introVolLight", introVolLight);
        v("introCamera", introCamera);
    }
    void LateUpdate() override;
};

// The intro's framing is authored for a wide screen; upright screens need a wider lens to keep it.
// The intro's animation sets the lens anew every frame and this adds 30 degrees on top.
class IntroPortraitCameraHack : public Engine::Behaviour {
    ZE_OBJECT(IntroPortraitCameraHack, "Zephyn.IntroPortraitCameraHack", Engine::Behaviour)

public:
    static constexpr float kPortraitExtraDegrees = 30.0f;

    Engine::Ref<Engine::VirtualCamera> virtualCamera;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("virtualCamera", virtualCamera);
    }
    void LateUpdate() override;
};

}  // namespace Zephyn
