#pragma once
// The particles of one visual effect, simulated on the CPU in world space: bursts on plays and
// events, a steady rate while the effect emits, then each particle ages, moves and fades as its
// graph's description says. Stepped only by the window back end (headless nothing is drawn, so
// nothing is simulated); the same records and steps always give the same particles.
#include <cstddef>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/VisualEffectAsset.h"

namespace Engine {

class VisualEffect;

struct Particle {
    Vector3 position;
    // World units a second.
    Vector3 velocity;
    // Seconds since birth, and the seconds it lives.
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(int seed = 1);

    // Takes the effect's records since the last step (plays, events, stops, reinits), then
    // advances dt seconds of effect time: emits, ages, moves and drops the dead. origin is the
    // effect's world position. dt is clamped to 0..1/3 s; 0 only takes the records.
    void Step(const VisualEffect& effect, const ParticleSettings& settings, const Vector3& origin, float dt);

    const std::vector<Particle>& particles() const { return _particles; }
    int aliveCount() const { return static_cast<int>(_particles.size()); }
    // Colour and edge length (world units) of a particle at its present age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    void TakeRecords(const VisualEffect& effect);
    void Emit(int count, const VisualEffect& effect, const Vector3& origin);
    void UseSettings(const ParticleSettings& settings);

    ParticleSettings _checked;
    const ParticleSettings* _source = nullptr;
    std::vector<Particle> _particles;
    std::size_t _historyCursor = 0;
    int _pendingBursts = 0;
    bool _pendingClear = false;
    float _rateCarry = 0.0f;
    Color _colorStart, _colorEnd;
    RandomGenerator _random;
};

}  // namespace Engine
