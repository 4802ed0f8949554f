#pragma once
// The pooled player of melodic instruments and of the planets' bar loops: 100 voices, handed out
// first-free, the one closest to its end stolen when all are busy.
#include <vector>

#include "audio/RecorderEvent.h"
#include "audio/Sampler.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class AudioLoopObject;
class InstrumentObject;

// The pool both players share: creation, voice choice and the play times of an event.
class SamplerPool {
public:
    // Creates count voices under parent, from the template when there is one.
    void Create(Engine::Component* owner, Sampler* voiceTemplate, int count);
    // The first free voice; else the one with the least time left (logged). Null for an empty pool.
    Sampler* GetSampler() const;
    // When note i of e starts: at once for step -1, else play time + drift + its strum offset (a
    // missing offset counts as 0).
    static double PlayTime(const Recorder::Event& e, size_t i);
    const std::vector<Engine::Ref<Sampler>>& samplers() const { return _allSamplers; }

private:
    std::vector<Engine::Ref<Sampler>> _allSamplers;
};

class SamplePlayer : public Engine::Behaviour {
    ZE_OBJECT(SamplePlayer, "Zephyn.AudioSystem.SamplePlayer", Engine::Behaviour)

public:
    static constexpr int PoolSize = 100;

    // The player; null before one is created.
    static SamplePlayer* Instance();

    // Template of a voice object (a Sampler beside an AudioSource); null builds plain voices.
    Engine::Ref<Sampler> samplerTemplate;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("samplerTemplate", samplerTemplate);
    }

    // Note-ons start voices of instrument on group; note-offs release every voice of instrument.
    void HandleEvent(const Recorder::Event& e, InstrumentObject* instrument, Engine::AudioMixerGroup* group);
    // Starts a take of loop on a voice; the handle fades it out later. Empty (logged) with no voice,
    // and empty when nothing was started (a loop without takes, a missing take).
    Sampler::Handle PlayLoop(AudioLoopObject* loop, Engine::AudioMixerGroup* group);
    Sampler* GetSampler() const { return _pool.GetSampler(); }

    bool IsInit() const { return _isInit; }
    const std::vector<Engine::Ref<Sampler>>& allSamplers() const { return _pool.samplers(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    SamplerPool _pool;
    bool _isInit = false;
};

}  // namespace Zephyn::AudioSystem
