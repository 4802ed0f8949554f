#pragma once
// The one game camera of the world scene, on the camera rig. It owns the orthographic camera, the
// three full-screen background layers in front of it (galaxy, sun system, planet), the white
// overlay of the intro transition and the zoom-mode machine (one zoom state per camera mode).
// Game states switch the mode, pick a clipping preset and fade the layers around what they zoom
// to; the size the camera shows is the normal size plus a pinch kick, written once per frame.
// Everything that needs the camera (hit tests, orbit dots, billboards, compositions) reaches it
// through Instance()->Camera().
//
// The controller writes shader values only through its per-renderer override blocks, never on
// shared materials (the planet layer's material swap aside). Fades are untracked tweens: a second
// fade of a layer started while one runs does not cancel it.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "world/CameraZoomStates.h"

namespace Zephyn {

class FastSM;

class CameraController : public Engine::Behaviour {
    ZE_OBJECT(CameraController, "Zephyn.CameraController", Engine::Behaviour)

public:
    enum class CameraMode {
        PuzzleSolving = 0,
        Orbit = 1,
        PlanetSelect = 2,
        GalaxySelect = 3,
        JamMode = 4,
        None = 5,
        PlanetPreview = 6,
        PlanetIntro = 7,
        Title = 8
    };
    enum class CameraClippingStyles { SunSelect = 0, PlanetSelect = 1 };

    // Authored: the background layers (children of the camera) and the transition overlay; each
    // can be null, which skips its writes.
    Engine::Ref<Engine::Renderer> backgroundGalaxy;
    Engine::Ref<Engine::Renderer> backgroundSunSystem;
    Engine::Ref<Engine::Renderer> backgroundPlanet;
    Engine::Ref<Engine::Renderer> transitionRenderer;

    // Authored: the nine zoom modes' target sizes, durations and compositions.
    CameraZoomOrbit planetOrbit;
    CameraZoomPlanetSelect planetSelect;
    CameraZoomPuzzleSolving puzzleSolving;
    CameraZoomSunSystemSelect sunSystemSelect;
    CameraZoomJamMode jamModeJamming;
    CameraZoomPlanetPreview planetPreview;
    CameraZoomPlanetIntro cameraZoomPlanetIntro;
    CameraZoomTitle cameraZoomTitle;
    CameraZoomNone cameraZoomNone;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("backgroundGalaxy", backgroundGalaxy);
        v("backgroundSunSystem", backgroundSunSystem);
        v("backgroundPlanet", backgroundPlanet);
        v("transitionRenderer", transitionRenderer);
        v("planetOrbit", planetOrbit);
        v("planetSelect", planetSelect);
        v("puzzleSolving", puzzleSolving);
        v("sunSystemSelect", sunSystemSelect);
        v("jamModeJamming", jamModeJamming);
        v("planetPreview", planetPreview);
        v("cameraZoomPlanetIntro", cameraZoomPlanetIntro);
        v("cameraZoomTitle", cameraZoomTitle);
        v("cameraZoomNone", cameraZoomNone);
    }

    // Shader property ids of "_ScreenPositionFade", "_GlowSizeAdjust", "_GlowPower", "_Fade" and
    // "_BaseColor".
    static const int ScreenPositionFadeID;
    static const int GlowSizeAdjustID;
    static const int GlowPowerID;
    static const int FadeID;
    static const int BaseColorID;

    // The controller registered when its component was created; null before the game scene exists
    // (nothing creates one on demand).
    static CameraController* Instance();

    // The game camera; null until Init has found one.
    Engine::Camera* Camera() const { return _camera.get(); }

    // Set-up, once at game start: the first camera on the rig or among its children (inactive ones
    // included), the override blocks with both fading layers cleared, and the zoom-mode machine
    // with its nine states. No mode is entered yet. A second call only looks for the camera again.
    void Init();

    // Throws ArgumentOutOfRangeException ("newMode") for a value outside CameraMode. The mode
    // already current changes nothing.
    void ChangeCameraMode(CameraMode newMode);
    CameraMode GetCameraMode() const { return _currentCameraMode; }
    // Exits and re-enters the current zoom state, so it captures its objects and compositions anew.
    void UpdateComposition();
    // Logs the style, then applies its clip range and layer distances; throws
    // ArgumentOutOfRangeException ("clippingStyle") after the log for a value outside the styles.
    void SetCameraClipping(CameraClippingStyles clippingStyle);

    // The normal size (world units, half the view's height) and the pinch kick on top of it; the
    // kick is replaced, not added to, and decays late in each frame.
    void SetOrthoSize(float value) { _orthoNormal = value; }
    void AddOrthoSize(float value) { _orthoAdd = value; }
    float OrthoNormal() const { return _orthoNormal; }
    float OrthoAdd() const { return _orthoAdd; }
    // Writes the camera's size at once, bypassing normal size and kick: the next frame's size
    // write replaces it, so it serves as the start of a zoom mode entered in the same frame.
    void SetOrthographic(float value);
    // For the current zoom state's present ease only; nothing when none is current.
    void SetLerpDuration(float duration);
    // Finishes the current zoom state's ease at once (for animation events).
    void SetTransitionDone();
    // Whether the camera is wider than tall in pixels; a square view and no camera answer false.
    bool IsLandscape() const;

    // Background layers. Positions are viewport points; durations seconds of scaled time.
    void FadeInGalaxyBackground();
    void FadeOutGalaxyBackground(float duration);
    void FadeInSunSystemBackground();
    void FadeOutSunSystemBackground();
    void FadeOutSunSystemBackground(Engine::Vector2 radialPosition, float duration);
    void SetPlanetBackground();
    // backgroundFadePosition is a world point.
    void SetBackgroundColor(Engine::Color backgroundColor, Engine::Color colorGlow, Engine::Vector3 backgroundFadePosition,
                            float fadeAmount);
    void SetGlowParameters(float power, float sizeAdjust);

    // The intro's white overlay: opaque at once, then out over 1.5 s.
    void InitTransition();
    void TransitionOut();

    // The zoom-mode machine; null before Init.
    FastSM* StateMachine() const { return _fastSM.get(); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    CameraBaseZoom* StateOf(CameraMode mode);
    CameraBaseZoom* CurrentZoom() const;
    // The viewport point of a world point through the game camera; none without a camera.
    std::optional<Engine::Vector3> Viewport(const Engine::Vector3& world) const;
    // The current planet's viewport point; none without a planet or camera.
    std::optional<Engine::Vector3> CurrentPlanetViewport() const;
    void FadeOutSunSystem(std::optional<Engine::Vector2> radialPosition, float duration);
    static void SetLayerEnabled(const Engine::Ref<Engine::Renderer>& layer, bool enabled);
    static void Refresh(const Engine::Ref<Engine::Renderer>& layer, Engine::MaterialPropertyBlock& block);
    static void Apply(const Engine::Ref<Engine::Renderer>& layer, const Engine::MaterialPropertyBlock& block);

    CameraMode _currentCameraMode = CameraMode::None;
    Engine::Ref<Engine::Camera> _camera;
    Engine::MaterialPropertyBlock _backgroundBlockGalaxy;
    Engine::MaterialPropertyBlock _backgroundBlockSunSystem;
    Engine::MaterialPropertyBlock _materialPropertyBlockTransition;
    Engine::Ref<FastSM> _fastSM;
    float _orthoAdd = 0.0f;
    float _orthoNormal = 8.0f;
};

// "Orbit", "None", ...; the number for a value outside the enumeration.
std::string ToString(CameraController::CameraMode mode);
std::string ToString(CameraController::CameraClippingStyles style);

}  // namespace Zephyn
