#pragma once
// A planet of a sun system: it carries its six puzzles and its harmony pattern, and it is what the
// puzzles ask for their identifier, style and index.
#include <string>
#include <vector>

#include "audio/PatternObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Zephyn {

class OrbitPlanet;
class PlanetCore;
class PlanetDataObject;
class PlanetStyle;
class PlanetStyleObject;
class PuzzleController;
class TutorialMessageObject;
namespace AudioSystem {
class AudioEventTrigger;
}

class Planet : public Engine::Behaviour {
    ZE_OBJECT(Planet, "Zephyn.Planet", Engine::Behaviour)

public:
    // The harmony pattern handed to the conductor when the planet becomes active.
    Engine::Ref<AudioSystem::PatternObject> patternObject;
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
    // Authored: the title object that the camera compositions place beside the planet.
    Engine::Ref<Engine::GameObject> Header;
    // Authored: the planet's core; may be null.
    Engine::Ref<Zephyn::PlanetCore> planetCore;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("_puzzles", _puzzles);
        v("patternObject", patternObject);
        v("planetDataObject", planetDataObject);
        v("planetStyle", planetStyle);
        v("assembleLongTrigger", assembleLongTrigger);
        v("rotateEvent", rotateEvent);
        v("disablePlanetBroken", disablePlanetBroken);
        v("tutorialMessagePathOnPath", tutorialMessagePathOnPath);
        v("Header", Header);
        v("planetCore", planetCore);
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

    // Every puzzle plays its loop again, and the next bar may start the planet's loop.
    void StartMusic();
    // Every puzzle stops playing; the music stays off until StartMusic.
    void StopMusic();
    bool MusicStopped() const { return _musicStopped; }

    // The orbit ring that carries the planet, set by the sun system; null until then.
    void SetPlanetOrbit(Zephyn::OrbitPlanet* orbit);
    Zephyn::OrbitPlanet* OrbitPlanet() const { return _orbitPlanet.get(); }
    // The transform of the ring's planet holder, which the camera compositions move; null without
    // a ring or holder.
    Engine::Transform* GetPlanetHolderTransform() const;

private:
    std::vector<Engine::Ref<PuzzleController>> _puzzles;
    Engine::Ref<PuzzleController> _currentPuzzle;
    Engine::Ref<Zephyn::OrbitPlanet> _orbitPlanet;
    bool _musicStopped = false;
};

}  // namespace Zephyn
