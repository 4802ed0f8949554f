#pragma once
// The harmony of the moment: a root note and a scale that turn scale degrees into semitone numbers.
// A planet's pattern gives one root and scale per bar; overrides pin the scale or the root.
#include "audio/PatternObject.h"
#include "audio/ScaleObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn {
class Planet;
}

namespace Zephyn::AudioSystem {

class Metronome;
class ScalePlayer;

class Conductor : public Engine::Behaviour {
    ZE_OBJECT(Conductor, "Zephyn.AudioSystem.Conductor", Engine::Behaviour)

public:
    // The conductor; null before one is created.
    static Conductor* Instance();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // Follows the planet's pattern from its first step: its scale at once, its root note from the
    // next bar on; clears both overrides. A planet without a usable pattern is logged and ignored.
    void LoadNewPlanet(Planet* planet);
    // The bar handler: applies the current pattern step and moves to the next.
    void OnNextBar();
    // The semitone number of a scale degree; 0 while there is no usable scale.
    int GetScaledNote(int noteStep) const;
    // Pins the scale; bars leave it alone until the next planet is loaded.
    void OverrideScale(ScaleObject* newScale);
    // Follows another pattern from its first step; the override flags stay as they are.
    void OverridePattern(PatternObject* patternObject);
    // Pins the root note until the next planet is loaded.
    void OverrideRootNote(int newRoot);

    int rootNote() const { return _rootNote; }
    ScaleObject* scale() const { return _scale.get(); }
    PatternObject* currentPattern() const { return _currentPattern.get(); }
    int currentPatternStep() const { return _currentPatternStep; }
    bool planetLoaded() const { return _planetLoaded; }
    bool scaleOverridden() const { return _scaleOverridden; }
    bool rootOverridden() const { return _rootOverridden; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class ScalePlayer;

    int _rootNote = 0;
    Engine::Ref<ScaleObject> _scale;
    Engine::Ref<PatternObject> _currentPattern;
    int _currentPatternStep = 0;
    bool _planetLoaded = false;
    bool _scaleOverridden = false;
    bool _rootOverridden = false;
    Engine::Ref<Metronome> _clock;
};

}  // namespace Zephyn::AudioSystem
