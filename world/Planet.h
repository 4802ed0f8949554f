#pragma once
// A planet of a sun system: it carries its six puzzles and its harmony pattern, and it is what the
// puzzles ask for their identifier, style and index.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/PatternObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

class OrbitPlanet;
class PlanetDataObject;
class PlanetStyle;
class PlanetStyleObject;
class PuzzleController;
class SunSystem;
class TutorialMessageObject;
namespace AudioSystem {
class AudioEventTrigger;
}

class Planet : public Engine::Behaviour {
    ZE_OBJECT(Planet, "Zephyn.Planet", Engine::Behaviour)

public:
    // One planet to complete before this one is unlocked; it may belong to another sun system.
    struct RequiredPlanetData {
        Engine::Ref<PlanetDataObject> planetDataObject;
        Engine::Ref<Zephyn::PlanetStyleObject> planetStyle;

        template <class V>
        void Reflect(V& v) {
            v("planetDataObject", planetDataObject);
            v("planetStyle", planetStyle);
        }
    };

    // The harmony pattern handed to the conductor when the planet becomes active.
    Engine::Ref<AudioSystem::PatternObject> patternObject;
    // Tempo in beats per minute while the planet is active.
    int planetBPM = 100;
    Engine::Ref<PlanetDataObject> planetDataObject;
    // The holder of the planet's current style.
    Engine::Ref<PlanetStyle> planetStyle;
    // The long assemble sound of a puzzle that assembles after a delay.
    Engine::Ref<AudioSystem::AudioEventTrigger> assembleLongTrigger;
    // The sound of play moving into or back from a connected puzzle.
    Engine::Ref<AudioSystem::AudioEventTrigger> rotateEvent;
    // When set the planet never breaks and its grids build no fragment groups.
    bool disablePlanetBroken = false;
    // Shown after a slide ran into the path and was undone.
    Engine::Ref<TutorialMessageObject> tutorialMessagePathOnPath;
    // The planets to complete first; empty: unlocked from the start.
    std::vector<RequiredPlanetData> requiredPlanetsToUnlock;
    // The planet's place in its sun system, 0 for the first; set by the sun system.
    int indexInSunSystem = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("_puzzles", _puzzles);
        v("patternObject", patternObject);
        v("planetBPM", planetBPM);
        v("planetDataObject", planetDataObject);
        v("planetStyle", planetStyle);
        v("assembleLongTrigger", assembleLongTrigger);
        v("rotateEvent", rotateEvent);
        v("disablePlanetBroken", disablePlanetBroken);
        v("tutorialMessagePathOnPath", tutorialMessagePathOnPath);
        v("requiredPlanetsToUnlock", requiredPlanetsToUnlock);
    }

    // The planet's identifier, the first part of every puzzle id: the uniqueId of its UniqueId
    // component; empty when it has none.
    std::string PlanetID() const;
    // The planet's current style asset (its style holder's current style); null until it has one.
    Zephyn::PlanetStyleObject* PlanetStyleObject() const;

    // The planet's puzzles in their fixed order.
    const std::vector<Engine::Ref<PuzzleController>>& Puzzles() const { return _puzzles; }
    void SetPuzzles(std::vector<Engine::Ref<PuzzleController>> puzzles) { _puzzles = std::move(puzzles); }
    // 0-based index of the puzzle among the planet's puzzles; 0 when it is not one of them.
    int GetPuzzleIndex(PuzzleController* puzzle) const;

    // Makes p the planet's only active puzzle (every puzzle, in order, is told whether it is p). A
    // null p logs a warning and changes nothing.
    void ActivatePuzzle(PuzzleController* p);
    // No puzzle active: each one is deactivated and its fragments stop hiding.
    void DeActivatePuzzle();
    // The puzzle activated last; null after DeActivatePuzzle.
    PuzzleController* CurrentPuzzle() const { return _currentPuzzle.get(); }

    // What the progress store says of the planet; false without a store.
    bool PlanetIsCompleted() const;
    bool PlanetIsFullyCompleted() const;
    // Every required planet completed; an empty list is met.
    bool GetAccessRequirementsMet() const;
    bool UnLocked() const { return GetAccessRequirementsMet(); }
    // The number of puzzles scoring gold.
    int GetFullyCompletedPuzzlesCount() const;
    // 0.75 on all axes for a completed or unlocked planet, else 0.35.
    Engine::Vector3 GetCurrentScale() const;

    // Set-up by the sun system, once, after it placed the planet: the puzzles are linked and set
    // up, the planet's pivot moves to the centre of its contents, and the planet starts small and
    // broken (unless completed) with its grids fully broken.
    void Init(SunSystem* parentSystem);
    // While active the planet's puzzles play and take input, and the planet owns the tempo and the
    // conductor's harmony.
    void SetPlanetActive(bool state);
    bool IsPlanetActive() const { return _isPlanetActive; }
    // Whether more puzzles reached gold between the last activation and deactivation.
    bool PlanetScoreUpdated() const { return _planetScoreUpdated; }
    // Nothing for a completed planet or one that never breaks; else every puzzle breaks or
    // assembles at once (instant) or animated.
    void SetIsBroken(bool state, bool instant);

    // The rest position in the ring, and the orbit; the first value set is also the initial one.
    void SetLocalPosition(const Engine::Vector3& position) { _initialLocalPosition = position; }
    const Engine::Vector3& InitialLocalPosition() const { return _initialLocalPosition; }
    void SetOrbitDistance(float distance);
    void SetOrbitSpeed(float speed);
    float OrbitDistance() const { return _orbitDistance; }
    float InitialOrbitDistance() const { return _initialOrbitDistance; }
    float CurrentOrbitSpeed() const { return _currentOrbitSpeed; }
    float InitialOrbitSpeed() const { return _initialOrbitSpeed; }

    // The orbit ring that carries the planet, set by the sun system; null until then.
    void SetPlanetOrbit(Zephyn::OrbitPlanet* orbit);
    Zephyn::OrbitPlanet* OrbitPlanet() const { return _orbitPlanet.get(); }
    // The transform of the ring's planet holder, which the camera compositions move; null without
    // a ring or holder.
    Engine::Transform* GetPlanetHolderTransform() const;
    // Where the planet holder rests in its ring (local to the ring).
    Engine::Vector3 GetIdlePosition() const { return _initialLocalPosition; }
    // The planet's world position in screen pixels of the game camera; zero without a camera.
    Engine::Vector2 GetScreenPosition() const;

    // Views in the sun-system view.
    // The ring gives its dots back.
    void HidePlanet();
    // Switches the ring object (which holds the planet) on or off.
    void SetIsRendering(bool state);
    // Inactive, then the holder falls into the ring's centre over 0.5 s and the planet hides.
    void UnExplode();
    // The planet bursts out of the sun after a random 0.6 to 1.2 s, reaching its rest over 1 s.
    void RevealFromSunSelect();
    // Back from a zoomed planet: to its rest over 1 s.
    void RevealFromZoomedPlanet();
    void SetIsAssembled(bool state, float delay);
    bool IsAssembled() const { return _isAssembled; }
    bool IsAnimating() const { return _isAnimating; }
    bool IsExploding() const { return _isExploding; }
    bool IsDoingVictoryLap() const { return _isDoingVictoryLap; }
    bool IsSelectable() const { return _isSelectable; }
    bool IsHidden() const { return _isHidden; }

private:
    Heddlow::Utilities::Ticker::Tracker& ZoomTracker();
    Heddlow::Utilities::Ticker::Tracker& DelayedTracker();
    void MoveHolder(float duration, Heddlow::Utilities::Ticker::EasingFunction easing, Engine::Vector3 to,
                    Engine::Vector3 toScale, std::function<void()> onDone);
    void OnPlanetRevealed();

    void CalculatePlanetCenter();

    std::vector<Engine::Ref<PuzzleController>> _puzzles;
    Engine::Ref<PuzzleController> _currentPuzzle;
    bool _isPlanetActive = false;
    bool _isAssembled = true;
    bool _planetScoreUpdated = false;
    int _initialPlanetScore = 0;
    int _currentAngle = 0;
    Engine::Vector3 _initialLocalPosition;
    Engine::Ref<Zephyn::OrbitPlanet> _orbitPlanet;
    bool _isAnimating = false;
    bool _isExploding = false;
    bool _isDoingVictoryLap = false;
    bool _isSelectable = false;
    bool _isHidden = false;
    bool _isFocused = false;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _zoomAnimationTracker;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _delayedAnimationTracker;
    float _orbitDistance = -1.0f;
    float _initialOrbitDistance = -1.0f;
    float _currentOrbitSpeed = -1.0f;
    float _initialOrbitSpeed = -1.0f;
};

}  // namespace Zephyn
