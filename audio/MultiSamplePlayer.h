#pragma once
// The pooled player of percussion kits: 50 voices; each pad of a kit is an instrument of its own.
#include <vector>

#include "audio/SamplePlayer.h"

namespace Zephyn::JamMode {
class JamModeObjectPercussion;
}

namespace Zephyn::AudioSystem {

class MultiSamplePlayer : public Engine::Behaviour {
    ZE_OBJECT(MultiSamplePlayer, "Zephyn.AudioSystem.MultiSamplePlayer", Engine::Behaviour)

public:
    static constexpr int PoolSize = 50;

    // The player; null before one is created.
    static MultiSamplePlayer* Instance();

    Engine::Ref<Sampler> samplerTemplate;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("samplerTemplate", samplerTemplate);
    }

    // A note-on plays pad k (note 0 of the kit's k-th instrument) for each note k; a note-off
    // releases the voices of the pads it names.
    void HandleEvent(const Recorder::Event& e, JamMode::JamModeObjectPercussion* kit, Engine::AudioMixerGroup* group);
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
