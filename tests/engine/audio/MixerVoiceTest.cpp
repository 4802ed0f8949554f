// A voice's own settings: rate conversion and pitch, play position, pause, spatial placement, the
// lifetime of clips it let go, and the WAV capture of the output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "AudioTestUtil.h"
#include "engine/audio/internal/WavWriter.h"
#include "engine/core/Debug.h"

using namespace Engine;
using namespace AudioTest;

namespace {

// Counts the frames whose left sample is not exactly zero. This measures a duration only for clips
// without zero samples of their own, such as Constant.
int64_t SoundingFrames(const std::vector<float>& stereo) {
    int64_t count = 0;
    for (size_t i = 0; i < stereo.size() / 2; ++i) count += stereo[2 * i] != 0.0f;
    return count;
}

TEST(MixerVoice, OtherRatesAndPitchChangeTheDuration) {
    struct Case {
        int clipRate;
        float pitch;
        int64_t expectedFrames;
    };
    // A tenth of a second of clip at its own rate.
    for (const Case& c : {Case{24000, 1.0f, 4800}, Case{44100, 1.0f, 4800}, Case{48000, 2.0f, 2400}, Case{48000, 0.5f, 9600}}) {
        Rig rig;
        const auto voice = rig.mixer.CreateVoice();
        rig.mixer.SetClip(voice, Constant(0.5f, c.clipRate / 10, c.clipRate));
        VoiceParams params;
        params.pitch = c.pitch;
        rig.mixer.SetParams(voice, params);
        rig.mixer.Play(voice);
        // 15 frames are 12000 samples, longer than the longest case of 9600, so each voice has
        // ended by the check below.
        rig.Frames(15);
        // Two frames of slack allow for interpolation and rounding at the end of the clip.
        EXPECT_NEAR(double(SoundingFrames(rig.out())), double(c.expectedFrames), 2.0) << c.clipRate << " x" << c.pitch;
        EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    }
}

// The vector reader against a plain model of linear interpolation: every output frame of a pitched
// voice is the clip read at start + pitch * frame, through loop wraps and to the end of the clip.
TEST(MixerVoice, PitchedVoicesReadTheClipByLinearInterpolation) {
    struct Case {
        int channels;
        float pitch;
        bool loop;
    };
    // The pitches lie below, between and above whole steps, for mono and stereo, looping and not.
    for (const Case c : {Case{1, 0.5f, true}, Case{1, 0.73f, false}, Case{1, 1.37f, true}, Case{1, 3.1f, false},
                         Case{2, 0.61f, true}, Case{2, 1.0f + 1.0f / 3.0f, false}, Case{2, 2.0f, true}, Case{2, 15.5f, true}}) {
        // An odd length makes a loop at pitch 2 land on the other parity after a wrap, so it reads
        // different clip frames on the next pass.
        const int64_t length = 3001;
        std::vector<float> samples(size_t(length * c.channels));
        // A fixed seed gives the same noise on each run; the unsigned arithmetic wraps by
        // definition.
        uint32_t seed = 7;
        for (float& s : samples) {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly, so the samples lie in [-0.5, 0.5).
            s = float(seed >> 8) / float(1 << 24) - 0.5f;
        }
        Rig rig;
        const auto voice = rig.mixer.CreateVoice();
        rig.mixer.SetClip(voice, ClipLoader::FromSamples("noise", samples, c.channels, kRate));
        VoiceParams params;
        params.pitch = c.pitch;
        params.loop = c.loop;
        rig.mixer.SetParams(voice, params);
        // Starts a quarter of the way between clip frames 10 and 11, so the first output sample is
        // already interpolated.
        rig.mixer.SetTime(voice, 10.25 / kRate);
        rig.mixer.Play(voice);
        // 4800 output samples: pitch 1.37 wraps twice and 15.5 wraps 24 times, while the voices
        // without a loop run past their end into silence.
        rig.Frames(6);

        const double step = double(c.pitch);
        for (int64_t n = 0; n < int64_t(rig.out().size() / 2); ++n) {
            // Computed afresh from n instead of summed up, so the model gathers no rounding error
            // of its own. The clip has the mixer's rate, so the step is the pitch alone.
            double x = 10.25 + step * double(n);
            float expected[2] = {0.0f, 0.0f};
            if (c.loop || x < double(length)) {
                x = std::fmod(x, double(length));
                const int64_t i = int64_t(x);
                // The last clip frame has no right neighbour. A loop blends it into frame 0;
                // otherwise -1 stands for silence. At x = 3000.5 without a loop the result is half
                // of the last sample.
                const int64_t j = i + 1 < length ? i + 1 : (c.loop ? 0 : -1);
                const double t = x - double(i);
                for (int ch = 0; ch < 2; ++ch) {
                    // A mono clip is heard alike on both sides.
                    const int from = c.channels == 1 ? 0 : ch;
                    const double a = samples[size_t(i * c.channels + from)];
                    const double b = j >= 0 ? samples[size_t(j * c.channels + from)] : 0.0;
                    expected[ch] = float(a + (b - a) * t);
                }
            }
            ASSERT_NEAR(rig.out()[size_t(2 * n)], expected[0], 1e-4) << c.channels << " x" << c.pitch << " frame " << n;
            ASSERT_NEAR(rig.out()[size_t(2 * n + 1)], expected[1], 1e-4) << c.channels << " x" << c.pitch << " frame " << n;
        }
    }
}

TEST(MixerVoice, PlayPositionInSecondsAndSamples) {
    Rig rig;
    const auto voice = rig.mixer.CreateVoice();
    rig.mixer.SetClip(voice, Constant(0.5f, 24000, 24000));  // one second at half our rate
    rig.mixer.SetTime(voice, 0.5);
    EXPECT_DOUBLE_EQ(rig.mixer.Time(voice), 0.5);
    rig.mixer.Play(voice);
    EXPECT_DOUBLE_EQ(rig.mixer.Time(voice), 0.5) << "before the renderer has it, the asked position";
    // A quarter second of output moves the position from 0.5 to 0.75 s. TimeSamples counts in the
    // clip's own rate, so that is 0.75 * 24000 = 18000.
    rig.Frame(0.25);
    EXPECT_NEAR(rig.mixer.Time(voice), 0.75, 1e-9);
    EXPECT_EQ(rig.mixer.TimeSamples(voice), 18000);

    rig.mixer.Pause(voice);
    EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    // 0.3 s pass with just 0.25 s of the clip left, so a voice that ran on would have ended here.
    rig.Frames(3, 0.1);
    EXPECT_NEAR(rig.mixer.Time(voice), 0.75, 1e-9) << "paused voices hold their place";
    EXPECT_EQ(rig.Left(rig.mixer.mixedFrames() - 1), 0.0f);
    rig.mixer.UnPause(voice);
    EXPECT_TRUE(rig.mixer.IsPlaying(voice));
    // 6000 / 24000 is 0.25 s; the 0.125 s rendered next bring it to 0.375.
    rig.mixer.SetTimeSamples(voice, 6000);
    rig.Frame(0.125);
    EXPECT_NEAR(rig.mixer.Time(voice), 0.375, 1e-9);
    // Longer than the 0.625 s that remain. At its end the voice stops and its position goes back
    // to 0.
    rig.Frame(1.0);
    EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    EXPECT_EQ(rig.mixer.Time(voice), 0.0);
}

TEST(MixerVoice, SpatialBlendPansAndAttenuatesFromTheListener) {
    struct Case {
        AudioVector3 position;
        float blend, left, right;
    };
    // A centred voice has gain 1 on both sides and one fully to a side has sqrt(2) there, so the
    // summed power is 2 in both cases.
    const float s = std::sqrt(2.0f);
    // The distance gain is minDistance / distance: 2 / 4 = 0.5 at the right, 2 / 8 = 0.25 ahead,
    // and 1 inside the minimum. Beyond the maximum it stays at 2 / 500 = 0.004. A blend of 0.5
    // mixes half of that with half of the plain gain of 1.
    for (const Case& c : {Case{{4, 0, 0}, 1.0f, 0.0f, 0.5f * s}, Case{{-1, 0, 0}, 1.0f, s, 0.0f},
                          Case{{0, 0, 8}, 1.0f, 0.25f, 0.25f}, Case{{4, 0, 0}, 0.0f, 1.0f, 1.0f},
                          Case{{0, 0, 1000}, 0.5f, 0.5f + 0.5f * 0.004f, 0.5f + 0.5f * 0.004f}}) {
        Rig rig;
        // The second vector points to the listener's right: a source on +x is expected in the
        // right channel.
        rig.mixer.SetListener({0, 0, 0}, {1, 0, 0});
        const auto voice = rig.mixer.CreateVoice();
        rig.mixer.SetClip(voice, Constant(1.0f, kRate));
        VoiceParams params;
        params.spatialBlend = c.blend;
        params.position = c.position;
        params.minDistance = 2.0f;
        params.maxDistance = 500.0f;
        rig.mixer.SetParams(voice, params);
        rig.mixer.Play(voice);
        rig.Frame();
        // Indices 100 and 101 are the left and right samples of frame 50.
        EXPECT_NEAR(rig.out()[100], c.left, 1e-4) << c.position.x << "," << c.position.z;
        EXPECT_NEAR(rig.out()[101], c.right, 1e-4) << c.position.x << "," << c.position.z;
    }
}

TEST(MixerVoice, ClipsLetGoAreFreedOnlyAfterTheRendererIsDone) {
    Rig rig;
    const auto voice = rig.mixer.CreateVoice();
    // A weak pointer watches the clip without keeping it alive.
    std::weak_ptr<const AudioClipData> first;
    {
        // The block ends the test's own reference, so from then on the clip lives just as long as
        // the mixer holds it.
        auto clip = Constant(0.5f, kRate);
        first = clip;
        rig.mixer.SetClip(voice, clip);
    }
    rig.mixer.Play(voice);
    rig.Frame();
    rig.mixer.SetClip(voice, Click());  // cuts the sound: its tail still reads the first clip
    EXPECT_FALSE(first.expired());
    rig.Frame();
    EXPECT_FALSE(first.expired()) << "the cut has only just been applied";
    // Three frames are 50 ms, enough for the fade of the cut sound to finish and for the clip to
    // be handed back and freed.
    rig.Frames(3);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(rig.mixer.retiredClipCount(), 0u);

    // Destroyed voices give their slots back; the old id is stale and reaches nothing.
    rig.mixer.DestroyVoice(voice);
    EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    const VoiceId again = rig.mixer.CreateVoice();
    // The slot number is reused at once, so the serial is what tells the old id from the new one.
    EXPECT_EQ(again.slot, voice.slot);
    EXPECT_NE(again, voice);
    rig.mixer.SetClip(again, Constant(0.5f, kRate));
    rig.mixer.Play(again);
    // The stale calls come after the new voice's Play and in the same frame, so if they reached
    // the slot they would win.
    rig.mixer.Stop(voice);
    VoiceParams silent;
    silent.volume = 0.0f;
    rig.mixer.SetParams(voice, silent);
    rig.Frame();
    EXPECT_TRUE(rig.mixer.IsPlaying(again)) << "a stale id cannot stop the slot's new voice";
    EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    EXPECT_FLOAT_EQ(rig.Left(rig.mixer.mixedFrames() - 1), 0.5f) << "nor change its volume";
}

TEST(MixerVoice, ReleasingIdleClipsKeepsEveryVoiceThatSoundsWaitsOrWillResume) {
    struct Case {
        const char* state;
        std::function<void(MixerCore&, VoiceId)> put;
        bool released;
    };
    // `released` tells whether ReleaseIdleClips should let the clip go. A voice keeps it if it
    // still has something to play from it: a running loop, a start to come, a pause to resume from
    // or a position set in advance.
    const std::vector<Case> cases = {
        {"never played", [](MixerCore&, VoiceId) {}, true},
        {"playing a loop", [](MixerCore& m, VoiceId v) { VoiceParams p; p.loop = true; m.SetParams(v, p); m.Play(v); }, false},
        {"waiting for its start", [](MixerCore& m, VoiceId v) { m.PlayScheduled(v, m.dspTime() + 10.0); }, false},
        {"paused", [](MixerCore& m, VoiceId v) { VoiceParams p; p.loop = true; m.SetParams(v, p); m.Play(v); m.Pause(v); }, false},
        {"placed for its next start", [](MixerCore& m, VoiceId v) { m.SetTime(v, 0.25); }, false},
        {"stopped", [](MixerCore& m, VoiceId v) { m.Play(v); m.Stop(v); }, true},
        {"at the end of its clip", [](MixerCore& m, VoiceId v) { m.Play(v); }, true},
    };
    for (const Case& c : cases) {
        Rig rig;
        const auto voice = rig.mixer.CreateVoice();
        std::weak_ptr<const AudioClipData> held;
        {
            auto clip = Constant(0.5f, kRate / 100);  // 10 ms: over well before the frames below end
            held = clip;
            rig.mixer.SetClip(voice, clip);
        }
        c.put(rig.mixer, voice);
        // Three frames are 2400 samples against a clip of 480, so the plain Play has ended, the
        // loop still runs, and the start ten seconds away is still waiting.
        rig.Frames(3);
        rig.mixer.ReleaseIdleClips();
        // Gives the renderer time to let go of the clip before its lifetime is checked.
        rig.Frames(4);
        EXPECT_EQ(held.expired(), c.released) << c.state;
        // The voice's own view must agree: its clip is null exactly when the data was freed.
        EXPECT_EQ(rig.mixer.clipData(voice) == nullptr, c.released) << c.state;
        EXPECT_EQ(rig.mixer.retiredClipCount(), 0u) << c.state;
    }
}

TEST(MixerVoice, VoicesRunOut) {
    MixerCoreSettings settings;
    settings.maxVoices = 2;
    MixerCore mixer({}, settings);
    LogCapture logs;
    Debug::SetEcho(false);
    const VoiceId a = mixer.CreateVoice(), b = mixer.CreateVoice();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_NE(a.slot, b.slot);
    // The failed creation returns an id that tests false, and logs the one warning counted below.
    EXPECT_FALSE(mixer.CreateVoice());
    Debug::SetEcho(true);
    EXPECT_EQ(logs.CountOf(LogType::Warning), 1);
    mixer.Play(VoiceId{});  // a bad id is ignored
    // Slot 5 lies outside the two voices but carries a genuine serial, so the slot has to be
    // range-checked before it is used.
    EXPECT_FALSE(mixer.IsPlaying(VoiceId{5, a.serial}));
}

std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("ZEPHYN_TEST_TMP");
    // getenv returns null when the variable is not set, so it is tested before a path is made from
    // it.
    std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    return (base / name).string();
}

TEST(MixerCapture, WrittenWavReadsBackAsTheRenderedOutput) {
    Rig rig;
    const std::string path = TempPath("mixer-capture.wav");
    // Capture starts before anything is rendered, so frame 0 of the file is frame 0 of rig.out().
    ASSERT_TRUE(rig.audio.StartCapture(path));
    const auto voice = rig.mixer.CreateVoice();
    rig.mixer.SetClip(voice, ClipLoader::Sine("tone", 440.0f, 0.05, kRate));
    // The tone covers frames 480 to 2880 of the 4800 rendered, so the file holds silence before
    // and after it as well.
    rig.mixer.PlayScheduled(voice, 0.01);
    rig.Frames(6);
    rig.audio.StopCapture();

    auto clip = ClipLoader::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), kRate);
    ASSERT_EQ(clip->samples(), 4800);
    for (int64_t i = 0; i < clip->samples(); ++i) {
        // Compared without tolerance: the capture has to keep the float samples as they are, and
        // rounding to 16 bits would fail here.
        ASSERT_EQ(clip->Sample(i, 0), rig.out()[size_t(2 * i)]) << i;
        ASSERT_EQ(clip->Sample(i, 1), rig.out()[size_t(2 * i + 1)]) << i;
    }
    EXPECT_EQ(clip->name(), "mixer-capture");
    std::filesystem::remove(path);

    // Created here so that it counts just the warning for the missing file.
    LogCapture logs;
    Debug::SetEcho(false);
    EXPECT_EQ(ClipLoader::Load(TempPath("no-such-clip.ogg")), nullptr);
    Debug::SetEcho(true);
    EXPECT_EQ(logs.CountOf(LogType::Warning), 1);
}

}  // namespace
