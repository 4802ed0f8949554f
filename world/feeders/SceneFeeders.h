#pragma once
// Small feeders of scene objects: each reads a value only the running game knows (the camera's
// direction, the sun's place on screen, a render set-up) once per frame or at start, and writes it
// where the authored shaders, effects and transforms expect it. A missing target skips the write.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/render/VisualEffect.h"

namespace Zephyn {

// "CamForward" of an effect graph: the main camera's forward direction.
class SetCamForward : public Engine::Behaviour {
    ZE_OBJECT(SetCamForward, "Zephyn.SetCamForward", Engine::Behaviour)

public:
    Engine::Ref<Engine::VisualEffect> vfx;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("vfx", vfx);
    }
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> _camera;
    int _camForward = 0;
};

// Centres the light beams of the planet background on the current sun system's sun.
class SynSystemJapanLinkBeamsToSunPosition : public Engine::Behaviour {
    ZE_OBJECT(SynSystemJapanLinkBeamsToSunPosition, "Zephyn.SynSystemJapanLinkBeamsToSunPosition", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }
    void Start() override;
    void LateUpdate() override;

private:
    Engine::MaterialPropertyBlock _materialProperty;
    Engine::Ref<Engine::Camera> _camera;
};

// Runs an effect graph at its own speed.
class VisualEffectTimeScale : public Engine::Behaviour {
    ZE_OBJECT(VisualEffectTimeScale, "Zephyn.VisualEffectTimeScale", Engine::Behaviour)

public:
    float SimulationTimeScale = 1.0f;
    // The graph on this object when not authored.
    Engine::Ref<Engine::VisualEffect> Graph;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("SimulationTimeScale", SimulationTimeScale);
        v("Graph", Graph);
    }
    void Awake() override;
    void Update() override;
};

// Puts a scene's own render set-up in place when the scene starts.
class ChangeRenderPipelineAsset : public Engine::Behaviour {
    ZE_OBJECT(ChangeRenderPipelineAsset, "Zephyn.ChangeRenderPipelineAsset", Engine::Behaviour)

public:
    Engine::Ref<Engine::RenderPipelineAsset> newRenderPipelineAsset;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("newRenderPipelineAsset", newRenderPipelineAsset);
    }
    void Start() override;
};

// While enabled, a camera draws into a texture instead of the screen.
class CameraCleaner : public Engine::Behaviour {
    ZE_OBJECT(CameraCleaner, "Zephyn.CameraCleaner", Engine::Behaviour)

public:
    Engine::Ref<Engine::RenderTexture> renderTexture;
    Engine::Ref<Engine::Camera> renderCamera;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("renderTexture", renderTexture);
        v("renderCamera", renderCamera);
    }
    void OnEnable() override;
    void OnDisable() override;
};

// Turns the object to look along the line from the game camera to the planet.
class LookatCamera : public Engine::Behaviour {
    ZE_OBJECT(LookatCamera, "Zephyn.LookatCamera", Engine::Behaviour)

public:
    Engine::Ref<Engine::Transform> PlanetTransform;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("PlanetTransform", PlanetTransform);
    }
    void LateUpdate() override;
};

// Pins the object to a world position and rotation whatever its parent does.
class WorldPos : public Engine::Behaviour {
    ZE_OBJECT(WorldPos, "Zephyn.WorldPos", Engine::Behaviour)

public:
    Engine::Vector3 worldPos;
    // Euler angles in degrees.
    Engine::Vector3 worldRot;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("worldPos", worldPos);
        v("worldRot", worldRot);
    }
    void LateUpdate() override;
};

// Kept for the authored scenes that carry it; it writes nothing while the game runs.
class SendPosToShader : public Engine::Behaviour {
    ZE_OBJECT(SendPosToShader, "Zephyn.SendPosToShader", Engine::Behaviour)

public:
    Engine::Ref<Engine::Material> material;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("material", material);
    }
    // The id of "_corePos".
    static const int CorePos;
};

}  // namespace Zephyn
