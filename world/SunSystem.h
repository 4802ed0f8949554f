#pragma once
// An instantiated sun system: a sun with its three planets. The root object instantiates the
// system's template the first time the system is entered and keeps the instance in its cache; the
// instance loads its planets one after another from their templates, hides and shows them, colours
// its sun and answers the completion questions of its planets.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/AsyncInstantiate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Material.h"
#include "foundation/utilities/Ticker.h"
#include "world/SunSystemDataObject.h"

namespace Engine {
class Renderer;
}

namespace Zephyn {

class OrbitPlanet;
class Planet;
namespace AudioSystem {
class PatternObject;
class ScaleObject;
}  // namespace AudioSystem

class SunSystem : public Engine::Behaviour {
    ZE_OBJECT(SunSystem, "Zephyn.SunSystem", Engine::Behaviour)

public:
    // Authored: the template of a planet's orbit ring.
    Engine::Ref<OrbitPlanet> orbitPlanetTemplate;
    // Authored: the planet templates to load, in order (content paths of templates).
    std::vector<std::string> planetsInSystemReferences;
    // Authored: the system's sun; unparented and switched off at Init.
    Engine::Ref<Engine::GameObject> sunObject;
    Engine::Ref<SunSystemDataObject> sunSystemData;
    // Authored: per planet index, the direction in camera space in which the planet starts.
    std::vector<Engine::Vector3> planetPositionsLocal;
    // Authored: the scale and pattern the conductor uses while the system's planets play.
    Engine::Ref<AudioSystem::ScaleObject> sunSystemScale;
    Engine::Ref<AudioSystem::PatternObject> sunSystemPattern;
    float trackOffset = 5.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("orbitPlanetTemplate", orbitPlanetTemplate);
        v("planetsInSystemReferences", planetsInSystemReferences);
        v("sunObject", sunObject);
        v("sunSystemData", sunSystemData);
        v("planetPositionsLocal", planetPositionsLocal);
        v("sunSystemScale", sunSystemScale);
        v("sunSystemPattern", sunSystemPattern);
        v("trackOffset", trackOffset);
    }

    // The uniqueId of the object's UniqueId component; empty when it has none.
    std::string SunSystemID() const;
    // Whether the progress store reports the system completed; false without a store. Asking may
    // register the system completed (its three planets are), which saves.
    bool IsComplete() const;
    // The loaded planets in load order.
    const std::vector<Engine::Ref<Planet>>& LoadedPlanets() const { return _loadedPlanets; }
    // Replaces the loaded planets without loading (tools and tests that place planets by hand).
    void SetLoadedPlanets(std::vector<Engine::Ref<Planet>> planets) { _loadedPlanets = std::move(planets); }

    // Takes the sun's renderer, unparents the sun and switches it off.
    void Init();
    // Loads every planet template, one at a time. progress (0 to 1) is reported before the first
    // load and after each planet that loaded; one that fails is logged and skipped. onDone runs once
    // the queue is empty. A loaded system only calls onDone. Either callback may be empty.
    void LoadPlanets(std::function<void(float)> progress, std::function<void()> onDone);
    // Development start: adds one planet from a template, with a ring of its own, assembled at once.
    void LoadSinglePlanet(Planet* planet);
    // Follows the own sun; switches the system and its sun on.
    void Activate();
    // Switches the sun and the system off.
    void DeActivate();
    // Switches the system and its sun off and hides every planet.
    void HideSunSystem();
    // Instant: every planet back to its ring's centre. Otherwise the planets fall into the sun
    // while the system stays on its track for 2 s, and the system switches off after 1 s.
    void HidePlanets(bool instant);
    // The planets burst out of the sun, or come back from a zoomed planet, while the system turns
    // from a small random rotation to none over 2 s.
    void RevealPlanetsFromSunSelect();
    void RevealPlanetsFromZoomedPlanet();
    // Stops the reveal rotation where it is.
    void StopAnimation();
    // Writes the sun's "_BaseColor" at once.
    void SetSunColor(const Engine::Color& color);
    // Fades the sun's "_BaseColor" to color over duration seconds, from its override or, while it
    // has none, from its material's "_Color".
    void SetSunColor(const Engine::Color& color, float duration);
    // The current planet's style colour; nothing without a current planet or style.
    void UpdateSunColor();
    // Every planet's orbit ring turns by the drag amount, or eases back.
    void RotateSunSystem(const Engine::Vector2& rotation);
    void ResetRotation();
    // When changed, the sun's scale runs to 12 (set) or 8 over 0.25 s.
    void SetPlanetHilightState(bool state);
    // Follows another object's position instead of the own sun; null falls back to the current
    // system's sun.
    void SetTrackTarget(Engine::Transform* target);
    void SetTrackTarget(Engine::GameObject* target);
    // The rings of the root's current system push their dots away from the planet's screen place.
    void PingPlanet(Planet* planet, float pushDuration);
    // Some planet animates, does its victory lap or bursts out.
    bool GetIsAnimating() const;
    // Exactly three loaded planets fully completed, or completed.
    bool SunSystemCompletedFully() const;
    bool AllPlanetsCleared() const;
    // The first loaded planet with this data asset, or null.
    Planet* GetPlanetFromPlanetData(const PlanetDataObject* data) const;

    // Each frame: at what it follows plus the camera's forward times trackOffset.
    void Update() override;
    // Releases every planet it loaded and destroys its unparented sun (cache eviction).
    void OnDestroy() override;

private:
    void LoadNextPlanet();
    void OnPlanetInstantiated(Engine::InstantiateHandle handle);
    void ReportProgress();
    void RevealPlanets(bool fromSunSelect);
    Heddlow::Utilities::Ticker::Tracker& SunSystemAnimation();

    Engine::Ref<Engine::Renderer> _sunRenderer;
    Engine::MaterialPropertyBlock _sunPropertyBlock;
    std::vector<std::string> _objectsToLoad;
    std::function<void()> _onLoadComplete;
    std::function<void(float)> _loadProgressCallback;
    Engine::Ref<Engine::Transform> _trackTransform;
    std::vector<Engine::Ref<Planet>> _loadedPlanets;
    std::vector<Engine::InstantiateHandle> loadedHandles;
    bool _isHilighted = false;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _sunSystemAnimation;
};

}  // namespace Zephyn
