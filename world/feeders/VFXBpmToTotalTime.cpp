/*
 * Ticks from the metronome supply the whole quarters and Update supplies the fraction between
 * them; their sum goes to the effect. OnTick4 arrives only between Subscribe and Unsubscribe, and
 * the _subscribed flag makes repeated calls to either harmless.
 */
#include "world/feeders/VFXBpmToTotalTime.h"

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::VFXBpmToTotalTime)

using AudioSystem::Metronome;

void VFXBpmToTotalTime::OnEnable() { Subscribe(); }
// Tries again for a metronome that did not exist yet at OnEnable.
void VFXBpmToTotalTime::Start() { Subscribe(); }
void VFXBpmToTotalTime::OnDisable() { Unsubscribe(); }
void VFXBpmToTotalTime::OnDestroy() { Unsubscribe(); }

void VFXBpmToTotalTime::Subscribe() {
    if (_subscribed) return;
    Metronome* clock = Metronome::Instance();
    if (!clock) return;
    _cycleLength = static_cast<float>(clock->GetLength(Metronome::TickRate::Sub4));
    _time = 0.0f;
    clock->OnTick4.Add(this, &VFXBpmToTotalTime::OnTick4);
    _subscribed = true;
}

void VFXBpmToTotalTime::Unsubscribe() {
    if (!_subscribed) return;
    if (Metronome* clock = Metronome::Instance()) clock->OnTick4.Remove(this, &VFXBpmToTotalTime::OnTick4);
    // Cleared even when the metronome is already gone, so a later enable can subscribe afresh.
    _subscribed = false;
}

void VFXBpmToTotalTime::OnTick4() {
    if (const Metronome* clock = Metronome::Instance())
        _cycleLength = static_cast<float>(clock->GetLength(Metronome::TickRate::Sub4));
    // Dropping the fraction as the count goes up keeps frame-time drift from building up across
    // beats.
    _counter = 0.0f;
    _ticks = _ticks >= kMaxTicks ? 0 : _ticks + 1;
}

void VFXBpmToTotalTime::Update() {
    // A clock without a tempo yet has no quarter to count in.
    if (_cycleLength > 0.0f) _counter += Engine::Time::deltaTime() / _cycleLength;
    // With a quarter of 0.5 s, a 0.1 s frame adds 0.2, so seven ticks and one such frame give 7.2.
    _time = static_cast<float>(_ticks) + _counter;
    if (Engine::VisualEffect* effect = effectGraph.get()) effect->SetFloat("_ScriptTime", _time);
}

}  // namespace Zephyn
