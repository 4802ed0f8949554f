#pragma once
// A mixer tool for sound work: the pointer's height blends two snapshots, the first at the bottom
// of the screen, the second at the top. Placed in a scene by hand; the game never uses it.
#include <array>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class FilterControl : public Engine::Behaviour {
    ZE_OBJECT(FilterControl, "FilterControl", Engine::Behaviour)

public:
    Engine::Ref<Engine::AudioMixer> audioMixer;
    Engine::Ref<Engine::AudioMixerSnapshot> snap1;
    Engine::Ref<Engine::AudioMixerSnapshot> snap2;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("audioMixer", audioMixer);
        v("snap1", snap1);
        v("snap2", snap2);
    }

    void Start() override;
    void Update() override;

    const std::array<float, 2>& snapWeights() const { return _snapWeights; }

private:
    std::array<Engine::Ref<Engine::AudioMixerSnapshot>, 2> _snapshots;
    std::array<float, 2> _snapWeights{1.0f, 0.0f};
};
