/*
 * Loads a system's planets from a queue, hangs them on orbit rings, and moves, colours, reveals
 * and hides them together with their sun. LoadPlanets fills the queue, LoadNextPlanet starts one
 * request, and its completion runs OnPlanetInstantiated, which calls LoadNextPlanet again until
 * the queue is empty. The resulting _loadedPlanets list is what the reveal, hide, rotate and
 * completion methods walk, skipping references that resolve to null. Init must run before a colour
 * can reach the sun, because it finds the renderer. Update then places the system each frame
 * relative to _trackTransform.
 */
#include "world/SunSystem.h"

#include "audio/PatternObject.h"
#include "audio/ScaleObject.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "flow/GameHandler.h"
#include "foundation/UniqueId.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Easing.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::SunSystem)

namespace {
// The platform's "high" background loading priority.
constexpr int kHighLoadingPriority = 4;

// Null while there is no camera controller, so callers test the result and fall back to an
// untransformed direction.
Engine::Camera* GameCamera() {
    CameraController* controller = CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

bool CameraIsLandscape() {
    const CameraController* controller = CameraController::Instance();
    return controller && controller->IsLandscape();
}

ProgressHandler* Progress() { return ProgressHandler::Instance(); }

// The id is looked up on the first call and kept, so colour fades don't repeat the lookup at each
// step.
int BaseColorId() {
    static const int id = Engine::Shader::PropertyToID("_BaseColor");
    return id;
}

int ColorId() {
    static const int id = Engine::Shader::PropertyToID("_Color");
    return id;
}

// The platform's colour equality: transparent black within a squared distance of 1e-10.
bool IsUnset(const Engine::Color& c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 9.9999994e-11f; }

using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;
}  // namespace

std::string SunSystem::SunSystemID() const {
    const UniqueId* id = GetComponent<UniqueId>();
    return id ? id->uniqueId : std::string();
}

bool SunSystem::IsComplete() const {
    ProgressHandler* progress = Progress();
    return progress && progress->SunSystemIsCompleted(SunSystemID());
}

void SunSystem::Init() {
    Engine::GameObject* sun = sunObject.get();
    if (!sun) return;
    _sunRenderer = sun->GetComponentInChildren<Engine::Renderer>(true);
    _sunPropertyBlock = Engine::MaterialPropertyBlock();
    // Once unparented, the sun no longer shares this object's active state or lifetime. That is
    // why Activate, DeActivate and HideSunSystem switch both objects, and why OnDestroy destroys
    // the sun separately.
    sun->transform()->SetParent(nullptr, true);
    sun->SetActive(false);
}

void SunSystem::LoadPlanets(std::function<void(float)> progress, std::function<void()> onDone) {
    // Only the counts are compared. A system with no references and no planets matches as 0 == 0,
    // so onDone runs inside this call and no progress is reported.
    if (_loadedPlanets.size() == planetsInSystemReferences.size()) {
        Engine::Debug::Log("did already load");
        if (onDone) onDone();
        return;
    }
    // The queue is a copy that loading consumes. The authored list stays whole, because its size
    // is the total for the progress and the ring weights.
    _objectsToLoad = planetsInSystemReferences;
    _loadProgressCallback = std::move(progress);
    _onLoadComplete = std::move(onDone);
    ReportProgress();
    LoadNextPlanet();
}

void SunSystem::ReportProgress() {
    if (!_loadProgressCallback) return;
    const float total = float(planetsInSystemReferences.size());
    // With three references the reports are 0, 1/3, 2/3 and 1, since the queue holds 3, 2, 1 and
    // then 0 paths. A total of zero reports 1 instead of dividing by zero.
    _loadProgressCallback(total > 0 ? 1.0f - float(_objectsToLoad.size()) / total : 1.0f);
}

void SunSystem::LoadNextPlanet() {
    if (_objectsToLoad.empty()) {
        if (_onLoadComplete) _onLoadComplete();
        return;
    }
    Engine::Application::SetBackgroundLoadingPriority(kHighLoadingPriority);
    const std::string next = _objectsToLoad.front();
    // The path leaves the queue before its request starts, so a template that fails is not tried
    // again in this run.
    _objectsToLoad.erase(_objectsToLoad.begin());
    // The request may finish after this system is gone, so the callback holds a Ref and resolves
    // it first. Without a system nobody would keep the handle, so the callback releases it itself.
    Engine::Ref<SunSystem> self(this);
    Engine::InstantiateHandle::Start(next).OnCompleted([self](Engine::InstantiateHandle handle) {
        if (SunSystem* system = self.get())
            system->OnPlanetInstantiated(handle);
        else
            handle.Release();
    });
}

void SunSystem::OnPlanetInstantiated(Engine::InstantiateHandle handle) {
    Engine::GameObject* instance = handle.Result();
    Planet* planet = instance ? instance->GetComponent<Planet>() : nullptr;
    // An instance without a Planet component counts as a failure too. The handle is released here
    // because it never reaches loadedHandles, and the queue moves on so that onDone still runs.
    if (!handle.succeeded() || !planet) {
        Engine::Debug::LogError("Failed to load planet! " + gameObject()->name());
        handle.Release();
        LoadNextPlanet();
        return;
    }
    // The index counts planets that loaded, not places in the authored list. If the second of
    // three templates fails, the third gets index 1, and with it the second orbit distance and
    // start direction.
    const int i = int(_loadedPlanets.size());
    // From here on the handle belongs to loadedHandles, and OnDestroy releases it.
    loadedHandles.push_back(handle);
    _loadedPlanets.emplace_back(planet);

    const float references = float(planetsInSystemReferences.size());
    OrbitPlanet* ring = orbitPlanetTemplate.get() ? Engine::Instantiate(orbitPlanetTemplate.get(), transform()) : nullptr;
    if (ring) {
        // Inner rings weigh more: with three references the weights are 1, 2/3 and 1/3.
        ring->SetRotateWeight((references - float(i)) / 3.0f);
        instance->transform()->SetParent(ring->transform(), false);
    } else {
        Engine::Debug::LogError("#SunSystem# " + gameObject()->name() + " has no orbit ring template");
        instance->transform()->SetParent(transform(), false);
    }
    planet->SetPlanetOrbit(ring);
    planet->indexInSunSystem = i;
    // Float division: an integer ratio would flatten every portrait screen to one unit.
    const float unit = CameraIsLandscape() ? 8.0f : 8.0f * float(Engine::Screen::width()) / float(Engine::Screen::height());
    // In landscape the unit is 8, giving distances 13, 21 and 29. On a 1080 by 1920 portrait
    // screen it is 8 * 0.5625 = 4.5, giving 9.5, 14 and 18.5, so the orbits shrink with the
    // screen's width.
    planet->SetOrbitDistance(unit * float(i + 1) + 5.0f);
    planet->Init(this);

    // The size check lets planetPositionsLocal be shorter than the planet list; an index past its
    // end starts from a default vector.
    Engine::Vector3 direction =
        size_t(i) < planetPositionsLocal.size() ? Engine::Vector3::Normalize(planetPositionsLocal[size_t(i)]) : Engine::Vector3();
    // The authored direction goes from camera space to world space and then into this system's
    // space, so the planet appears in the same place on screen however the camera is turned at
    // load time. Without a camera it is read as a world direction.
    if (Engine::Camera* camera = GameCamera()) direction = camera->transform()->TransformDirection(direction);
    direction = transform()->InverseTransformDirection(direction);
    // The start distances are 15, 20 and 25 for indices 0, 1 and 2, separate from the orbit
    // distances set above.
    planet->SetLocalPosition(direction * (float(i + 1) * 5.0f + 10.0f));

    planet->SetPlanetActive(false);
    planet->SetOrbitSpeed(float(Engine::Random::Range(10, 30)));
    // A loaded planet stays switched off until RevealPlanets turns its object on.
    instance->SetActive(false);
    ReportProgress();
    // The next request starts only after this planet is fully set up, which keeps _loadedPlanets
    // in the order of the authored list.
    LoadNextPlanet();
}

// Uses fixed distances instead of ones derived from an index, and parents the planet to the system
// rather than to its ring. The planet is a direct copy of the given template, so no handle is
// added to loadedHandles.
void SunSystem::LoadSinglePlanet(Planet* planetTemplate) {
    if (!planetTemplate) return;
    OrbitPlanet* ring = orbitPlanetTemplate.get() ? Engine::Instantiate(orbitPlanetTemplate.get(), transform()) : nullptr;
    Planet* planet = Engine::Instantiate(planetTemplate, transform());
    if (!planet) return;
    _loadedPlanets.emplace_back(planet);
    planet->SetPlanetOrbit(ring);
    planet->Init(this);
    planet->SetLocalPosition(Engine::Random::onUnitSphere() * 15.0f);
    planet->SetPlanetActive(false);
    planet->SetOrbitDistance(12.0f);
    planet->indexInSunSystem = 0;
    planet->SetOrbitSpeed(float(Engine::Random::Range(20, 30)));
    planet->SetIsAssembled(true, 0.0f);
    planet->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void SunSystem::Activate() {
    if (Engine::GameObject* sun = sunObject.get()) {
        // Drops any target set earlier through SetTrackTarget, so an activated system starts out
        // following its own sun.
        _trackTransform = sun->transform();
        sun->SetActive(true);
    }
    gameObject()->SetActive(true);
}

void SunSystem::DeActivate() {
    if (Engine::GameObject* sun = sunObject.get()) sun->SetActive(false);
    gameObject()->SetActive(false);
}

void SunSystem::HideSunSystem() {
    gameObject()->SetActive(false);
    if (Engine::GameObject* sun = sunObject.get()) sun->SetActive(false);
    for (const auto& ref : _loadedPlanets)
        if (Planet* planet = ref.get()) planet->HidePlanet();
}

void SunSystem::HidePlanets(bool instant) {
    if (instant) {
        for (const auto& ref : _loadedPlanets)
            if (Planet* planet = ref.get()) planet->transform()->SetLocalPosition(Engine::Vector3());
        return;
    }
    Engine::Ref<SunSystem> self(this);
    // This tween and the delayed switch-off run on the Ticker directly, not on the tracker from
    // SunSystemAnimation, so StopAnimation does not affect them. Each resolves the Ref again
    // because the system may be gone by the time it runs.
    Ticker::Tween(2.0f, [self](float) {
        SunSystem* system = self.get();
        Engine::Transform* track = system ? system->_trackTransform.get() : nullptr;
        if (track) system->transform()->SetPosition(track->position());
    });
    for (const auto& ref : _loadedPlanets)
        if (Planet* planet = ref.get()) planet->UnExplode();
    Ticker::DelayedAction(1.0f, [self] {
        if (SunSystem* system = self.get()) system->DeActivate();
    });
}

Heddlow::Utilities::Ticker::Tracker& SunSystem::SunSystemAnimation() {
    // The tracker is created on first use, so StopAnimation can be called before any reveal has
    // run.
    if (!_sunSystemAnimation) _sunSystemAnimation.emplace();
    return *_sunSystemAnimation;
}

void SunSystem::RevealPlanets(bool fromSunSelect) {
    // A point on the unit sphere read as degrees: a tilt of at most a degree per axis.
    const Engine::Quaternion start = Engine::Quaternion::Euler(Engine::Random::onUnitSphere());
    // Ends a reveal rotation that is still running; otherwise two tweens would write different
    // rotations to the same transform.
    SunSystemAnimation().Stop();
    Engine::Ref<SunSystem> self(this);
    SunSystemAnimation().Tween(2.0f, [self, start](float t) {
        if (SunSystem* system = self.get())
            system->transform()->SetRotation(Engine::Quaternion::Slerp(start, Engine::Quaternion::identity, t));
    });
    for (const auto& ref : _loadedPlanets) {
        Planet* planet = ref.get();
        if (!planet) continue;
        planet->SetIsRendering(true);
        // Undoes the inactive state left by loading before the planet's own reveal is called.
        planet->gameObject()->SetActive(true);
        if (fromSunSelect)
            planet->RevealFromSunSelect();
        else
            planet->RevealFromZoomedPlanet();
    }
}

void SunSystem::RevealPlanetsFromSunSelect() { RevealPlanets(true); }

void SunSystem::RevealPlanetsFromZoomedPlanet() { RevealPlanets(false); }

void SunSystem::StopAnimation() { SunSystemAnimation().Stop(); }

void SunSystem::SetSunColor(const Engine::Color& color) {
    // The block stores the colour even when there is no renderer, and the timed overload reads it
    // back as the start of its fade.
    _sunPropertyBlock.SetColor(BaseColorId(), color);
    if (Engine::Renderer* renderer = _sunRenderer.get()) renderer->SetPropertyBlock(_sunPropertyBlock);
}

void SunSystem::SetSunColor(const Engine::Color& color, float duration) {
    Engine::Color start = _sunPropertyBlock.GetColor(BaseColorId());
    // Only a colour near zero in all four channels counts as unset. Opaque black sums to 1 because
    // of its alpha, so a fade can start from it.
    if (IsUnset(start)) {
        const Engine::Renderer* renderer = _sunRenderer.get();
        const Engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
        start = material ? material->GetColor(ColorId()) : Engine::Color(0, 0, 0, 0);
    }
    Engine::Ref<SunSystem> self(this);
    // Each step goes through the immediate overload and so updates the block. A later fade
    // therefore starts from the colour reached so far.
    Ticker::Tween(duration, [self, start, color](float t) {
        if (SunSystem* system = self.get()) system->SetSunColor(Engine::Color::Lerp(start, color, t));
    });
}

void SunSystem::UpdateSunColor() {
    GameHandler* root = GameHandler::UnsafeInstance();
    const Planet* planet = root ? root->CurrentPlanet() : nullptr;
    const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr;
    if (style) SetSunColor(style->sunColor);
}

void SunSystem::RotateSunSystem(const Engine::Vector2& rotation) {
    for (const auto& ref : _loadedPlanets)
        if (Planet* planet = ref.get())
            if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->Rotate(rotation);
}

void SunSystem::ResetRotation() {
    for (const auto& ref : _loadedPlanets)
        if (Planet* planet = ref.get())
            if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->ResetRotation();
}

void SunSystem::SetPlanetHilightState(bool state) {
    if (state == _isHilighted) return;
    _isHilighted = state;
    Engine::GameObject* sun = sunObject.get();
    if (!sun) return;
    // The scale is read when the change is requested, so a run starts from the sun's actual size
    // rather than assuming 8 or 12.
    const Engine::Vector3 from = sun->transform()->localScale();
    const float s = state ? 12.0f : 8.0f;
    const Engine::Vector3 to(s, s, s);
    Engine::Ref<Engine::GameObject> sunRef(sun);
    Ticker::Tween(0.25f, [sunRef, from, to](float t) {
        if (Engine::GameObject* go = sunRef.get()) go->transform()->SetLocalScale(Engine::Vector3::LerpUnclamped(from, to, t));
    });
}

void SunSystem::SetTrackTarget(Engine::Transform* target) { _trackTransform = target; }

void SunSystem::SetTrackTarget(Engine::GameObject* target) { _trackTransform = target ? target->transform() : nullptr; }

void SunSystem::PingPlanet(Planet* planet, float pushDuration) {
    GameHandler* root = GameHandler::UnsafeInstance();
    // The rings come from the root's current system, which need not be this one. The pinged
    // planet's own ring is pushed too if that system has it loaded.
    const SunSystem* current = root ? root->CurrentSunSystem() : nullptr;
    if (!planet || !current) return;
    const Engine::Vector2 origin = planet->GetScreenPosition();
    for (const auto& ref : current->_loadedPlanets)
        if (Planet* other = ref.get())
            if (OrbitPlanet* ring = other->OrbitPlanet()) ring->PushDots(origin, 6, 200, pushDuration);
}

bool SunSystem::GetIsAnimating() const {
    for (const auto& ref : _loadedPlanets)
        if (const Planet* planet = ref.get();
            planet && (planet->IsAnimating() || planet->IsDoingVictoryLap() || planet->IsExploding()))
            return true;
    return false;
}

bool SunSystem::SunSystemCompletedFully() const {
    int count = 0;
    for (const auto& ref : _loadedPlanets)
        if (const Planet* planet = ref.get(); planet && planet->PlanetIsFullyCompleted()) ++count;
    // Compared with three rather than with the list's size, so an empty or partly loaded system
    // gives false instead of passing with nothing left to complete.
    return count == 3;
}

bool SunSystem::AllPlanetsCleared() const {
    int count = 0;
    for (const auto& ref : _loadedPlanets)
        if (const Planet* planet = ref.get(); planet && planet->PlanetIsCompleted()) ++count;
    return count == 3;
}

Planet* SunSystem::GetPlanetFromPlanetData(const PlanetDataObject* data) const {
    for (const auto& ref : _loadedPlanets)
        if (Planet* planet = ref.get(); planet && planet->planetDataObject.get() == data) return planet;
    return nullptr;
}

void SunSystem::Update() {
    GameHandler* root = GameHandler::UnsafeInstance();
    SunSystem* current = root ? root->CurrentSunSystem() : nullptr;
    if (!current) return;
    // The fallback is the current system's sun, not this system's own, so a system without a
    // target lines up with the one being shown.
    if (!_trackTransform.get())
        if (Engine::GameObject* sun = current->sunObject.get()) _trackTransform = sun->transform();
    Engine::Transform* track = _trackTransform.get();
    // Following something of its own (a sun not yet unparented by Init) would chase it every frame.
    if (!track || track->IsChildOf(transform())) return;
    Engine::Vector3 forward = Engine::Vector3::forward;
    if (Engine::Camera* camera = GameCamera()) forward = camera->transform()->forward();
    // With the default offset of 5, a target at (1, 0, 0) and a camera looking along (0, 0, 1) put
    // the system at (1, 0, 5), just behind the target as the camera sees it.
    transform()->SetPosition(track->position() + forward * trackOffset);
}

void SunSystem::OnDestroy() {
    for (Engine::InstantiateHandle& handle : loadedHandles) handle.Release();
    loadedHandles.clear();
    // Init took the sun out of this hierarchy, so it would otherwise outlive the system.
    if (Engine::GameObject* sun = sunObject.get()) Destroy(sun);
}

}  // namespace Zephyn
