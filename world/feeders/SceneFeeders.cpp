/*
 * These behaviours share no state; each one fetches its source and target, gives up quietly if a
 * needed one is null, and writes a single value or setting. Those that follow the camera, the sun
 * or a fixed pose write in LateUpdate, so they see what Update moved in the same frame. The render
 * set-up is applied once in Start, and the camera's target follows the enabled state.
 */
#include "world/feeders/SceneFeeders.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector4.h"
#include "flow/GameHandler.h"
#include "world/CameraController.h"
#include "world/SunSystem.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::SetCamForward)
ZE_REGISTER(Zephyn::SynSystemJapanLinkBeamsToSunPosition)
ZE_REGISTER(Zephyn::VisualEffectTimeScale)
ZE_REGISTER(Zephyn::ChangeRenderPipelineAsset)
ZE_REGISTER(Zephyn::CameraCleaner)
ZE_REGISTER(Zephyn::LookatCamera)
ZE_REGISTER(Zephyn::WorldPos)
ZE_REGISTER(Zephyn::SendPosToShader)

const int SendPosToShader::CorePos = Engine::Shader::PropertyToID("_corePos");

void SetCamForward::Start() { _camForward = Engine::Shader::PropertyToID("CamForward"); }

void SetCamForward::LateUpdate() {
    Engine::VisualEffect* effect = vfx.get();
    if (!effect) return;
    // The main camera is looked up only while none is held, so one that appears after the start is
    // still picked up.
    if (!_camera) _camera = Engine::Camera::main();
    const Engine::Camera* cam = _camera.get();
    if (!cam) return;
    // 0 stands for an id not yet looked up, which covers a LateUpdate that comes before Start.
    if (_camForward == 0) _camForward = Engine::Shader::PropertyToID("CamForward");
    effect->SetVector3(Engine::Shader::PropertyName(_camForward), cam->transform()->forward());
}

void SynSystemJapanLinkBeamsToSunPosition::Start() {
    _materialProperty.Clear();
    _camera = Engine::Camera::main();
}

void SynSystemJapanLinkBeamsToSunPosition::LateUpdate() {
    // The sun is fetched through the current system every frame, so a change of system moves the
    // beams without further wiring.
    const GameHandler* root = GameHandler::UnsafeInstance();
    const SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    const Engine::GameObject* sun = system ? system->sunObject.get() : nullptr;
    const Engine::Camera* cam = _camera.get();
    CameraController* controller = CameraController::Instance();
    Engine::Renderer* background = controller ? controller->backgroundPlanet.get() : nullptr;
    if (!sun || !cam || !background) return;
    const Engine::Vector3 v = cam->WorldToViewportPoint(sun->transform()->position());
    // Only x and y of the viewport point are passed on; the depth is dropped.
    _materialProperty.SetVector("_BeamsCenter", Engine::Vector4(v.x, v.y, 0.0f, 0.0f));
    background->SetPropertyBlock(_materialProperty);
}

void VisualEffectTimeScale::Awake() {
    // An authored graph wins; the lookup on this object only fills an empty reference.
    if (!Graph) Graph = GetComponent<Engine::VisualEffect>();
}

void VisualEffectTimeScale::Update() {
    if (Engine::VisualEffect* graph = Graph.get()) graph->playRate = SimulationTimeScale;
}

void ChangeRenderPipelineAsset::Start() {
    Engine::RenderPipelineAsset* pipeline = newRenderPipelineAsset.get();
    Engine::GraphicsSettings::SetDefaultRenderPipeline(pipeline);
    // The same pipeline goes to both the graphics default and the quality settings. A null
    // reference is passed on as well, and is logged with an empty name.
    Engine::QualitySettings::SetRenderPipeline(pipeline);
    Engine::Debug::Log("Default render pipeline asset is: " + (pipeline ? pipeline->name() : std::string()));
}

void CameraCleaner::OnEnable() {
    if (Engine::Camera* cam = renderCamera.get()) cam->targetTexture = renderTexture;
}

void CameraCleaner::OnDisable() {
    Engine::Camera* cam = renderCamera.get();
    Engine::Debug::LogWarning("camera cleaner disabled on " + gameObject()->name());
    Engine::Debug::LogWarning("camera " + (cam ? cam->gameObject()->name() : std::string("(none)")) +
                              " renders to the screen again");
    // The target is cleared to the screen, not put back to whatever the camera had before
    // OnEnable.
    if (cam) cam->targetTexture = nullptr;
}

void LookatCamera::LateUpdate() {
    const Engine::Transform* planetTransform = PlanetTransform.get();
    const CameraController* controller = CameraController::Instance();
    const Engine::Camera* cam = controller ? controller->Camera() : nullptr;
    if (!planetTransform || !cam) return;
    // Planet minus camera points away from the camera: a camera at z = -10 and a planet at z = 0
    // give +10 along z. The object's own position plays no part.
    transform()->SetRotation(Engine::Quaternion::LookRotation(planetTransform->position() - cam->transform()->position()));
}

void WorldPos::LateUpdate() {
    // Written anew each frame, because a moving parent would otherwise carry the object along.
    transform()->SetPositionAndRotation(worldPos, Engine::Quaternion::Euler(worldRot));
}

}  // namespace Zephyn
