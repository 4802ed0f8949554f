/*
 * Plays a looping rhythm for one planet by hanging OnTick on one of the metronome's five grid
 * events. Init has to hand over the planet before Play, which otherwise does nothing. A tick looks
 * at one pattern step; an "on" step asks the player for a note and schedules the ring's pulse to
 * match it. Stop leaves both step counters alone, so a later Play carries on where the rhythm left
 * off.
 */
#include "world/PlanetOrbitAudio.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/SunSystem.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PlanetOrbitAudio)

using AudioSystem::Metronome;

namespace {

Engine::Event<>& TickOf(Metronome& clock, Metronome::TickRate rate) {
    switch (rate) {
        case Metronome::TickRate::Sub2: return clock.OnTick2;
        case Metronome::TickRate::Sub4: return clock.OnTick4;
        case Metronome::TickRate::Sub8: return clock.OnTick8;
        case Metronome::TickRate::Sub16: return clock.OnTick16;
        case Metronome::TickRate::Sub32: return clock.OnTick32;
    }
    throw Engine::ArgumentOutOfRangeException("playbackRate");
}

}  // namespace

void PlanetOrbitAudio::Init(Planet* planet) { _planet = planet; }

void PlanetOrbitAudio::Play() {
    const Planet* planet = _planet.get();
    if (!planet || !planet->PlanetIsFullyCompleted()) return;
    const AudioSystem::PuzzleAudioPlayerBase* player = audioPlayer.get();
    Metronome* clock = Metronome::Instance();
    if (!player || !clock) return;
    // Resolved before Stop, so a rate that throws leaves an earlier subscription as it was.
    Engine::Event<>& tick = TickOf(*clock, player->playbackRate);
    // Each entry into the system view plays the rhythm again: one subscription at a time.
    Stop();
    tick.Add(this, &PlanetOrbitAudio::OnTick);
    _subscribed = true;
}

void PlanetOrbitAudio::Stop() {
    _subscribed = false;
    Metronome* clock = Metronome::Instance();
    if (!clock) return;
    // The player's rate may have changed since Play, so the handler is taken off all five events
    // and not just the one the rate names now.
    for (Engine::Event<>* tick : {&clock->OnTick2, &clock->OnTick4, &clock->OnTick8, &clock->OnTick16, &clock->OnTick32})
        tick->Remove(this, &PlanetOrbitAudio::OnTick);
}

void PlanetOrbitAudio::OnDestroy() { Stop(); }

void PlanetOrbitAudio::OnTick() {
    if (debug) Engine::Debug::Log(std::to_string(_patternStep));
    // Authored without steps there is nothing to walk.
    if (pattern.empty()) return;
    // Keeps the index in range if the pattern has become shorter: step 12 with 8 entries becomes
    // 4.
    _patternStep %= int(pattern.size());
    if (!pattern[size_t(_patternStep)]) {
        _patternStep = (_patternStep + 1) % int(pattern.size());
        return;
    }
    AudioSystem::PuzzleAudioPlayerBase* player = audioPlayer.get();
    Metronome* clock = Metronome::Instance();
    if (player && clock) {
        // The delayed action captures the planet, not this component, and looks up ring and sun
        // system only when it runs, as they may have changed by then.
        Engine::Ref<Planet> planet = _planet;
        // The ring pulses when the note is heard, not when it is asked for.
        Heddlow::Utilities::Ticker::DelayedAction(clock->GetTimeToNextPlay(player->playbackRate), [planet] {
            const Planet* p = planet.get();
            OrbitPlanet* ring = p ? p->OrbitPlanet() : nullptr;
            if (!ring) return;
            const GameHandler* root = GameHandler::UnsafeInstance();
            const SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
            const SunSystemDataObject* data = system ? system->sunSystemData.get() : nullptr;
            ring->PulseOrbit(data ? data->defaultSunColor : Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        });
        Engine::AudioMixerGroup* group = nullptr;
        if (const AudioManager* mixer = AudioManager::Instance()) group = mixer->planetMainMixerChannel.get();
        player->PlayNote(_sequenceStep, group);
    }
    // With the pattern on, off, off, on, four ticks bring the pattern step back to 0 but raise the
    // sequence step by only 2.
    _patternStep = (_patternStep + 1) % int(pattern.size());
    ++_sequenceStep;
}

}  // namespace Zephyn
