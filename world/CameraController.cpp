/*
 * Runs the game camera: the current zoom state supplies a normal orthographic size, Update writes
 * that size plus the kick to the camera, and LateUpdate shrinks the kick. Awake registers the
 * instance, and Init finds the camera and builds the state machine, so it has to come before the
 * first mode change. ChangeCameraMode keeps the recorded mode and the machine's state in step and
 * switches the background layers on or off around the change. Missing renderers or a missing
 * camera make the writes to them drop out.
 */
#include "world/CameraController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "world/FastSM.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::CameraController)

const int CameraController::ScreenPositionFadeID = Engine::Shader::PropertyToID("_ScreenPositionFade");
const int CameraController::GlowSizeAdjustID = Engine::Shader::PropertyToID("_GlowSizeAdjust");
const int CameraController::GlowPowerID = Engine::Shader::PropertyToID("_GlowPower");
const int CameraController::FadeID = Engine::Shader::PropertyToID("_Fade");
const int CameraController::BaseColorID = Engine::Shader::PropertyToID("_BaseColor");

namespace {

Engine::Ref<CameraController> s_instance;

// One preset: the camera's clip range and the local forward distance of each background layer.
struct Clipping {
    float nearClip;
    float farClip;
    float galaxy;
    float sunSystem;
    float planet;
};

// The layers stack 10 units apart from galaxy (nearest) to planet, the planet 10 units inside the
// far end of the range.
constexpr Clipping kClipping[] = {
    {-100.0f, 500.0f, 470.0f, 480.0f, 490.0f},  // SunSelect
    {-5.0f, 300.0f, 270.0f, 280.0f, 290.0f},    // PlanetSelect
};

}  // namespace

std::string ToString(CameraController::CameraMode mode) {
    using M = CameraController::CameraMode;
    switch (mode) {
        case M::PuzzleSolving: return "PuzzleSolving";
        case M::Orbit: return "Orbit";
        case M::PlanetSelect: return "PlanetSelect";
        case M::GalaxySelect: return "GalaxySelect";
        case M::JamMode: return "JamMode";
        case M::None: return "None";
        case M::PlanetPreview: return "PlanetPreview";
        case M::PlanetIntro: return "PlanetIntro";
        case M::Title: return "Title";
    }
    return std::to_string(static_cast<int>(mode));
}

std::string ToString(CameraController::CameraClippingStyles style) {
    switch (style) {
        case CameraController::CameraClippingStyles::SunSelect: return "SunSelect";
        case CameraController::CameraClippingStyles::PlanetSelect: return "PlanetSelect";
    }
    // SetCameraClipping logs before its range check, so a style outside the enumeration does get
    // here; 7 is logged as "7".
    return std::to_string(static_cast<int>(style));
}

CameraController* CameraController::Instance() { return s_instance.get(); }

void CameraController::Awake() { s_instance = this; }

void CameraController::OnDestroy() {
    // Clears only its own registration. If another controller's Awake has already replaced the
    // instance, destroying this one must leave the newer one in place.
    if (s_instance.raw() == this) s_instance.Reset();
}

void CameraController::Init() {
    _camera = gameObject()->GetComponentInChildren<Engine::Camera>(true);
    // The machine doubles as the mark of a finished set-up. Going on again would reset the fades
    // of both layers and add a second machine.
    if (_fastSM) return;
    _backgroundBlockGalaxy.Clear();
    _backgroundBlockSunSystem.Clear();
    _materialPropertyBlockTransition.Clear();
    // Writing the block does not reach the renderer by itself; Apply has to follow.
    _backgroundBlockGalaxy.SetFloat(FadeID, 0.0f);
    Apply(backgroundGalaxy, _backgroundBlockGalaxy);
    _backgroundBlockSunSystem.SetFloat(FadeID, 0.0f);
    Apply(backgroundSunSystem, _backgroundBlockSunSystem);
    _fastSM = FastSM::Add(this);
    // The machine is given pointers to members of this controller, so the states live exactly as
    // long as it does. A new mode needs an entry here as well as in StateOf.
    _fastSM->AddStates({&planetOrbit, &planetSelect, &puzzleSolving, &sunSystemSelect, &jamModeJamming, &planetPreview,
                        &cameraZoomNone, &cameraZoomPlanetIntro, &cameraZoomTitle},
                       this);
}

// Null means a value outside the enumeration, which ChangeCameraMode turns into its exception.
CameraBaseZoom* CameraController::StateOf(CameraMode mode) {
    switch (mode) {
        case CameraMode::PuzzleSolving: return &puzzleSolving;
        case CameraMode::Orbit: return &planetOrbit;
        case CameraMode::PlanetSelect: return &planetSelect;
        case CameraMode::GalaxySelect: return &sunSystemSelect;
        case CameraMode::JamMode: return &jamModeJamming;
        case CameraMode::None: return &cameraZoomNone;
        case CameraMode::PlanetPreview: return &planetPreview;
        case CameraMode::PlanetIntro: return &cameraZoomPlanetIntro;
        case CameraMode::Title: return &cameraZoomTitle;
    }
    return nullptr;
}

void CameraController::ChangeCameraMode(CameraMode newMode) {
    CameraBaseZoom* state = StateOf(newMode);
    // Checked before anything is written, so a bad value leaves mode, state and layers as they
    // were.
    if (!state) throw Engine::ArgumentOutOfRangeException("newMode");
    // The recorded mode starts as None although no state has been entered, so a first request for
    // None returns here.
    if (newMode == _currentCameraMode) return;
    Engine::Debug::Log(
        Engine::Format("#CameraController#set camera mode {0} ({1})", Zephyn::ToString(newMode), Zephyn::ToString(_currentCameraMode)));
    // Leaving None starts with both layers off, and the lines after the state change turn on what
    // the new mode needs. From None to Orbit the planet layer goes off and on again, while the sun
    // system stays off.
    if (_currentCameraMode == CameraMode::None) {
        SetLayerEnabled(backgroundPlanet, false);
        SetLayerEnabled(backgroundSunSystem, false);
    }
    // Written before the machine switches, so code run by the state change reads the new mode.
    _currentCameraMode = newMode;
    if (FastSM* machine = _fastSM.get()) machine->ChangeState(state);
    // These two lines only switch layers on: going from PlanetSelect to Orbit adds the planet
    // layer and leaves the sun system enabled.
    if (newMode == CameraMode::PlanetSelect) SetLayerEnabled(backgroundSunSystem, true);
    if (newMode == CameraMode::Orbit || newMode == CameraMode::PlanetIntro) SetLayerEnabled(backgroundPlanet, true);
}

void CameraController::UpdateComposition() {
    FastSM* machine = _fastSM.get();
    if (!machine) return;
    // Goes straight to the machine, because ChangeCameraMode returns early for the mode that is
    // already current.
    if (FastSM::StateBase* current = machine->GetCurrentState()) machine->ChangeState(current);
}

void CameraController::SetCameraClipping(CameraClippingStyles clippingStyle) {
    Engine::Debug::Log("#CameraController# set clipping " + Zephyn::ToString(clippingStyle));
    const int index = static_cast<int>(clippingStyle);
    // The style's value is the row index, so the rows of kClipping must keep the order of the
    // enumeration. With two rows, 2 already throws, before the camera or a layer is touched.
    if (index < 0 || index >= static_cast<int>(std::size(kClipping)))
        throw Engine::ArgumentOutOfRangeException("clippingStyle");
    const Clipping& c = kClipping[index];
    if (Engine::Camera* camera = _camera.get()) {
        camera->nearClipPlane = c.nearClip;
        camera->farClipPlane = c.farClip;
    }
    auto place = [](const Engine::Ref<Engine::Renderer>& layer, float distance) {
        // Replaces the whole local position, so a layer's sideways offset is lost: PlanetSelect
        // puts the galaxy layer at 270 straight ahead.
        if (Engine::Renderer* r = layer.get()) r->transform()->SetLocalPosition(Engine::Vector3::forward * distance);
    };
    place(backgroundGalaxy, c.galaxy);
    place(backgroundSunSystem, c.sunSystem);
    place(backgroundPlanet, c.planet);
}

void CameraController::SetOrthographic(float value) {
    if (Engine::Camera* camera = _camera.get()) camera->orthographicSize = value;
}

CameraBaseZoom* CameraController::CurrentZoom() const {
    const FastSM* machine = _fastSM.get();
    // The machine hands out its general state type. No current state, or one that is not a zoom,
    // gives null, and the callers then do nothing.
    return machine ? dynamic_cast<CameraBaseZoom*>(machine->GetCurrentState()) : nullptr;
}

void CameraController::SetLerpDuration(float duration) {
    // Must follow ChangeCameraMode: entering a state copies its authored duration again, so a
    // value set earlier is lost.
    if (CameraBaseZoom* zoom = CurrentZoom()) zoom->SetLerpDuration(duration);
}

void CameraController::SetTransitionDone() {
    if (CameraBaseZoom* zoom = CurrentZoom()) zoom->SetLerpDone();
}

bool CameraController::IsLandscape() const {
    const Engine::Camera* camera = _camera.get();
    return camera && camera->pixelWidth() > camera->pixelHeight();
}

void CameraController::Update() {
    // The sum is not stored back, so the kick never leaks into the normal size: 8 with a kick of 1
    // shows 9 and settles at 8 again.
    if (Engine::Camera* camera = _camera.get()) camera->orthographicSize = _orthoNormal + _orthoAdd;
}

void CameraController::LateUpdate() {
    if (!_camera) return;
    // Takes away a share of twice the frame time: at 0.02 s a kick of 1 falls to 0.96. The clamp
    // makes a frame of 0.5 s or longer end at 0 instead of swinging to the other sign.
    _orthoAdd -= _orthoAdd * Engine::Mathf::Clamp01(2.0f * Engine::Time::deltaTime());
}

void CameraController::SetLayerEnabled(const Engine::Ref<Engine::Renderer>& layer, bool enabled) {
    if (Engine::Renderer* r = layer.get()) r->SetEnabled(enabled);
}

void CameraController::Refresh(const Engine::Ref<Engine::Renderer>& layer, Engine::MaterialPropertyBlock& block) {
    // Reads the renderer's present overrides into the block; without a renderer the block keeps
    // what it held.
    if (const Engine::Renderer* r = layer.get()) r->GetPropertyBlock(block);
}

void CameraController::Apply(const Engine::Ref<Engine::Renderer>& layer, const Engine::MaterialPropertyBlock& block) {
    if (Engine::Renderer* r = layer.get()) r->SetPropertyBlock(block);
}

}  // namespace Zephyn
