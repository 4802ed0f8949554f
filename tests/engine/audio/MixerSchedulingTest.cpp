// When sounds start, stop and hand over: sample accuracy of scheduled starts, the is-playing
// answer across restarts and stops, and gapless joins of scheduled takes.
#include <gtest/gtest.h>

#include "AudioTestUtil.h"

using namespace Engine;
using namespace AudioTest;

namespace {

enum class Drive { GameFrames, DeviceBlocks };

struct ScheduleCase {
    const char* name;
    double when;            // seconds; the request is made when the clock reads 0.1 s (frame 4800)
    bool delayed;           // PlayDelayed(when) instead of PlayScheduled(when)
    int64_t expectedFrame;
    bool late;
};

class ScheduledStart : public ::testing::TestWithParam<std::tuple<ScheduleCase, Drive>> {};

TEST_P(ScheduledStart, BeginsOnTheExpectedFrame) {
    const ScheduleCase& c = std::get<0>(GetParam());
    const Drive drive = std::get<1>(GetParam());
    Rig rig;
    const auto voice = rig.mixer.CreateVoice();
    rig.mixer.SetClip(voice, Click());
    auto step = [&] {
        if (drive == Drive::GameFrames) rig.Frame();
        else {
            rig.mixer.Commit();
            rig.audio.RenderFrames(256);
        }
    };
    rig.audio.RenderFrames(4800);
    ASSERT_DOUBLE_EQ(rig.mixer.dspTime(), 0.1);
    if (c.delayed) rig.mixer.PlayDelayed(voice, c.when);
    else rig.mixer.PlayScheduled(voice, c.when);
    EXPECT_TRUE(rig.mixer.IsPlaying(voice));
    while (rig.mixer.mixedFrames() < 9000) step();
    rig.mixer.Commit();

    EXPECT_EQ(Onsets(rig.out()), std::vector<int64_t>{c.expectedFrame}) << c.name;
    EXPECT_EQ(rig.mixer.lateStartCount(), c.late ? 1 : 0) << c.name;
    EXPECT_FALSE(rig.mixer.IsPlaying(voice)) << "a click that has ended no longer plays";
}

const ScheduleCase kCases[] = {
    {"first frame of the block", 4800.0 / kRate, false, 4800, false},
    {"inside the first block", 4810.0 / kRate, false, 4810, false},
    {"nearest frame, rounding down", 4810.4 / kRate, false, 4810, false},
    {"nearest frame, rounding up", 4810.6 / kRate, false, 4811, false},
    {"past the first inner block", 5400.0 / kRate, false, 5400, false},
    {"a later frame's block", 6123.0 / kRate, false, 6123, false},
    {"last frame before a block", 5599.0 / kRate, false, 5599, false},
    {"already past", 4000.0 / kRate, false, 4800, true},
    {"time zero", 0.0, false, 4800, true},
    {"delayed", 0.05, true, 4800 + 2400, false},
    {"delay zero", 0.0, true, 4800, false},
};

INSTANTIATE_TEST_SUITE_P(Mixer, ScheduledStart,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Drive::GameFrames, Drive::DeviceBlocks)));

TEST(MixerScheduling, AllCommandsOfAFrameApplyAtOneBoundary) {
    // Two voices asked to start "now" in the same frame, then rendered in odd-sized pieces: both
    // start on the same frame, the first of the render after the commit.
    Rig rig;
    const VoiceId a = rig.mixer.CreateVoice(), b = rig.mixer.CreateVoice();
    rig.mixer.SetClip(a, Click());
    rig.mixer.SetClip(b, Click());
    rig.audio.RenderFrames(1000);
    rig.mixer.Play(a);
    rig.audio.RenderFrames(77);  // not yet committed: nothing starts
    rig.mixer.Play(b);
    rig.mixer.Commit();
    rig.audio.RenderFrames(300);
    ASSERT_EQ(Onsets(rig.out()), std::vector<int64_t>{1077});
    EXPECT_FLOAT_EQ(rig.Left(1077), 2.0f);
}

TEST(MixerScheduling, IsPlayingFromRequestThroughWaitUntilTheClipEnds) {
    Rig rig;
    const auto voice = rig.mixer.CreateVoice();
    rig.mixer.SetClip(voice, Constant(0.25f, 480));  // 10 ms
    rig.mixer.PlayScheduled(voice, 0.1);
    for (int frame = 0; frame < 6; ++frame) {  // waiting: clock goes 0 .. 0.1
        EXPECT_TRUE(rig.mixer.IsPlaying(voice)) << frame;
        rig.Frame();
    }
    EXPECT_TRUE(rig.mixer.IsPlaying(voice)) << "started at 0.1, plays until 0.11";
    rig.Frame();
    EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    EXPECT_EQ(Onsets(rig.out()).size(), 0u);
    EXPECT_FLOAT_EQ(rig.Left(4800), 0.25f);
    EXPECT_FLOAT_EQ(rig.Left(4800 + 479), 0.25f);
    EXPECT_FLOAT_EQ(rig.Left(4800 + 480), 0.0f);
    EXPECT_FLOAT_EQ(rig.Left(4799), 0.0f);
}

TEST(MixerScheduling, StopDuringTheWaitCancelsTheStart) {
    Rig rig;
    const auto voice = rig.mixer.CreateVoice();
    rig.mixer.SetClip(voice, Click());
    rig.mixer.PlayScheduled(voice, 0.2);
    rig.Frames(3);
    rig.mixer.Stop(voice);
    EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    rig.Frames(20);
    EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    EXPECT_TRUE(Onsets(rig.out()).empty());
}

TEST(MixerScheduling, RestartInOneFrameKeepsTheNewRequestPlaying) {
    // A busy voice is stolen for a new note in the frame its old sound ends: the old sound's end
    // (and its cut) must not clear the new request.
    Rig rig;
    const auto voice = rig.mixer.CreateVoice();
    rig.mixer.SetClip(voice, Constant(0.25f, 800));  // ends exactly with the first frame
    rig.mixer.Play(voice);
    rig.Frame();
    rig.mixer.Stop(voice);
    rig.mixer.SetClip(voice, Click());
    rig.mixer.PlayScheduled(voice, 0.05);
    EXPECT_TRUE(rig.mixer.IsPlaying(voice));
    rig.Frame();
    EXPECT_TRUE(rig.mixer.IsPlaying(voice)) << "the old sound's end belongs to an older request";
    rig.Frames(4);
    EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    EXPECT_EQ(Onsets(rig.out()), std::vector<int64_t>{2400});
}

TEST(MixerScheduling, RestartingABusyVoiceFadesTheOldSoundWithoutAClick) {
    Rig rig;
    const auto voice = rig.mixer.CreateVoice();
    rig.mixer.SetClip(voice, Constant(0.8f, kRate));
    rig.mixer.Play(voice);
    rig.Frame();
    rig.mixer.PlayScheduled(voice, 1.0);  // same clip, far in the future
    rig.Frame();
    EXPECT_TRUE(rig.mixer.IsPlaying(voice));
    // The cut starts at frame 800 and falls to silence within a few milliseconds, never in one step.
    float largestStep = 0.0f;
    for (int64_t i = 800; i < 1600; ++i) largestStep = std::max(largestStep, std::fabs(rig.Left(i) - rig.Left(i - 1)));
    EXPECT_LT(largestStep, 0.01f);
    EXPECT_GT(rig.Left(800), 0.7f);
    EXPECT_FLOAT_EQ(rig.Left(800 + 480), 0.0f);
}

TEST(MixerScheduling, LoopingClipWrapsWithoutAGapUntilStopped) {
    Rig rig;
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.1f + 0.005f * float(i);
    const auto voice = rig.mixer.CreateVoice();
    rig.mixer.SetClip(voice, ClipLoader::FromSamples("ramp", ramp, 1, kRate));
    VoiceParams params;
    params.loop = true;
    rig.mixer.SetParams(voice, params);
    rig.mixer.PlayScheduled(voice, 37.0 / kRate);
    rig.Frames(10);
    EXPECT_TRUE(rig.mixer.IsPlaying(voice));
    for (int64_t i = 37; i < 8000; ++i) ASSERT_FLOAT_EQ(rig.Left(i), ramp[size_t((i - 37) % 100)]) << i;
    rig.mixer.Stop(voice);
    EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    rig.Frames(2);
    EXPECT_FLOAT_EQ(rig.Left(rig.mixer.mixedFrames() - 1), 0.0f);
}

struct JoinCase {
    int64_t startFrame;
    int64_t lengthFrames;  // of the first take, cut by its scheduled end
};

class BackToBackTakes : public ::testing::TestWithParam<JoinCase> {};

TEST_P(BackToBackTakes, JoinWithoutGapOrOverlap) {
    // The planet loops schedule the next take at the previous take's scheduled end.
    const JoinCase c = GetParam();
    Rig rig;
    std::vector<float> first(static_cast<size_t>(kRate)), second(static_cast<size_t>(kRate));
    for (size_t i = 0; i < first.size(); ++i) {
        first[i] = 0.1f + 0.1f * float(i % 7) / 7.0f;
        second[i] = 0.3f + 0.1f * float(i % 5) / 5.0f;
    }
    const VoiceId a = rig.mixer.CreateVoice(), b = rig.mixer.CreateVoice();
    rig.mixer.SetClip(a, ClipLoader::FromSamples("take1", first, 1, kRate));
    rig.mixer.SetClip(b, ClipLoader::FromSamples("take2", second, 1, kRate));
    const double start = double(c.startFrame) / kRate;
    const double end = double(c.startFrame + c.lengthFrames) / kRate;
    rig.mixer.PlayScheduled(a, start);
    rig.mixer.SetScheduledEndTime(a, end);
    rig.Frame();
    rig.mixer.PlayScheduled(b, end);  // a frame later, as a bar-driven caller would
    rig.Frames(40);
    const int64_t join = c.startFrame + c.lengthFrames;
    for (int64_t i = c.startFrame; i < join; ++i) ASSERT_FLOAT_EQ(rig.Left(i), first[size_t(i - c.startFrame)]) << i;
    for (int64_t i = join; i < join + 4000; ++i) ASSERT_FLOAT_EQ(rig.Left(i), second[size_t(i - join)]) << i;
    EXPECT_FLOAT_EQ(rig.Left(c.startFrame - 1), 0.0f);
    EXPECT_FALSE(rig.mixer.IsPlaying(a));
    EXPECT_TRUE(rig.mixer.IsPlaying(b));
}

INSTANTIATE_TEST_SUITE_P(Mixer, BackToBackTakes,
                         ::testing::Values(JoinCase{1000, 4000}, JoinCase{1024, 1536}, JoinCase{2000, 14400},
                                           JoinCase{1601, 799}, JoinCase{900, 12345}));

}  // namespace
