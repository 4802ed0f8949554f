/*
 * Step drives everything here: it adopts the settings, turns the effect's new history records into
 * pending bursts or a pending clear, ages and moves the survivors, and only then emits. Bursts and
 * the steady rate both go through Emit, which holds the list to the particle limit. ColorOf and
 * SizeOf read the colours and settings left by the last Step, so they belong after it.
 */
#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Vector4.h"
#include "engine/render/VisualEffect.h"

namespace Engine {

ParticleSimulation::ParticleSimulation(int seed) : _random(seed) {}

// The checked copy is made only when the address of the settings changes. Space for the full limit
// is reserved here and Emit stays within that limit, so its push_back does not reallocate.
void ParticleSimulation::UseSettings(const ParticleSettings& settings) {
    if (_source == &settings) return;
    _source = &settings;
    _checked = settings.Checked();
    _particles.reserve(static_cast<std::size_t>(_checked.maxParticles));
    // Emit appends at the end and Step keeps the order, so a lower limit cuts the most recently
    // born.
    if (_particles.size() > static_cast<std::size_t>(_checked.maxParticles))
        _particles.resize(static_cast<std::size_t>(_checked.maxParticles));
}

void ParticleSimulation::TakeRecords(const VisualEffect& effect) {
    const auto& history = effect.history();
    // A cleared history starts the count again; records lost in between are simply missed.
    if (history.size() < _historyCursor) _historyCursor = 0;
    for (; _historyCursor < history.size(); ++_historyCursor) {
        const VisualEffectRecord& r = history[_historyCursor];
        switch (r.kind) {
            case VisualEffectRecord::Kind::Play:
                if (_checked.burstOnPlay) ++_pendingBursts;
                break;
            case VisualEffectRecord::Kind::Event:
            case VisualEffectRecord::Kind::InitialEvent:
                if (!_checked.burstEvent.empty() && r.name == _checked.burstEvent) ++_pendingBursts;
                break;
            // A reinit cancels bursts queued by earlier records, while later ones still count:
            // with burstOnPlay set, play, reinit, play leaves one burst and a clear.
            case VisualEffectRecord::Kind::Reinit:
                _pendingClear = true;
                _pendingBursts = 0;
                _rateCarry = 0.0f;
                break;
            default:
                break;
        }
    }
}

void ParticleSimulation::Emit(int count, const VisualEffect& effect, const Vector3& origin) {
    const ParticleSettings& a = _checked;
    Vector3 direction = a.direction;
    if (!a.directionProperty.empty() && effect.HasVector3(a.directionProperty)) direction = effect.GetVector3(a.directionProperty);
    direction = direction.normalized();
    if (direction == Vector3::zero) direction = Vector3::up;
    // With a limit of 100 and 95 alive, a count of 10 makes only 5. The inner min keeps the
    // unsigned subtraction from wrapping.
    const std::size_t room = static_cast<std::size_t>(a.maxParticles) - std::min(_particles.size(), static_cast<std::size_t>(a.maxParticles));
    const std::size_t n = std::min(room, static_cast<std::size_t>(std::max(0, count)));
    for (std::size_t i = 0; i < n; ++i) {
        Particle p;
        p.position = origin + (a.shapeRadius > 0 ? _random.insideUnitSphere() * a.shapeRadius : Vector3::zero);
        Vector3 d = Vector3::Lerp(direction, _random.onUnitSphere(), a.spread).normalized();
        // A random direction opposite to the main one can cancel it out at a spread of 0.5; the
        // particle then takes the main direction.
        if (d == Vector3::zero) d = direction;
        p.velocity = d * (a.speed + _random.value() * a.speedRandom);
        p.lifetime = a.lifetime + _random.value() * a.lifetimeRandom;
        _particles.push_back(p);
    }
}

void ParticleSimulation::Step(const VisualEffect& effect, const ParticleSettings& settings, const Vector3& origin, float dt) {
    UseSettings(settings);
    // NaN would pass through std::clamp unchanged, so it is caught first. An infinite dt becomes 0
    // too, not the upper limit.
    if (!std::isfinite(dt)) dt = 0.0f;
    dt = std::clamp(dt, 0.0f, 1.0f / 3.0f);
    TakeRecords(effect);
    // This runs after the records are read and before anything is emitted, so a burst recorded
    // after the reinit lands in the emptied list and survives.
    if (_pendingClear) {
        _particles.clear();
        _pendingClear = false;
    }

    // Age and move what lives, dropping the dead in place (order kept, nothing allocated).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity changes before position, so the move uses the new velocity: from rest, a
        // gravity of -8 over 0.25 s gives velocity -2 and a move of -0.5.
        p.velocity += _checked.gravity * dt;
        p.position += p.velocity * dt;
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    // Newborns start at age zero on the frame they are made, so a burst shows at once.
    for (; _pendingBursts > 0; --_pendingBursts) Emit(_checked.burstCount, effect, origin);
    // Only the steady rate depends on playing and on the two optional properties; the bursts above
    // are made regardless, and take their share of the room first.
    bool emitting = effect.isPlaying() && _checked.rate > 0.0f;
    if (emitting && !_checked.emitWhileBool.empty()) emitting = effect.GetBool(_checked.emitWhileBool);
    if (emitting && !_checked.emitWhileFloat.empty()) emitting = effect.GetFloat(_checked.emitWhileFloat) > 0.0f;
    if (emitting) {
        // The fraction is carried to the next step: a rate of 20 with dt 0.125 adds 2.5, so two
        // are born and 0.5 stays, and the next step reaches 3 and makes three.
        _rateCarry += _checked.rate * dt;
        const int whole = static_cast<int>(std::min(_rateCarry, static_cast<float>(ParticleSettings::kMaxParticles)));
        _rateCarry -= static_cast<float>(whole);
        Emit(whole, effect, origin);
    } else {
        // The leftover fraction is dropped, so a later restart counts from zero.
        _rateCarry = 0.0f;
    }

    // Both colours start from the settings again on every step, so an override lasts only while
    // the effect has the property.
    _colorStart = _checked.colorStart;
    _colorEnd = _checked.colorEnd;
    if (!_checked.colorProperty.empty() && effect.HasVector4(_checked.colorProperty)) {
        const Vector4 c = effect.GetVector4(_checked.colorProperty);
        if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) {
            // The property replaces red, green and blue at both ends but leaves alpha alone, so a
            // fade in the settings still works. A value of (20, 0.5, -1) becomes (16, 0.5, 0).
            _colorStart.r = _colorEnd.r = std::clamp(c.x, 0.0f, 16.0f);
            _colorStart.g = _colorEnd.g = std::clamp(c.y, 0.0f, 16.0f);
            _colorStart.b = _colorEnd.b = std::clamp(c.z, 0.0f, 16.0f);
        }
    }
}

Color ParticleSimulation::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Color::Lerp(_colorStart, _colorEnd, t);
}

// Linear in the share of life used: at age 1 of 4, a size going from 2 to 0 is 1.5.
float ParticleSimulation::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return _checked.sizeStart + (_checked.sizeEnd - _checked.sizeStart) * t;
}

}  // namespace Engine
