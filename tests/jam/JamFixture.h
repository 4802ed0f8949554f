#pragma once
// A headless world for jam mode: the scheduler, the clock, the note router and the sample player
// over an offline audio clock that records what it renders; a planet with a jam file name and a
// chromatic jam instrument whose notes are clicks (a full-scale first sample), so that a note's
// start is found to the sample in the output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/EventFunnel.h"
#include "audio/InstrumentObject.h"
#include "audio/Metronome.h"
#include "audio/RecorderEvent.h"
#include "audio/SamplePlayer.h"
#include "engine/audio/Audio.h"
#include "engine/content/SceneManager.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testing/TestWorld.h"
#include "foundation/UniqueId.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"

namespace JamTest {

using Zephyn::Recorder;
using Zephyn::AudioSystem::Metronome;
using Event = Zephyn::Recorder::Event;
using EventTypes = Zephyn::Recorder::Event::EventTypes;

constexpr int kRate = 48000;
// 750 samples, exact in binary and shorter than a thirty-second at the tempi the tests use, so
// the clock raises its steps as they fall due.
constexpr float kDt = 1.0f / 64.0f;
constexpr const char* kPlanetId = "Planet_Tinewood_ba2d0fd9-7bb8-475f-8644-e06900da6464";
constexpr const char* kJamFile = "Tinewood_ba2d0fd9.qzv";

inline Engine::AudioClip* Click(const std::string& name, float seconds = 0.05f) {
    const int frames = int(seconds * kRate);
    std::vector<float> data(size_t(frames), 0.0f);
    data[0] = 1.0f;
    return Engine::AudioClip::Create(name, frames, 1, kRate, data);
}

// Samples at which the left channel rises above half scale.
inline std::vector<int64_t> Onsets(const std::vector<float>& stereo, int64_t offset) {
    std::vector<int64_t> onsets;
    for (size_t i = 0; i < stereo.size() / 2; ++i)
        if (stereo[2 * i] > 0.5f && (i == 0 || stereo[2 * (i - 1)] <= 0.5f)) onsets.push_back(int64_t(i) + offset);
    return onsets;
}

inline int64_t SampleOf(double seconds) { return int64_t(std::llround(seconds * kRate)); }

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Fixture(const std::string& relative) { return ReadFile(std::string(ZEPHYN_SOURCE_DIR) + "/tests/" + relative); }

// Every sixteenth tick the recorder plays, as its listeners see it: the recording's step and the play
// time the clock gives that step.
class TickProbe : public Engine::Behaviour {
    ZE_OBJECT(TickProbe, "JamTest.TickProbe", Engine::Behaviour)

public:
    struct Tick {
        int step;
        int bar;
        double playTime;
    };
    std::shared_ptr<Recorder::Recording> recording;
    std::vector<Tick> ticks;

    void Listen() { Metronome::Instance()->OnTick16.Add(this, &TickProbe::OnTick16); }
    void OnTick16() {
        if (!recording || Recorder::Instance()->IsStopped()) return;
        ticks.push_back({recording->InternalStep(), recording->GetCurrentBar(),
                         Metronome::Instance()->GetScheduledPlaytime(Metronome::TickRate::Sub16)});
    }
};

class JamWorld : public Engine::Testing::WorldTest {
protected:
    void SetUp() override {
        Heddlow::SaveGameHandler::ClearCache();
        Engine::AudioRuntime::SetRecording(true);
        BuildEngine(120);
    }
    void TearDown() override { Heddlow::SaveGameHandler::ClearCache(); }

    // The audio engine, the recorder and the planet; bpm is the clock's tempo.
    void BuildEngine(int bpm) {
        Engine::GameObject* root = world.Create("Audio");
        root->AddComponent<Heddlow::Utilities::Ticker>();
        clock = root->AddComponent<Metronome>();
        clock->Bpm = bpm;
        root->AddComponent<Zephyn::EventFunnel>();
        root->AddComponent<Zephyn::AudioSystem::SamplePlayer>();
        recorder = world.Create("Recorder")->AddComponent<Recorder>();

        std::vector<Engine::AudioClip*> clips;
        for (int n = 0; n < 16; ++n) clips.push_back(Click("note " + std::to_string(n)));
        instrument = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::InstrumentObject>();
        for (Engine::AudioClip* c : clips) instrument->audioClips.emplace_back(c);
        instrument->scaleNotes = false;
        instrument->stopDuration = 0.01f;
        keys = MakeJam<Zephyn::JamMode::JamModeObjectChromatic>("TinewoodKeys");
        keys->instrumentObject = instrument;
        recorder->jamObjects.emplace_back(keys);

        planetData = Engine::ScriptableObject::CreateInstance<Zephyn::PlanetDataObject>();
        planetData->displayName = "Tinewood";
        planetData->planetID = kPlanetId;
        Engine::GameObject* planetObject = world.Create("Planet Tinewood");
        planetObject->AddComponent<UniqueId>()->uniqueId = kPlanetId;
        planet = planetObject->AddComponent<Zephyn::Planet>();
        planet->planetDataObject = planetData;
        probe = world.Create("Probe")->AddComponent<TickProbe>();
        world.Step(kDt);
        world.logs().Clear();
        Engine::AudioRuntime::ClearRecording();
        _recordStart = SampleOf(Engine::AudioSettings::dspTime());
    }

    // A fresh engine over the same data folder, as a new run of the game finds it.
    void RestartEngine(int bpm) {
        const std::string data = Engine::Application::persistentDataPath();
        Engine::Runtime::Reset();
        Engine::SceneManager::Reset();
        Heddlow::SaveGameHandler::ClearCache();
        Engine::Application::SetPersistentDataPath(data);
        Engine::AudioRuntime::SetRecording(true);
        BuildEngine(bpm);
    }

    template <class T>
    T* MakeJam(const std::string& name, int loopLength = 1, float quantization = 1.0f) {
        T* jam = Engine::ScriptableObject::CreateInstance<T>();
        jam->SetName(name);
        jam->jamObjectName = name;
        jam->loopLength = loopLength;
        jam->quantization = quantization;
        return jam;
    }

    // Starts the recorder with every recording at bar -1 and step -1 at the next bar, as the jam
    // state does: the clock restarts, the first bar passes, the recorder runs from the second.
    void StartAtNextBar() {
        recorder->Reset();
        clock->Play();
        recorder->Stop();
        _barToken = clock->OnNextBar.Add([this] {
            recorder->Play();
            recorder->SetStep(clock->Sub16 - 1);
            clock->OnNextBar.Remove(_barToken);
        });
    }

    void StepUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames && !done(); ++i) world.Step(kDt);
        ASSERT_TRUE(done()) << "gave up after " << maxFrames << " frames";
    }

    std::filesystem::path JamFilePath() const {
        return std::filesystem::path(Engine::Application::persistentDataPath()) / kJamFile;
    }

    std::vector<int64_t> RecordedOnsets() const { return Onsets(Engine::AudioRuntime::recorded(), _recordStart); }
    double Now() const { return Engine::AudioSettings::dspTime(); }

    Metronome* clock = nullptr;
    Recorder* recorder = nullptr;
    TickProbe* probe = nullptr;
    Zephyn::AudioSystem::InstrumentObject* instrument = nullptr;
    Zephyn::JamMode::JamModeObjectChromatic* keys = nullptr;
    Zephyn::PlanetDataObject* planetData = nullptr;
    Zephyn::Planet* planet = nullptr;

private:
    int64_t _recordStart = 0;
    int _barToken = 0;
};

}  // namespace JamTest
