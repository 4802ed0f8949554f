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
#include "world/CameraController.h"
#include "world/Planet.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::SunSystem)

namespace {
// The platform's "high" background loading priority.
constexpr int kHighLoadingPriority = 4;

Engine::Camera* GameCamera() {
    CameraController* controller = CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

bool CameraIsLandscape() {
    Engine::Camera* camera = GameCamera();
    if (camera) return camera->pixelWidth() > camera->pixelHeight();
    return Engine::Screen::width() > Engine::Screen::height();
}

ProgressHandler* Progress() { return ProgressHandler::Instance(); }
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
    sun->transform()->SetParent(nullptr, true);
    sun->SetActive(false);
}

void SunSystem::LoadPlanets(std::function<void(float)> progress, std::function<void()> onDone) {
    if (_loadedPlanets.size() == planetsInSystemReferences.size()) {
        Engine::Debug::Log("did already load");
        if (onDone) onDone();
        return;
    }
    _objectsToLoad = planetsInSystemReferences;
    _loadProgressCallback = std::move(progress);
    _onLoadComplete = std::move(onDone);
    ReportProgress();
    LoadNextPlanet();
}

void SunSystem::ReportProgress() {
    if (!_loadProgressCallback) return;
    const float total = float(planetsInSystemReferences.size());
    _loadProgressCallback(total > 0 ? 1.0f - float(_objectsToLoad.size()) / total : 1.0f);
}

void SunSystem::LoadNextPlanet() {
    if (_objectsToLoad.empty()) {
        if (_onLoadComplete) _onLoadComplete();
        return;
    }
    Engine::Application::SetBackgroundLoadingPriority(kHighLoadingPriority);
    const std::string next = _objectsToLoad.front();
    _objectsToLoad.erase(_objectsToLoad.begin());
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
    if (!handle.succeeded() || !planet) {
        Engine::Debug::LogError("Failed to load planet! " + gameObject()->name());
        handle.Release();
        LoadNextPlanet();
        return;
    }
    const int i = int(_loadedPlanets.size());
    loadedHandles.push_back(handle);
    _loadedPlanets.emplace_back(planet);

    instance->transform()->SetParent(transform(), false);
    planet->indexInSunSystem = i;
    const float unit = CameraIsLandscape() ? 8.0f : 8.0f * float(Engine::Screen::width()) / float(Engine::Screen::height());
    planet->SetOrbitDistance(unit * float(i + 1) + 5.0f);
    planet->Init(this);

    Engine::Vector3 direction =
        size_t(i) < planetPositionsLocal.size() ? Engine::Vector3::Normalize(planetPositionsLocal[size_t(i)]) : Engine::Vector3();
    if (Engine::Camera* camera = GameCamera()) direction = camera->transform()->TransformDirection(direction);
    direction = transform()->InverseTransformDirection(direction);
    planet->SetLocalPosition(direction * (float(i + 1) * 5.0f + 10.0f));

    planet->SetPlanetActive(false);
    planet->SetOrbitSpeed(float(Engine::Random::Range(10, 30)));
    instance->SetActive(false);
    ReportProgress();
    LoadNextPlanet();
}

void SunSystem::LoadSinglePlanet(Planet* planetTemplate) {
    if (!planetTemplate) return;
    Planet* planet = Engine::Instantiate(planetTemplate, transform());
    if (!planet) return;
    _loadedPlanets.emplace_back(planet);
    planet->Init(this);
    planet->SetLocalPosition(Engine::Random::onUnitSphere() * 15.0f);
    planet->SetPlanetActive(false);
    planet->SetOrbitDistance(12.0f);
    planet->indexInSunSystem = 0;
    planet->SetOrbitSpeed(float(Engine::Random::Range(20, 30)));
    planet->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void SunSystem::Activate() {
    if (Engine::GameObject* sun = sunObject.get()) {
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
}

void SunSystem::SetSunColor(const Engine::Color& color) {
    _sunPropertyBlock.SetColor("_BaseColor", color);
    if (Engine::Renderer* renderer = _sunRenderer.get()) renderer->SetPropertyBlock(_sunPropertyBlock);
}

void SunSystem::SetTrackTarget(Engine::Transform* target) { _trackTransform = target; }

bool SunSystem::SunSystemCompletedFully() const {
    int count = 0;
    for (const auto& ref : _loadedPlanets)
        if (const Planet* planet = ref.get(); planet && planet->PlanetIsFullyCompleted()) ++count;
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
    if (!_trackTransform.get())
        if (Engine::GameObject* sun = current->sunObject.get()) _trackTransform = sun->transform();
    Engine::Transform* track = _trackTransform.get();
    if (!track) return;
    Engine::Vector3 forward = Engine::Vector3::forward;
    if (Engine::Camera* camera = GameCamera()) forward = camera->transform()->forward();
    transform()->SetPosition(track->position() + forward * trackOffset);
}

void SunSystem::OnDestroy() {
    for (Engine::InstantiateHandle& handle : loadedHandles) handle.Release();
    loadedHandles.clear();
    if (Engine::GameObject* sun = sunObject.get()) Destroy(sun);
}

}  // namespace Zephyn
