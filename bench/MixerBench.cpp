// Processor time of the mixer with the game's full voice load: the two note pools (100 + 50) and
// the 16 cue sources all sounding, 48 kHz stereo. The real load pitches every voice between 0.5
// and 2, moves volume and pitch on every game frame, plays a third of its clips from 44.1 kHz
// files and runs two groups through a low-pass; the steady load keeps the older, easier case
// (unpitched voices at a constant volume) for comparison. A sample file decodes on its first play,
// on the game thread: the decode benchmark times that for the length of the longest loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/internal/ClipLoader.h"
#include "engine/audio/internal/MixerCore.h"

using namespace Engine;

namespace {

constexpr int kVoices = 166;
constexpr int kRate = 48000;

MixerDescription GameLayout() {
    MixerDescription d;
    d.root.name = "Master";
    MixerGroupDescription music{"Music", -3.0f, {}, {}};
    for (int i = 1; i <= 6; ++i) music.children.push_back({"Puzzle " + std::to_string(i), -1.0f, {}, {}});
    MixerGroupDescription sfx{"Sfx", 0.0f, {{"LPF", "LowPass", 1200.0f, 1.0f}}, {}};
    MixerGroupDescription jam{"Jam", 0.0f, {{"LPF", "LowPass", 5000.0f, 0.8f}}, {}};
    d.root.children = {music, sfx, jam};
    return d;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Two-second sines; every other one a stereo take, every third one recorded at 44.1 kHz.
std::vector<std::shared_ptr<AudioClipData>> Clips(bool otherRates) {
    std::vector<std::shared_ptr<AudioClipData>> clips;
    for (int i = 0; i < 12; ++i) {
        const int rate = otherRates && i % 3 == 0 ? 44100 : kRate;
        auto clip = ClipLoader::Sine("note" + std::to_string(i), 110.0f * float(i + 1), 2.0, rate);
        if (i % 2) {
            auto stereo = std::make_shared<AudioClipData>(clip->name(), clip->samples(), 2, rate);
            for (int64_t f = 0; f < clip->samples(); ++f) stereo->data()[2 * f] = stereo->data()[2 * f + 1] = clip->data()[f];
            clip = stereo;
        }
        clips.push_back(clip);
    }
    return clips;
}

struct Load {
    explicit Load(bool real) : mixer(GameLayout()), clips(Clips(real)) {
        const int groups[] = {mixer.FindGroup("Puzzle 1"), mixer.FindGroup("Puzzle 2"), mixer.FindGroup("Puzzle 3"),
                              mixer.FindGroup("Puzzle 4"), mixer.FindGroup("Puzzle 5"), mixer.FindGroup("Puzzle 6"),
                              mixer.FindGroup("Jam"),      mixer.FindGroup("Sfx")};
        for (int v = 0; v < kVoices; ++v) {
            const auto voice = mixer.CreateVoice();
            voices.push_back(voice);
            mixer.SetClip(voice, clips[size_t(v % int(clips.size()))]);
            VoiceParams p;
            p.loop = true;
            p.volume = 0.01f;
            p.group = v < 150 ? groups[v % 7] : groups[7];
            if (real) p.pitch = 0.5f + 1.5f * float(v) / float(kVoices - 1);
            if (v >= 150 && v % 4 == 0) {  // a few cue sources are placed in space
                p.spatialBlend = 1.0f;
                p.position = {3.0f, 0.0f, 4.0f};
            }
            params.push_back(p);
            mixer.SetParams(voice, p);
            mixer.PlayScheduled(voice, double(v) / kRate);
        }
        mixer.Commit();
    }

    // What the game sends each frame under the real load: every voice's volume and pitch move.
    void MoveEveryVoice(int frame) {
        for (int v = 0; v < kVoices; ++v) {
            VoiceParams& p = params[size_t(v)];
            const float phase = 0.1f * float(frame) + float(v);
            p.volume = 0.01f * (1.0f + 0.5f * std::sin(phase));
            p.pitch = 1.25f + 0.75f * std::sin(0.37f * phase);
            mixer.SetParams(voices[size_t(v)], p);
        }
    }

    MixerCore mixer;
    std::vector<std::shared_ptr<AudioClipData>> clips;
    std::vector<decltype(mixer.CreateVoice())> voices;
    std::vector<VoiceParams> params;
};

// One iteration is one game frame at 60 Hz (800 frames of audio), rendered in device blocks.
void RunFrames(benchmark::State& state, bool real) {
    const int blockFrames = int(state.range(0));
    Load load(real);
    constexpr int kFrameAudio = kRate / 60;
    std::vector<float> out(size_t(kFrameAudio) * 2);
    double renderCpu = 0.0, gameCpu = 0.0;
    int64_t frames = 0;
    int frame = 0;
    for (auto _ : state) {
        const double gameStart = CpuSeconds();
        if (real) load.MoveEveryVoice(frame++);
        load.mixer.Commit();
        const double renderStart = CpuSeconds();
        gameCpu += renderStart - gameStart;
        for (int done = 0; done < kFrameAudio; done += blockFrames) {
            const int n = std::min(blockFrames, kFrameAudio - done);
            load.mixer.thread_Render(out.data() + 2 * done, n);
        }
        renderCpu += CpuSeconds() - renderStart;
        frames += kFrameAudio;
        benchmark::DoNotOptimize(out.data());
    }
    const double audioSeconds = double(frames) / kRate;
    state.counters["cpu_ms_per_audio_second"] = renderCpu * 1000.0 / audioSeconds;
    state.counters["game_ms_per_second"] = gameCpu * 1000.0 / audioSeconds;
    state.counters["voices"] = kVoices;
}

void BM_MixRealLoad(benchmark::State& state) { RunFrames(state, true); }
void BM_MixSteadyLoad(benchmark::State& state) { RunFrames(state, false); }

// A 16-bit mono 48 kHz WAV file of the given seconds of a ramp, as the game's samples are stored.
std::string WriteWav(double seconds) {
    const uint32_t frames = uint32_t(seconds * kRate);
    const std::string path = (std::filesystem::temp_directory_path() / "zephyn-decode-bench.wav").string();
    std::ofstream out(path, std::ios::binary);
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xff));
    };
    out << "RIFF";
    put(36 + 2 * frames, 4);
    out << "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(2 * kRate, 4), put(2, 2), put(16, 2);
    out << "data";
    put(2 * frames, 4);
    for (uint32_t i = 0; i < frames; ++i) put(uint16_t(int16_t(i % 20000) - 10000), 2);
    return path;
}

void BM_DecodeOnFirstPlay(benchmark::State& state) {
    const std::string path = WriteWav(double(state.range(0)));
    for (auto _ : state) {
        auto clip = ClipLoader::Load(path);
        benchmark::DoNotOptimize(clip.get());
    }
    std::remove(path.c_str());
    state.counters["seconds_of_sound"] = double(state.range(0));
}

}  // namespace

BENCHMARK(BM_MixRealLoad)->Arg(256)->Arg(512);
BENCHMARK(BM_MixSteadyLoad)->Arg(256)->Arg(512);
// A cue, an instrument's note, the longest planet loop (13.3 s).
BENCHMARK(BM_DecodeOnFirstPlay)->Arg(1)->Arg(4)->Arg(14)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
