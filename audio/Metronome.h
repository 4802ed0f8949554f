#pragma once
// The musical clock: a 4/4 bar of 32 thirty-second steps counted on the audio clock. Each frame it
// raises at most one step, once that step lies within the look-ahead of the audio clock; listeners
// schedule their notes at GetScheduledPlaytime, which lies ahead of the clock by up to the look-ahead.
#include <functional>

#include "audio/InstrumentObject.h"
#include "audio/RecorderEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class Metronome : public Engine::Behaviour {
    ZE_OBJECT(Metronome, "Zephyn.AudioSystem.Metronome", Engine::Behaviour)

public:
    // The note grids assets store; the values are these numbers.
    enum class TickRate { Sub2 = 20, Sub4 = 40, Sub8 = 80, Sub16 = 160, Sub32 = 320 };

    struct DebugSettings {
        bool debugBar = false;
        bool debug2 = false;
        bool debug4 = false;
        bool debug8 = false;
        bool debug16 = false;
        Engine::Ref<InstrumentObject> debugInstrument;

        template <class V>
        void Reflect(V& v) {
            v("debugBar", debugBar);
            v("debug2", debug2);
            v("debug4", debug4);
            v("debug8", debug8);
            v("debug16", debug16);
            v("debugInstrument", debugInstrument);
        }
    };

    // The place of a recorded note: a sixteenth step of its loop and a drift in seconds.
    struct StepTiming {
        int step = 0;
        float drift = 0.0f;
        StepTiming(int step_, float drift_) : step(step_), drift(drift_) {}
    };

    // Receives the development notes of the debug switches; the sample player installs itself here.
    using DebugNoteSink = std::function<void(const Recorder::Event&, InstrumentObject*)>;
    static void SetDebugNoteSink(DebugNoteSink sink);

    // The clock; null before one is created.
    static Metronome* Instance();

    // Quarter notes per minute.
    int Bpm = 120;
    bool Playing = false;
    // Ticks of each rate passed in the current bar.
    int sub2 = 0, sub4 = 0, sub8 = 0, Sub16 = 0, Sub32 = 0;
    // Look-ahead in seconds, authored in single precision.
    double bufferTime = double(0.2f);
    bool debugMode = false;
    DebugSettings debugSettings;

    Engine::Event<> OnTick2, OnTick4, OnTick8, OnTick16, OnTick32;
    Engine::Event<> OnNextBar;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("Bpm", Bpm);
        v("bufferTime", bufferTime);
        v("debugMode", debugMode);
        v("debugSettings", debugSettings);
    }

    // Stores the tempo and recomputes the lengths; the kept times move by the new lengths from their
    // next advance on. A tempo of 0 or below is refused (logged) and the old one kept.
    void SetTempo(int newBpm);
    // Computes the lengths from Bpm.
    void Init();
    // Starts a new bar at step 0 at the audio clock + bufferTime; the bar count goes on.
    void Play();
    // No events until Play.
    void Stop();

    // Seconds of one tick of that rate; 0 for a value that is not a rate.
    double GetLength(TickRate rate) const;
    // The audio-clock time at which a note of that grid should start. Throws
    // ArgumentOutOfRangeException ("playbackRate") for a value that is not a rate.
    double GetScheduledPlaytime(TickRate playbackRate) const;
    // Seconds from the audio clock to GetScheduledPlaytime, both narrowed to float first.
    float GetTimeToNextPlay(TickRate playbackRate) const;

    // Bars completed since the clock started.
    int CurrentBar() const { return _currentBar; }
    bool IsInit() const { return _isInit; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ComputeLengths();
    void DebugNote(double playTime) const;

    double _sub32Length = 0.0, _sub16Length = 0.0, _sub8Length = 0.0, _sub4Length = 0.0, _sub2Length = 0.0;
    double _nextTime32 = 0.0, _nextTime16 = 0.0, _nextTime8 = 0.0, _nextTime4 = 0.0, _nextTime2 = 0.0;
    int _currentBar = 0;
    bool _isInit = false;
    bool _isStopped = false;
};

}  // namespace Zephyn::AudioSystem
