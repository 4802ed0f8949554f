#pragma once
// The rhythm a fully completed planet plays while it orbits: a pattern of 16 on/off steps walked
// on the ticks of its note player's grid. On an "on" step the player's next note sounds on the
// planet channel and the planet's ring pulses in the sun's colour when that note is heard.
#include <vector>

#include "audio/PuzzleAudioPlayerBase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn {

class Planet;

class PlanetOrbitAudio : public Engine::Behaviour {
    ZE_OBJECT(PlanetOrbitAudio, "Zephyn.PlanetOrbitAudio", Engine::Behaviour)

public:
    // Authored; without a player the rhythm is silent and never starts.
    Engine::Ref<AudioSystem::PuzzleAudioPlayerBase> audioPlayer;
    // Authored, 16 steps in the game data; an empty pattern plays nothing.
    std::vector<bool> pattern;
    // Logs the pattern step of every tick.
    bool debug = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("audioPlayer", audioPlayer);
        v("pattern", pattern);
        v("debug", debug);
    }

    void Init(Planet* planet);
    // Starts walking the pattern on the player's grid, for a fully completed planet only. Throws
    // ArgumentOutOfRangeException ("playbackRate") for a grid outside the five note values.
    void Play();
    void Stop();
    void OnTick();

    int PatternStep() const { return _patternStep; }
    // Counts the notes played; it is never wrapped (the player wraps it into its sequence).
    int SequenceStep() const { return _sequenceStep; }
    bool IsPlaying() const { return _subscribed; }

    void OnDestroy() override;

private:
    Engine::Ref<Planet> _planet;
    int _patternStep = 0;
    int _sequenceStep = 0;
    bool _subscribed = false;
};

}  // namespace Zephyn
