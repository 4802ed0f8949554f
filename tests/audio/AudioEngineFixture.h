#pragma once
// A headless world with the scheduler, the clock and the players of the audio engine, recording
// every rendered frame, plus clips whose first sample marks where they started.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/InstrumentObject.h"
#include "audio/Metronome.h"
#include "audio/MultiSamplePlayer.h"
#include "audio/SamplePlayer.h"
#include "engine/audio/Audio.h"
#include "engine/content/ScriptableObject.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utilities/Ticker.h"

namespace AudioEngineTest {

constexpr int kRate = 48000;
// 6000 frames at 48 kHz, exact in binary.
constexpr float kDt = 0.125f;

// A full-scale first sample, then lengthSeconds of silence.
inline Engine::AudioClip* Click(float lengthSeconds = 0.05f, const std::string& name = "click") {
    const int frames = int(lengthSeconds * kRate);
    std::vector<float> data(size_t(frames), 0.0f);
    data[0] = 1.0f;
    return Engine::AudioClip::Create(name, frames, 1, kRate, data);
}

inline Engine::AudioClip* Constant(float value, float lengthSeconds, const std::string& name = "constant") {
    const int frames = int(lengthSeconds * kRate);
    return Engine::AudioClip::Create(name, frames, 1, kRate, std::vector<float>(size_t(frames), value));
}

// Frames at which the left channel rises above half scale.
inline std::vector<int64_t> Onsets(const std::vector<float>& stereo) {
    std::vector<int64_t> onsets;
    for (size_t i = 0; i < stereo.size() / 2; ++i)
        if (stereo[2 * i] > 0.5f && (i == 0 || stereo[2 * (i - 1)] <= 0.5f)) onsets.push_back(int64_t(i));
    return onsets;
}

inline Zephyn::AudioSystem::InstrumentObject* MakeInstrument(std::vector<Engine::AudioClip*> clips,
                                                             float stopDuration = 0.1f) {
    auto* instrument = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::InstrumentObject>();
    for (Engine::AudioClip* c : clips) instrument->audioClips.emplace_back(c);
    instrument->stopDuration = stopDuration;
    instrument->scaleNotes = false;
    return instrument;
}

class AudioEngineWorld : public Engine::Testing::WorldTest {
protected:
    void SetUp() override {
        Engine::AudioRuntime::SetRecording(true);
        Engine::GameObject* root = world.Create("Audio");
        ticker = root->AddComponent<Heddlow::Utilities::Ticker>();
        clock = root->AddComponent<Zephyn::AudioSystem::Metronome>();
        samples = root->AddComponent<Zephyn::AudioSystem::SamplePlayer>();
        percussion = root->AddComponent<Zephyn::AudioSystem::MultiSamplePlayer>();
        world.Step(kDt);
        world.logs().Clear();
        Engine::AudioRuntime::ClearRecording();
    }
    const std::vector<float>& out() const { return Engine::AudioRuntime::recorded(); }
    // The frame of the audio clock now, counted from the start of the recording.
    int64_t recordStart() const { return _recordStart; }
    void ClearRecording() {
        Engine::AudioRuntime::ClearRecording();
        _recordStart = int64_t(Engine::AudioSettings::dspTime() * kRate + 0.5);
    }
    std::vector<int64_t> AbsoluteOnsets() const {
        std::vector<int64_t> onsets = Onsets(out());
        for (int64_t& o : onsets) o += _recordStart;
        return onsets;
    }

    Heddlow::Utilities::Ticker* ticker = nullptr;
    Zephyn::AudioSystem::Metronome* clock = nullptr;
    Zephyn::AudioSystem::SamplePlayer* samples = nullptr;
    Zephyn::AudioSystem::MultiSamplePlayer* percussion = nullptr;

private:
    int64_t _recordStart = int64_t(kRate * kDt);
};

}  // namespace AudioEngineTest
