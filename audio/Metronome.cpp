/*
 * Runs the musical clock that note players schedule against. Start and Play set the time of the
 * first step; each Update that finds the next thirty-second step within the look-ahead raises its
 * events, counts it and moves the kept times on. The slower grids are found by dividing the
 * thirty-second count, so they share one time base. Start also sets Playing, without which Update
 * does nothing, and Stop holds the clock until Play.
 */
#include "audio/Metronome.h"

#include "engine/audio/Audio.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::Metronome)

namespace {
Ref<Metronome> gInstance;
Metronome::DebugNoteSink& Sink() {
    // Built on first use, so a sink can be installed during static initialisation, whatever order
    // the source files are initialised in.
    static Metronome::DebugNoteSink sink;
    return sink;
}
}  // namespace

void Metronome::SetDebugNoteSink(DebugNoteSink sink) { Sink() = std::move(sink); }

Metronome* Metronome::Instance() { return gInstance.get(); }

void Metronome::Awake() { gInstance = this; }

void Metronome::OnDestroy() {
    // A newer metronome may already have replaced this one in its own Awake; it must stay
    // registered when the older one goes.
    if (gInstance.raw() == this) gInstance = nullptr;
}

void Metronome::ComputeLengths() {
    if (Bpm <= 0) {
        // A zero or negative tempo would make every length infinite or negative.
        Debug::LogError(Format("#AudioSystem# tempo {0} is not above 0; the clock keeps {1}", Bpm,
                               _isInit ? "its lengths" : "tempo 120"));
        // With no earlier lengths to keep, the tempo becomes 120 and the method calls itself once;
        // that call passes the check above, so the recursion ends there.
        if (!_isInit) {
            Bpm = 120;
            ComputeLengths();
        }
        return;
    }
    // The tempo arithmetic is single precision, so tempi like 100 give lengths that are not the
    // decimal values; every grid time of the game is built from these.
    const float quarter = (60000.0f / float(Bpm)) / 1000.0f;
    // At tempo 120 a quarter is 0.5 s, which gives 1 s, 0.25 s, 0.125 s and 0.0625 s for the other
    // rates, and a bar of 32 steps lasts 2 s.
    _sub4Length = double(quarter);
    _sub2Length = _sub4Length + _sub4Length;
    _sub8Length = _sub4Length * 0.5;
    _sub16Length = _sub8Length * 0.5;
    _sub32Length = _sub16Length * 0.5;
    _isInit = true;
}

void Metronome::SetTempo(int newBpm) {
    if (newBpm <= 0) {
        Debug::LogWarning(Format("#AudioSystem# SetTempo({0}) refused: a tempo must be above 0; keeping {1}", newBpm, Bpm));
        return;
    }
    Bpm = newBpm;
    ComputeLengths();
}

void Metronome::Init() { ComputeLengths(); }

void Metronome::Play() {
    Debug::Log("start metronome");
    ComputeLengths();
    _isStopped = false;
    sub2 = sub4 = sub8 = Sub16 = Sub32 = 0;
    // Exactly one look-ahead from now, so the next running Update already finds step 0 due.
    _nextTime32 = AudioSettings::dspTime() + bufferTime;
}

void Metronome::Stop() { _isStopped = true; }

void Metronome::Start() {
    ComputeLengths();
    Playing = true;
    _currentBar = 0;
    const double start = AudioSettings::dspTime() + bufferTime;
    _nextTime32 = _nextTime16 = _nextTime8 = _nextTime4 = _nextTime2 = start;
}

double Metronome::GetLength(TickRate rate) const {
    switch (rate) {
        case TickRate::Sub2: return _sub2Length;
        case TickRate::Sub4: return _sub4Length;
        case TickRate::Sub8: return _sub8Length;
        case TickRate::Sub16: return _sub16Length;
        case TickRate::Sub32: return _sub32Length;
    }
    return 0.0;
}

double Metronome::GetScheduledPlaytime(TickRate playbackRate) const {
    switch (playbackRate) {
        case TickRate::Sub2: return _nextTime2 + _sub32Length;
        case TickRate::Sub4: return _nextTime4 + _sub32Length;
        case TickRate::Sub8: return _nextTime8 + _sub32Length;
        case TickRate::Sub16: return _nextTime16 + _sub32Length;
        case TickRate::Sub32: return _nextTime32 + _sub32Length;
    }
    throw ArgumentOutOfRangeException(
        "playbackRate", Format("Specified argument was out of the range of valid values. Actual value was {0}.",
                               static_cast<int>(playbackRate)));
}

float Metronome::GetTimeToNextPlay(TickRate playbackRate) const {
    return float(GetScheduledPlaytime(playbackRate)) - float(AudioSettings::dspTime());
}

void Metronome::DebugNote(double playTime) const {
    if (!Sink()) return;
    Recorder::Event note(0, playTime, 0.0, 1.0f, Recorder::Event::EventTypes::NoteOn);
    Sink()(note, debugSettings.debugInstrument.get());
}

void Metronome::Update() {
    if (!Playing || _isStopped) return;
    const double now = AudioSettings::dspTime();
    // With a look-ahead of 0.2 s, a step planned for 10.2 is raised in the first frame where the
    // audio clock has reached 10.0. After a long frame the overdue steps follow one per frame.
    if (_nextTime32 > now + bufferTime) return;

    OnTick32.Invoke();
    Sub32 += 1;
    if (Sub32 % 2 == 0) {
        OnTick16.Invoke();
        Sub16 += 1;
        _nextTime16 = _nextTime32 + _sub16Length;
        if (debugSettings.debug16) DebugNote(_nextTime16 + _sub32Length);
    }
    if (Sub32 % 4 == 0) {
        // The time moves before the event, so a listener asking for the scheduled time gets the
        // eighth after this step, while sub8 still holds the count without this tick.
        _nextTime8 = _nextTime32 + _sub8Length;
        OnTick8.Invoke();
        sub8 += 1;
        if (debugSettings.debug8) DebugNote(_nextTime8 + _sub32Length);
    }
    if (Sub32 % 8 == 0) {
        _nextTime4 = _nextTime32 + _sub4Length;
        OnTick4.Invoke();
        sub4 += 1;
        if (debugSettings.debug4) DebugNote(_nextTime4 + _sub32Length);
    }
    if (Sub32 % 16 == 0) {
        _nextTime2 = _nextTime32 + _sub2Length;
        OnTick2.Invoke();
        sub2 += 1;
        if (debugSettings.debug2) DebugNote(_nextTime2 + _sub32Length);
    }
    // 32 divides by 2, 4, 8 and 16, so every slower tick has been raised above before the counts
    // return to 0. OnNextBar listeners see zeroed counts and the new bar number.
    if (Sub32 == 32) {
        sub2 = sub4 = sub8 = Sub16 = Sub32 = 0;
        _currentBar += 1;
        OnNextBar.Invoke();
        if (debugSettings.debugBar) DebugNote(_nextTime32 + _sub32Length);
    }
    // Advances from the planned time, not from the clock, so uneven frames do not shift the grid.
    _nextTime32 += _sub32Length;

    if (debugMode && _nextTime32 <= AudioSettings::dspTime() + bufferTime) Debug::LogWarning("Buffertime is too big");
}

}  // namespace Zephyn::AudioSystem
