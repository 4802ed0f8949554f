#include "audio/Conductor.h"

#include <algorithm>
#include <cmath>

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "world/Planet.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::Conductor)

namespace {
Ref<Conductor> gInstance;

bool HasSteps(const PatternObject* pattern) { return pattern && !pattern->patternSteps.empty(); }
}  // namespace

Conductor* Conductor::Instance() { return gInstance.get(); }

void Conductor::Awake() { gInstance = this; }

void Conductor::Start() {
    if (Metronome* clock = Metronome::Instance()) {
        clock->OnNextBar.Add(this, &Conductor::OnNextBar);
        _clock = clock;
    } else {
        Debug::LogWarning("#AudioSystem# the conductor found no metronome; the harmony will not follow the bars");
    }
    _scaleOverridden = false;
}

void Conductor::OnDestroy() {
    if (Metronome* clock = _clock.get()) clock->OnNextBar.Remove(this, &Conductor::OnNextBar);
    if (gInstance.raw() == this) gInstance = nullptr;
}

void Conductor::LoadNewPlanet(Planet* planet) {
    PatternObject* pattern = planet ? planet->patternObject.get() : nullptr;
    if (!HasSteps(pattern)) {
        // Without a step there is no scale to take and no bar to apply; keep the harmony playing.
        Debug::LogWarning(std::string("#AudioSystem# LoadNewPlanet: ") +
                          (planet ? "the planet \"" + planet->name() + "\" has no pattern steps" : "no planet") +
                          "; the harmony stays as it was");
        return;
    }
    _currentPattern = pattern;
    _currentPatternStep = 0;
    _scale = pattern->patternSteps[0].scale;
    _planetLoaded = true;
    _scaleOverridden = false;
    _rootOverridden = false;
}

void Conductor::OnNextBar() {
    if (!_planetLoaded) return;
    PatternObject* pattern = _currentPattern.get();
    if (!HasSteps(pattern)) return;  // refused on the way in; only a destroyed asset gets here
    if (_currentPatternStep >= int(pattern->patternSteps.size())) _currentPatternStep = 0;
    const PatternObject::PatternStep& step = pattern->patternSteps[size_t(_currentPatternStep)];
    if (!_rootOverridden) _rootNote = step.rootNote;
    if (!_scaleOverridden) _scale = step.scale;
    _currentPatternStep = (_currentPatternStep + 1) % int(pattern->patternSteps.size());
}

int Conductor::GetScaledNote(int noteStep) const {
    const ScaleObject* scale = _scale.get();
    if (!scale || scale->notes.empty()) return 0;
    const int n = int(scale->notes.size());
    // The index wraps downward for negative degrees (floor modulo, in float as the tables were made),
    // while the octave truncates toward zero.
    const float step = float(noteStep);
    const float count = float(n);
    const float wrapped = std::clamp(step - std::floor(step / count) * count, 0.0f, count);
    // A float remainder can round up to n for very large degrees: that is the next octave's root.
    const int index = std::min(int(wrapped), n - 1);
    const int octave = noteStep / n;
    return scale->notes[size_t(index)] + octave * 12 + _rootNote;
}

void Conductor::OverrideScale(ScaleObject* newScale) {
    _scale = newScale;
    _scaleOverridden = true;
}

void Conductor::OverridePattern(PatternObject* patternObject) {
    if (!HasSteps(patternObject)) {
        Debug::LogWarning("#AudioSystem# OverridePattern: the pattern has no steps; the harmony stays as it was");
        return;
    }
    _currentPattern = patternObject;
    _currentPatternStep = 0;
}

void Conductor::OverrideRootNote(int newRoot) {
    _rootNote = newRoot;
    _rootOverridden = true;
}

}  // namespace Zephyn::AudioSystem
