// Processor time of the mixer with the game's full voice load: the two note pools (100 + 50) and
// the 16 cue sources all sounding, through a group tree with a low-pass, 48 kHz stereo.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "engine/audio/ClipLoader.h"
#include "engine/audio/MixerCore.h"

using namespace Engine;

namespace {

MixerDescription GameLayout() {
    MixerDescription d;
    d.root.name = "Master";
    MixerGroupDescription music{"Music", -3.0f, {}, {}};
    for (int i = 1; i <= 6; ++i) music.children.push_back({"Puzzle " + std::to_string(i), -1.0f, {}, {}});
    MixerGroupDescription sfx{"Sfx", 0.0f, {{"LPF", "LowPass", 1200.0f, 1.0f}}, {}};
    MixerGroupDescription jam{"Jam", 0.0f, {}, {}};
    d.root.children = {music, sfx, jam};
    return d;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_Mix166Voices(benchmark::State& state) {
    const int blockFrames = int(state.range(0));
    MixerCore mixer(GameLayout());
    std::vector<std::shared_ptr<AudioClipData>> clips;
    for (int i = 0; i < 8; ++i) {
        auto clip = ClipLoader::Sine("note" + std::to_string(i), 110.0f * float(i + 1), 2.0, 48000);
        if (i % 2) {  // half the samples are stereo takes
            auto stereo = std::make_shared<AudioClipData>(clip->name(), clip->samples(), 2, 48000);
            for (int64_t f = 0; f < clip->samples(); ++f) stereo->data()[2 * f] = stereo->data()[2 * f + 1] = clip->data()[f];
            clip = stereo;
        }
        clips.push_back(clip);
    }
    const int groups[] = {mixer.FindGroup("Puzzle 1"), mixer.FindGroup("Puzzle 2"), mixer.FindGroup("Puzzle 3"),
                          mixer.FindGroup("Puzzle 4"), mixer.FindGroup("Puzzle 5"), mixer.FindGroup("Puzzle 6"),
                          mixer.FindGroup("Jam"),      mixer.FindGroup("Sfx")};
    for (int v = 0; v < 166; ++v) {
        const int voice = mixer.CreateVoice();
        mixer.SetClip(voice, clips[size_t(v % 8)]);
        VoiceParams params;
        params.loop = true;
        params.volume = 0.01f;
        params.group = v < 150 ? groups[v % 7] : groups[7];
        if (v >= 150 && v % 4 == 0) {  // a few cue sources are placed in space
            params.spatialBlend = 1.0f;
            params.position = {3.0f, 0.0f, 4.0f};
        }
        mixer.SetParams(voice, params);
        mixer.PlayScheduled(voice, double(v) / 48000.0);
    }
    mixer.Commit();

    std::vector<float> out(size_t(blockFrames) * 2);
    double cpu = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        mixer.thread_Render(out.data(), blockFrames);
        cpu += CpuSeconds() - start;
        frames += blockFrames;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cpu_ms_per_audio_second"] = cpu * 1000.0 / (double(frames) / 48000.0);
    state.counters["voices"] = 166;
}

}  // namespace

BENCHMARK(BM_Mix166Voices)->Arg(256)->Arg(512)->Arg(800);

BENCHMARK_MAIN();
