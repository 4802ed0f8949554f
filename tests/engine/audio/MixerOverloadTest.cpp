// The mixer under more than its command queue holds: a burst in one frame and a renderer that
// stops for seconds. The game never waits, no request is lost (the latest one of each voice wins),
// and sound goes on sample-exact afterwards.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestUtil.h"
#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using namespace AudioTest;

namespace {

TEST(MixerOverload, TenThousandNoteOnsInOneFrameThenAProbeLandsOnItsFrame) {
    Rig rig;
    LogCapture logs;
    Debug::SetEcho(false);
    const auto click = Click();
    std::vector<VoiceId> pool;
    for (int v = 0; v < 100; ++v) {
        pool.push_back(rig.mixer.CreateVoice());
        rig.mixer.SetClip(pool.back(), click);
    }
    // A hundred note-ons per voice; on each voice only the last one can sound, as a later start in
    // the same frame takes the voice over before the earlier one began.
    std::vector<int64_t> expected;
    for (int n = 0; n < 10000; ++n) {
        const int v = n % 100;
        const bool last = n >= 9900;
        const int64_t frame = last ? 2000 + 10 * v : 30000 + n;
        rig.mixer.PlayScheduled(pool[size_t(v)], double(frame) / kRate);
        if (last) expected.push_back(frame);
    }
    rig.Frame();
    EXPECT_EQ(rig.mixer.waitingCommandCount(), 0u) << "the burst went out in the frame it was made";

    const auto probe = rig.mixer.CreateVoice();
    rig.mixer.SetClip(probe, click);
    rig.mixer.PlayScheduled(probe, 40000.0 / kRate);
    expected.push_back(40000);
    rig.Frames(60);
    Debug::SetEcho(true);

    EXPECT_EQ(Onsets(rig.out()), expected);
    EXPECT_EQ(rig.mixer.lateStartCount(), 0);
    for (const VoiceId v : pool) EXPECT_FALSE(rig.mixer.IsPlaying(v));
}

TEST(MixerOverload, FiveSecondRendererStallWhileEveryVoiceMovesThenSoundResumes) {
    Rig rig;
    LogCapture logs;
    Debug::SetEcho(false);
    constexpr int kVoices = 166;
    std::vector<VoiceId> voices;
    std::vector<VoiceParams> params(kVoices);
    for (int v = 0; v < kVoices; ++v) {
        voices.push_back(rig.mixer.CreateVoice());
        rig.mixer.SetClip(voices.back(), Constant(1.0f, kRate));
        params[size_t(v)].loop = true;
        params[size_t(v)].volume = 0.001f;
        rig.mixer.SetParams(voices.back(), params[size_t(v)]);
        rig.mixer.Play(voices.back());
    }
    rig.Frames(3);

    // The device thread stops for five seconds while the game runs on at 60 frames a second,
    // moving every voice's volume each frame.
    float total = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        total = 0.0f;
        for (int v = 0; v < kVoices; ++v) {
            params[size_t(v)].volume = 0.001f * float(1 + (v + frame) % 7);
            total += params[size_t(v)].volume;
            rig.mixer.SetParams(voices[size_t(v)], params[size_t(v)]);
        }
        rig.mixer.Commit();
        EXPECT_LE(rig.mixer.waitingCommandCount(), size_t(2 * kVoices)) << "what waits stays coalesced";
    }
    EXPECT_EQ(logs.Count("Audio: the command queue is full; this frame's audio commands wait for the next frame"), 1);

    // The renderer comes back: it takes what was published, then the waiting rest, and the next
    // note starts on its frame.
    rig.Frames(2);
    EXPECT_EQ(rig.mixer.waitingCommandCount(), 0u);
    const int64_t now = rig.mixer.mixedFrames();
    EXPECT_NEAR(rig.Left(now - 1), total, 1e-5) << "every voice at the volume it was given last";

    const auto probe = rig.mixer.CreateVoice();
    rig.mixer.SetClip(probe, Click());
    const int64_t at = now + 1234;
    rig.mixer.PlayScheduled(probe, double(at) / kRate);
    rig.Frames(10);
    Debug::SetEcho(true);
    EXPECT_NEAR(rig.Left(at) - rig.Left(at - 1), 1.0f, 1e-5) << "the probe starts on its frame";
    EXPECT_NEAR(rig.Left(at + 1) - rig.Left(at - 1), 0.0f, 1e-5);
    EXPECT_EQ(rig.mixer.lateStartCount(), 0);
}

// Every command that waits applies at one block boundary with the rest, so collapsing a voice's or a
// control's history must not change what is heard. The same history, with the renderer away for its
// whole length, through a queue that holds it all and through one that can hold only a coalesced
// batch, sounds the same to the sample.
TEST(MixerOverload, CoalescedHistoriesSoundAsTheFullOnes) {
    auto run = [](size_t capacity, int& warnings) {
        MixerCoreSettings settings;
        settings.maxVoices = 8;
        settings.commandCapacity = capacity;
        Rig rig(MixerDescription::FromJson(nlohmann::json::parse(R"({
          "root": {"name": "Master", "children": [{"name": "A", "effects": [{"name": "LPF", "cutoff": 3000}]}, {"name": "B"}]},
          "parameters": [{"name": "AVolume", "group": "A"}, {"name": "Cutoff", "group": "A", "effect": "LPF", "target": "cutoff"}],
          "snapshots": [{"name": "Loud", "values": {"A/volume": 0, "B/volume": 0}},
                        {"name": "Soft", "values": {"A/volume": -12, "B/volume": -20}}]})")),
                settings);
        LogCapture logs;
        Debug::SetEcho(false);
        std::vector<VoiceId> v;
        for (int i = 0; i < 8; ++i) {
            v.push_back(rig.mixer.CreateVoice());
            rig.mixer.SetClip(v.back(), i % 2 ? ClipLoader::Sine("s", 220.0f * float(i + 1), 3.0, kRate)
                                              : Constant(0.05f * float(i + 1), 3 * kRate));
        }
        const int a = rig.mixer.FindGroup("A"), b = rig.mixer.FindGroup("B");
        auto set = [&](int i, float volume, float pitch, int group) {
            VoiceParams p;
            p.volume = volume;
            p.pitch = pitch;
            p.group = group;
            p.loop = true;
            rig.mixer.SetParams(v[size_t(i)], p);
        };
        for (int i = 0; i < 8; ++i) {
            set(i, 0.2f, 1.0f, i % 3 == 0 ? -1 : i % 3 == 1 ? a : b);
            rig.mixer.Play(v[size_t(i)]);
        }
        rig.Frame();

        // Five frames while the renderer is away.
        for (int i = 0; i < 120; ++i) rig.mixer.SetFloat("Cutoff", 500.0f + 10.0f * float(i));
        rig.mixer.Commit();
        for (int i = 0; i < 8; ++i) set(i, 0.1f + 0.01f * float(i), 0.75f + 0.1f * float(i), i % 2 ? a : -1);
        rig.mixer.Stop(v[0]);
        rig.mixer.Stop(v[1]);
        rig.mixer.SetTime(v[2], 1.5);
        rig.mixer.Pause(v[3]);
        rig.mixer.SetListener({1, 0, 0}, {1, 0, 0});
        rig.mixer.Commit();
        rig.mixer.Play(v[1]);
        rig.mixer.SetScheduledEndTime(v[4], rig.mixer.dspTime() + 0.3);
        rig.mixer.UnPause(v[3]);
        rig.mixer.Pause(v[5]);
        rig.mixer.SetFloat("AVolume", -3.0f);
        rig.mixer.SetClip(v[6], Constant(0.3f, kRate));
        rig.mixer.Play(v[6]);
        rig.mixer.Commit();
        for (int i = 0; i < 8; ++i) set(i, 0.15f, 1.25f, i % 2 ? b : a);
        rig.mixer.ClearFloat("AVolume");
        rig.mixer.TransitionTo(rig.mixer.FindSnapshot("Soft"), 0.2);
        rig.mixer.SetTime(v[2], 0.5);
        rig.mixer.Stop(v[7]);
        rig.mixer.Play(v[7]);
        rig.mixer.Commit();
        rig.mixer.SetFloat("Cutoff", 8000.0f);
        rig.mixer.SetListener({-2, 0, 1}, {1, 0, 0});
        rig.mixer.Commit();
        warnings = logs.CountOf(LogType::Warning);
        Debug::SetEcho(true);
        // The renderer returns: it takes what was published, with no audio in between, and then what
        // waited, so both runs apply the whole history at the same boundary.
        rig.mixer.thread_Render(nullptr, 0);
        rig.mixer.Commit();
        EXPECT_EQ(rig.mixer.waitingCommandCount(), 0u);

        const size_t from = rig.out().size();
        rig.Frames(30);
        std::vector<float> heard(rig.out().begin() + std::ptrdiff_t(from), rig.out().end());
        for (const VoiceId voice : v) {
            heard.push_back(float(rig.mixer.IsPlaying(voice)));
            heard.push_back(float(rig.mixer.IsPaused(voice)));
            heard.push_back(float(rig.mixer.Time(voice)));
        }
        return heard;
    };
    int roomyWarnings = 0, tightWarnings = 0;
    const std::vector<float> full = run(8192, roomyWarnings);
    const std::vector<float> coalesced = run(1, tightWarnings);
    EXPECT_EQ(roomyWarnings, 0);
    EXPECT_EQ(tightWarnings, 1) << "the small queue was full and the history waited";
    ASSERT_EQ(full.size(), coalesced.size());
    for (size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(coalesced[i], full[i], 1e-6) << i;
}

}  // namespace
