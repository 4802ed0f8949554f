#pragma once
// One sun of the galaxy view: the marker of a sun system before the system is loaded. It knows
// whether its system is open and finished (asking the progress store), circles the screen centre on
// its own orbit once the system is finished, and carries every animation of the galaxy view: the
// locked and unlocked size and colour, the delayed unlock, the flight to the camera when picked,
// the push outward when another sun is picked, the controller bounce, the tap bump and the victory
// lap. The galaxy manager builds one per sun system and keeps it for the whole run.
//
// Shown unlocked (_isUnlocked) is presentation only; whether the player may enter the system is
// IsUnlocked(). Times are seconds of scaled frame time; sizes are the uniform scale of sunGFX.
#include <functional>
#include <optional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualEffect.h"
#include "foundation/utilities/Ticker.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

class SunSystem;
class OrbitSun;
namespace AudioSystem {
class AudioEventTrigger;
}

class SunObject : public Engine::Behaviour {
    ZE_OBJECT(SunObject, "Zephyn.SunObject", Engine::Behaviour)

public:
    using RequiredSunData = Zephyn::RequiredSunData;

    // The first system of the game: always open, and the one every other system also waits for.
    static constexpr const char* FirstSunSystemID = "01SunSystemKalimba_ba2d0fd9-7bb8-475f-8644-e06900da6464";

    // The system's template and data asset, given when the galaxy is built; either can be null in
    // unfinished content (a sun without data is never unlocked).
    Engine::Ref<SunSystem> sunSystem;
    Engine::Ref<SunSystemDataObject> sunSystemData;
    // Authored looks: the body, the material shown while its colour fades, the locked look, and the
    // glow behind the body (coloured with it).
    Engine::Ref<Engine::Renderer> sunRenderer;
    Engine::Ref<Engine::Material> sunColorTransitionMaterial;
    Engine::Ref<Engine::Material> sunColorLockedMaterial;
    // Radius of the sun's orbit in world units, set by Init.
    float orbitDistance = 0.0f;
    // Degrees per second; drawn when the galaxy is built.
    float initialOrbitSpeed = 1.0f;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioEventUnlock;
    Engine::Ref<Engine::Renderer> sunBackgroundRenderer;
    // Played by the galaxy state while the view shows a completed system.
    Engine::Ref<AudioSystem::AudioEventTrigger> audioCompletedAmbience;
    // Authored: sunGFXHolder carries the place on the orbit, sunGFX (its child) the size and the
    // selection offset.
    Engine::Ref<Engine::GameObject> sunGFXHolder;
    Engine::Ref<Engine::GameObject> sunGFX;
    Engine::Ref<OrbitSun> orbitSun;
    // Speed boost over the victory lap, read at 0..1 and clamped to 0..1.
    Engine::AnimationCurve victoryLapCurve;
    // Selection sparkle with the exposed bool "IsSelected".
    Engine::Ref<Engine::VisualEffect> selectedParticles;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioVictoryLap;
    Engine::AnimationCurve selectBounceCurve;
    Engine::AnimationCurve deSelectCurve;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("sunSystem", sunSystem);
        v("sunSystemData", sunSystemData);
        v("sunRenderer", sunRenderer);
        v("sunColorTransitionMaterial", sunColorTransitionMaterial);
        v("sunColorLockedMaterial", sunColorLockedMaterial);
        v("orbitDistance", orbitDistance);
        v("initialOrbitSpeed", initialOrbitSpeed);
        v("audioEventUnlock", audioEventUnlock);
        v("sunBackgroundRenderer", sunBackgroundRenderer);
        v("audioCompletedAmbience", audioCompletedAmbience);
        v("sunGFXHolder", sunGFXHolder);
        v("sunGFX", sunGFX);
        v("orbitSun", orbitSun);
        v("victoryLapCurve", victoryLapCurve);
        v("selectedParticles", selectedParticles);
        v("audioVictoryLap", audioVictoryLap);
        v("selectBounceCurve", selectBounceCurve);
        v("deSelectCurve", deSelectCurve);
    }

    // Queries.
    // The progress store's answer for the system; it may register the system completed and save.
    // False without data or a store.
    bool IsCompleted() const;
    // Whether the player may enter the system: the first system always; one without requirements;
    // otherwise every required system and the first system completed. A requirement without its
    // asset counts as met; a sun without data is never unlocked.
    bool IsUnlocked() const;
    // The first requirement whose system is not completed (never one without its asset); null when
    // every requirement is met.
    const RequiredSunData* GetRequiredSystemsToUnlock() const;
    // Uniform sizes: locked 8 (landscape layout) or 6; unlocked 15 or 10; the idle size is the
    // unlocked one when shown unlocked or completed, doubled while selected.
    Engine::Vector3 GetLockedScale() const;
    Engine::Vector3 GetUnlockedScale() const;
    Engine::Vector3 GetIdleScale() const;
    // The place on the orbit local to the galaxy view, turned into the camera's view plane; z is 0
    // in orbit and the sun's depth otherwise.
    Engine::Vector3 GetLocalIdlePosition() const;
    // The graphics holder in screen pixels of the game camera; zero without a camera.
    Engine::Vector2 GetSunScreenPosition() const;
    float CurrentOrbitSpeed() const { return _currentOrbitSpeed; }
    int SunIndex() const { return _index; }
    bool IsSelectable() const { return _isSelectable; }
    bool DoingVictoryLap() const { return _doingVictoryLap; }
    bool IsExploding() const { return _isExploding; }
    bool IsSelected() const { return _isSelected; }
    // Presentation flags, for the galaxy view and tests.
    bool IsShownUnlocked() const { return _isUnlocked; }
    bool IsShownCompleted() const { return _isCompleted; }
    bool IsInOrbit() const { return _isInOrbit; }
    bool IsFocused() const { return _isFocused; }
    bool IsHidden() const { return _isHidden; }
    bool OrbitIsPaused() const { return _orbitIsPaused; }
    bool DidVictoryLap() const { return _didVictoryLap; }
    float CurrentAngle() const { return _currentAngle; }
    float Depth() const { return _depth; }

    // Set-up, once per sun when the galaxy is built: orbit radius from the index, a random depth
    // and angle, the locked look and the orbit ring.
    void Init(int index);
    // Shows the sun unlocked after delay seconds (0 or below: at once, without sound and without
    // touching selectability). Nothing once shown unlocked, nor for a sun without data.
    void SetUnlocked(float delay);
    // Picked (state set): flies to the camera and grows; otherwise back to the idle place and
    // size. callback (may be empty) runs on arrival.
    void SetFocus(bool state, std::function<void()> callback = {});
    // Pushed outward when another sun is picked; false does nothing.
    void SetHidden(bool state);
    // Arrival on a later entry of the galaxy view, and on the first (after the fly-in).
    void OnEnter();
    void ExplosionDone();
    // Once per run: 5 s of faster orbit with its sound; the sun cannot be picked meanwhile.
    void DoVictoryLap();
    // Late in each frame: a completed sun in orbit advances clockwise and takes its place.
    void UpdatePosition();
    // Places the graphics holder (local to the sun).
    void SetPosition(const Engine::Vector3& local);
    void SetScale(const Engine::Vector3& size);
    // Animated: 0.5 s with bounce ease-out on the size tracker.
    void SetScale(const Engine::Vector3& size, bool animate);
    void SetScaleAndColor(bool animate);
    // Without animation the body takes the final material; with it the colour fades over 1 s.
    void SetSunColor(bool animate);
    // Controller cursor (controller mode only): bounce toward direction, doubled size, sparkle.
    void SetSelected(const Engine::Vector2& direction);
    void DeSelect();
    // Bounces away along direction (unless zero); staySelected keeps the size and sparkle.
    void DeSelect(const Engine::Vector2& direction, bool staySelected);
    // Tap feedback: 0.5 s from 1.125 times the present scale back to it.
    void Bump();
    void SetOrbitSpeed(float speed) { _currentOrbitSpeed = speed; }
    void SetOrbitPaused(bool state) { _orbitIsPaused = state; }
    void SetIsCompleted(bool state) { _isCompleted = state; }
    void SetIsExploding(bool state) { _isExploding = state; }

    void Start() override;
    void LateUpdate() override;

private:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;

    Tracker& ColorTracker();
    Tracker& SelectTracker();
    Tracker& SizeTracker();
    Tracker& UnlockTracker();
    Tracker& VictoryLapTracker();
    Engine::Camera* GameCamera() const;
    // The look a finished colour fade settles on.
    Engine::Material* FinalMaterial() const;
    // Offsets the body from its holder toward distance units along direction, over duration.
    void Bounce(const Engine::Vector2& direction, float distance, float duration, const Engine::AnimationCurve* curve);

    bool _isUnlocked = false;
    bool _isCompleted = false;
    mutable Engine::Ref<Engine::Camera> _camera;
    Engine::Color _sunColor{0, 0, 0, 0};
    bool _isInOrbit = false;
    float _currentAngle = 0.0f;
    bool _isFocused = false;
    bool _isHidden = false;
    float _currentOrbitSpeed = 0.0f;
    bool _didVictoryLap = false;
    bool _orbitIsPaused = false;
    int _index = 0;
    bool _isSelectable = false;
    float _depth = 0.0f;
    bool _doingVictoryLap = false;
    bool _isSelected = false;
    bool _isExploding = false;

    std::optional<Tracker> _colorTracker;
    std::optional<Tracker> _selectTracker;
    std::optional<Tracker> _sizeTracker;
    std::optional<Tracker> _unlockTracker;
    std::optional<Tracker> _victoryLapTracker;
};

}  // namespace Zephyn
