#pragma once
// A planet of a sun system: it carries its six puzzles and its harmony pattern, and it is what the
// puzzles ask for their identifier, style and index.
#include <string>
#include <vector>

#include "audio/PatternObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

namespace Zephyn {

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

private:
    void CalculatePlanetCenter();

    std::vector<Engine::Ref<PuzzleController>> _puzzles;
    Engine::Ref<PuzzleController> _currentPuzzle;
    bool _isPlanetActive = false;
    bool _isAssembled = true;
    bool _planetScoreUpdated = false;
    int _initialPlanetScore = 0;
    int _currentAngle = 0;
    Engine::Vector3 _initialLocalPosition;
    float _orbitDistance = -1.0f;
    float _initialOrbitDistance = -1.0f;
    float _currentOrbitSpeed = -1.0f;
    float _initialOrbitSpeed = -1.0f;
};

}  // namespace Zephyn
