// The recorder's sixteenth tick under a full jam: 4 recordings (keys, strings, a kit, more keys)
// with 8 events on every step, replayed through the note router to the sample and kit players on
// a headless engine. Measured once the loop has played a full pass, as in a jam: the time of a
// tick per note, the allocations of the tick per note, and the allocations per note of the frames
// that bring the notes to sound (what a frame allocates with no notes is taken off).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "audio/EventFunnel.h"
#include "audio/InstrumentObject.h"
#include "audio/Metronome.h"
#include "audio/MultiSamplePlayer.h"
#include "audio/RecorderEvent.h"
#include "audio/SamplePlayer.h"
#include "engine/audio/Audio.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Debug.h"
#include "engine/testing/CallCounter.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utilities/Ticker.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"

using namespace Engine;
using Zephyn::Recorder;
using Zephyn::AudioSystem::InstrumentObject;
using Zephyn::AudioSystem::Metronome;
using Zephyn::JamMode::JamModeObjectBase;
using NoteEvent = Zephyn::Recorder::Event;

namespace {

constexpr int kRate = 48000;
constexpr int kRecordings = 4;
constexpr int kEventsPerStep = 8;
constexpr int kNotesPerTick = kRecordings * kEventsPerStep;
// Eight frames a sixteenth at 120 BPM.
constexpr float kDt = 0.125f / 8.0f;

InstrumentObject* Instrument(const std::string& name, int notes) {
    auto* instrument = ScriptableObject::CreateInstance<InstrumentObject>();
    for (int n = 0; n < notes; ++n) {
        std::vector<float> data(size_t(kRate / 20), 0.0f);
        data[0] = 0.5f;
        instrument->audioClips.emplace_back(AudioClip::Create(name + std::to_string(n), int(data.size()), 1, kRate, data));
    }
    instrument->scaleNotes = false;
    instrument->stopDuration = 0.05f;
    return instrument;
}

// Processor time of this thread: the machine may be busy with other work.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Jam {
    Testing::TestWorld world;
    Metronome* clock = nullptr;
    Recorder* recorder = nullptr;

    Jam() {
        Debug::SetEcho(false);
        GameObject* root = world.Create("Audio");
        root->AddComponent<Heddlow::Utilities::Ticker>();
        clock = root->AddComponent<Metronome>();
        root->AddComponent<Zephyn::EventFunnel>();
        root->AddComponent<Zephyn::AudioSystem::SamplePlayer>();
        root->AddComponent<Zephyn::AudioSystem::MultiSamplePlayer>();
        recorder = world.Create("Recorder")->AddComponent<Recorder>();

        auto* keys = ScriptableObject::CreateInstance<Zephyn::JamMode::JamModeObjectChromatic>();
        keys->instrumentObject = Instrument("keys", 8);
        auto* strings = ScriptableObject::CreateInstance<Zephyn::JamMode::JamModeObjectString>();
        strings->instrumentObject = Instrument("strings", 8);
        auto* kit = ScriptableObject::CreateInstance<Zephyn::JamMode::JamModeObjectPercussion>();
        for (int pad = 0; pad < 8; ++pad) kit->instrumentObjects.emplace_back(Instrument("pad" + std::to_string(pad), 1));
        auto* bells = ScriptableObject::CreateInstance<Zephyn::JamMode::JamModeObjectChromatic>();
        bells->instrumentObject = Instrument("bells", 8);
        const std::vector<JamModeObjectBase*> jams = {keys, strings, kit, bells};
        for (int r = 0; r < kRecordings; ++r) {
            recorder->jamObjects.emplace_back(jams[size_t(r)]);
            auto recording = std::make_shared<Recorder::Recording>(r, 1, 0.5f);
            recording->recorderMode = Recorder::Mode::Playback;
            for (int step = 0; step < 16; ++step)
                for (int e = 0; e < kEventsPerStep; ++e)
                    recording->RecordNoteEvent(NoteEvent(step, e, 0.0, 0.001 * e, 100.0f, 200.0f, 0.8f, NoteEvent::EventTypes::NoteOn));
            recorder->recordings16.push_back(recording);
        }
        // Ticks come from the loop below, not the clock: the recorder is not subscribed.
        world.Step(kDt);
        recorder->Reset();
    }

    int step = 0;
    void Tick() {
        clock->Sub16 = step;
        recorder->OnTick16();
        step = (step + 1) % 16;
    }
    void Frames() { world.StepFrames(8, kDt); }
};

void BM_JamTick(benchmark::State& state) {
    Jam jam;
    // A full pass first: a jam's loop has played before the figures that count.
    for (int i = 0; i < 16; ++i) {
        jam.Tick();
        jam.Frames();
    }
    // What the frames allocate on their own, without notes.
    int64_t idleFrameAllocations = 0;
    {
        Testing::CallCounter counter;
        for (int i = 0; i < 16; ++i) jam.Frames();
        idleFrameAllocations = counter.allocations();
    }

    int64_t ticks = 0, tickAllocations = 0, frameAllocations = 0;
    for (auto _ : state) {
        Testing::CallCounter counter;
        const double start = CpuSeconds();
        jam.Tick();
        const double end = CpuSeconds();
        tickAllocations += counter.allocations();
        state.SetIterationTime(end - start);
        {
            Testing::CallCounter frameCounter;
            jam.Frames();
            frameAllocations += frameCounter.allocations();
        }
        ++ticks;
    }
    const double notes = double(ticks * kNotesPerTick);
    state.SetItemsProcessed(int64_t(notes));
    state.counters["notes_per_tick"] = kNotesPerTick;
    state.counters["tick_allocs_per_note"] = double(tickAllocations) / notes;
    state.counters["frame_allocs_per_note"] =
        (double(frameAllocations) - double(idleFrameAllocations) / 16.0 * double(ticks)) / notes;
    state.counters["ns_per_note"] = benchmark::Counter(notes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JamTick)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
