#pragma once
// A beat clock for effect graphs: "_ScriptTime" counts quarter notes of the music, re-aligned to the
// beat on every quarter tick of the metronome and advanced by frame time in between, so an effect
// can pulse with the music at any tempo.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/VisualEffect.h"

namespace Zephyn {

class VFXBpmToTotalTime : public Engine::Behaviour {
    ZE_OBJECT(VFXBpmToTotalTime, "Zephyn.VFXBpmToTotalTime", Engine::Behaviour)

public:
    // The tick count wraps to 0 on the tick after this many.
    static constexpr int kMaxTicks = 100000;

    // Authored; can be null, which only skips the write.
    Engine::Ref<Engine::VisualEffect> effectGraph;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("effectGraph", effectGraph);
    }

    // Quarter notes: the ticks counted plus the part of a quarter since the last one.
    float Time() const { return _time; }
    int Ticks() const { return _ticks; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnTick4();

    bool _subscribed = false;
    float _time = 0.0f;
    float _counter = 0.0f;
    // Seconds of one quarter note at the tempo of the last tick.
    float _cycleLength = 0.0f;
    int _ticks = 0;
};

}  // namespace Zephyn
