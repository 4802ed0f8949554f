// Bad numbers and sudden moves: non-finite values at every entry of the mixer are refused (once
// logged, the old value kept) and the mix goes on as if they never came; the low-pass glides to a
// new cut-off instead of ringing, and never keeps a non-finite state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "AudioTestUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

using namespace Engine;
using namespace AudioTest;

namespace {

// One group, Fx, sits under Master with a low-pass in its chain. The tests reach the layout by
// these names: the parameter and snapshot names are used in kBadValues, and "Fx" in FindGroup, so
// a rename here has to be made there too. Snapshots A and B differ in the Fx volume.
MixerDescription FxLayout(float cutoffHz = 2000.0f) {
    // The cut-off is spliced in between two raw strings. std::to_string writes a plain decimal
    // such as 2000.000000, which is valid JSON; a non-finite argument would give text that the
    // parser rejects.
    return MixerDescription::FromJson(nlohmann::json::parse(R"({
      "root": {"name": "Master", "children": [{"name": "Fx", "effects": [{"name": "LPF", "cutoff": )" +
                                                            std::to_string(cutoffHz) + R"(}]}]},
      "parameters": [{"name": "Cutoff", "group": "Fx", "effect": "LPF", "target": "cutoff"},
                     {"name": "Resonance", "group": "Fx", "effect": "LPF", "target": "resonance"},
                     {"name": "FxVolume", "group": "Fx"}],
      "snapshots": [{"name": "A", "values": {"Fx/volume": 0}}, {"name": "B", "values": {"Fx/volume": -6}}]})"));
}

struct BadValueCase {
    const char* name;
    // Gets the mixer, the voice, the good settings that voice already has, and the bad number.
    std::function<void(MixerCore&, VoiceId, const VoiceParams&, float)> apply;
};

// The entries that change a setting take VoiceParams by value, so they spoil a copy. The second
// application starts from the good settings again, with just the one field bad.
const BadValueCase kBadValues[] = {
    {"volume", [](MixerCore& m, VoiceId v, VoiceParams p, float x) { p.volume = x, m.SetParams(v, p); }},
    {"pitch", [](MixerCore& m, VoiceId v, VoiceParams p, float x) { p.pitch = x, m.SetParams(v, p); }},
    {"spatial blend", [](MixerCore& m, VoiceId v, VoiceParams p, float x) { p.spatialBlend = x, m.SetParams(v, p); }},
    {"minimum distance", [](MixerCore& m, VoiceId v, VoiceParams p, float x) { p.minDistance = x, m.SetParams(v, p); }},
    {"maximum distance", [](MixerCore& m, VoiceId v, VoiceParams p, float x) { p.maxDistance = x, m.SetParams(v, p); }},
    {"position", [](MixerCore& m, VoiceId v, VoiceParams p, float x) { p.position.y = x, m.SetParams(v, p); }},
    {"delay", [](MixerCore& m, VoiceId v, const VoiceParams&, float x) { m.PlayDelayed(v, x); }},
    {"start time", [](MixerCore& m, VoiceId v, const VoiceParams&, float x) { m.PlayScheduled(v, x); }},
    {"end time", [](MixerCore& m, VoiceId v, const VoiceParams&, float x) { m.SetScheduledEndTime(v, x); }},
    {"play position", [](MixerCore& m, VoiceId v, const VoiceParams&, float x) { m.SetTime(v, x); }},
    {"listener position", [](MixerCore& m, VoiceId, const VoiceParams&, float x) { m.SetListener({x, 0, 0}, {1, 0, 0}); }},
    {"listener direction", [](MixerCore& m, VoiceId, const VoiceParams&, float x) { m.SetListener({0, 0, 0}, {x, 0, 0}); }},
    {"cut-off", [](MixerCore& m, VoiceId, const VoiceParams&, float x) { EXPECT_TRUE(m.SetFloat("Cutoff", x)); }},
    {"resonance", [](MixerCore& m, VoiceId, const VoiceParams&, float x) { EXPECT_TRUE(m.SetFloat("Resonance", x)); }},
    {"group volume", [](MixerCore& m, VoiceId, const VoiceParams&, float x) { EXPECT_TRUE(m.SetFloat("FxVolume", x)); }},
    {"transition time", [](MixerCore& m, VoiceId, const VoiceParams&, float x) { m.TransitionTo(m.FindSnapshot("B"), x); }},
    {"snapshot weight",
     [](MixerCore& m, VoiceId, const VoiceParams&, float x) {
         // The bad weight comes beside a good one. Dropping just the bad entry would still move
         // the mix towards B, so the call has to be refused as a whole.
         m.TransitionToSnapshots({m.FindSnapshot("A"), m.FindSnapshot("B")}, {x, 1.0f}, 0.0);
     }},
};

// Crosses the 17 entries of kBadValues with NaN and both infinities, 51 tests in total.
class NonFiniteValue : public ::testing::TestWithParam<std::tuple<BadValueCase, float>> {};

TEST_P(NonFiniteValue, IsRefusedOnceLoggedAndTheMixGoesOnAsBefore) {
    const BadValueCase& c = std::get<0>(GetParam());
    const float bad = std::get<1>(GetParam());
    // The same voice through the same frames, once with the bad value given twice and once without.
    auto run = [&](bool withBadValue, int& warnings) {
        // Both runs build their own rig and start at frame zero, so their outputs can be compared
        // sample by sample.
        Rig rig(FxLayout());
        LogCapture logs;
        Debug::SetEcho(false);
        rig.mixer.SetListener({0, 0, 0}, {1, 0, 0});
        const auto voice = rig.mixer.CreateVoice("Probe");
        // A constant signal shows a change of gain directly as a change of sample value.
        rig.mixer.SetClip(voice, Constant(0.5f, kRate / 2));
        VoiceParams params;
        params.loop = true;
        params.group = rig.mixer.FindGroup("Fx");
        // Full blend makes the distances, the position and the listener count. At blend 0 a voice
        // sounds the same wherever it is, and bad values there could not be heard.
        params.spatialBlend = 1.0f;
        params.position = {0.0f, 0.0f, 2.0f};
        params.maxDistance = 100.0f;
        rig.mixer.SetParams(voice, params);
        rig.mixer.Play(voice);
        // The voice already sounds when the bad value arrives. For the delay and start time
        // entries this also shows that a refused start does not cut the sound that is running.
        rig.Frames(5);
        // The value comes in two separate frames, so a warning given per call or per frame would
        // be counted twice. The clean run renders the same two frames to keep the lengths equal.
        for (int i = 0; i < 2; ++i) {
            if (withBadValue) c.apply(rig.mixer, voice, params, bad);
            rig.Frame();
        }
        rig.Frames(20);
        Debug::SetEcho(true);
        warnings = logs.CountOf(LogType::Warning);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a lambda that returns the samples.
        EXPECT_TRUE(rig.mixer.IsPlaying(voice));
        // The deduced return type is a plain vector, so this copies the output before the rig is
        // destroyed.
        return rig.out();
    };
    int warnings = 0, cleanWarnings = 0;
    const std::vector<float> heard = run(true, warnings);
    const std::vector<float> clean = run(false, cleanWarnings);
    ASSERT_EQ(heard.size(), clean.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        // Checked ahead of the comparison so that a failure says outright that the sample is not
        // finite.
        ASSERT_TRUE(std::isfinite(heard[i])) << c.name << " = " << bad << ", sample " << i;
        ASSERT_NEAR(heard[i], clean[i], 1e-6) << c.name << " = " << bad << ", sample " << i;
    }
    // Two silent runs would also match each other; this rules that out.
    EXPECT_GT(std::fabs(heard.back()), 0.1f) << "it still sounds";
    EXPECT_EQ(cleanWarnings, 0);
    EXPECT_EQ(warnings, 1) << c.name << ": once for the voice or parameter, however often it comes";
}

// The three values get past different checks: NaN makes ordered comparisons false and so slips
// through a simple range test, while the infinities pass a test for NaN alone.
INSTANTIATE_TEST_SUITE_P(Mixer, NonFiniteValue,
                         ::testing::Combine(::testing::ValuesIn(kBadValues),
                                            ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                                              std::numeric_limits<float>::infinity(),
                                                              -std::numeric_limits<float>::infinity())));

TEST(MixerValues, AVoiceNamesItselfInTheRefusal) {
    MixerCore mixer;
    LogCapture logs;
    Debug::SetEcho(false);
    const auto named = mixer.CreateVoice("Sampler");
    const auto plain = mixer.CreateVoice();
    VoiceParams bad;
    bad.pitch = std::numeric_limits<float>::quiet_NaN();
    mixer.SetParams(named, bad);
    mixer.SetParams(plain, bad);
    Debug::SetEcho(true);
    // The value kept is the default pitch of 1, since these voices were given no other settings
    // before. A voice created without a name is told apart by its slot number.
    EXPECT_EQ(logs.Count("Audio: \"Sampler\" was given a pitch of NaN; it keeps 1"), 1);
    EXPECT_EQ(logs.Count("Audio: voice " + std::to_string(plain.slot) + " was given a pitch of NaN; it keeps 1"), 1);
    EXPECT_EQ(mixer.params(named).pitch, 1.0f);
}

TEST(MixerValues, LayoutsWithNumbersAFloatCannotHoldAreRefused) {
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the JSON itself parses
    // and the refusal has to come from FromJson. The same goes for -1e300 in the snapshot below.
    EXPECT_THROW(MixerDescription::FromJson(nlohmann::json::parse(R"({"root": {"name": "M", "volume": 1e39}})")), FormatException);
    EXPECT_THROW(MixerDescription::FromJson(nlohmann::json::parse(
                     R"({"snapshots": [{"name": "S", "values": {"Master/volume": -1e300}}]})")),
                 FormatException);
    // A description filled in by code does not pass through FromJson, so the constructor has to
    // check it as well, and it reports a different exception type.
    MixerDescription code;
    code.root.volumeDb = std::numeric_limits<float>::quiet_NaN();
    // The braces matter: MixerCore(code) as a statement would declare a new default mixer called
    // code, and nothing would throw.
    EXPECT_THROW(MixerCore{code}, ArgumentException);
}

// The peak and the largest step between two samples of the left channel, from frame `from` on.
std::pair<float, float> PeakAndStep(const std::vector<float>& stereo, size_t from) {
    float peak = 0.0f, step = 0.0f;
    for (size_t i = from; i < stereo.size() / 2; ++i) {
        peak = std::max(peak, std::fabs(stereo[2 * i]));
        // The first frame has no predecessor inside the range, so the step into `from` is not
        // counted. The left sample of frame i is at 2 * i because the output is interleaved
        // stereo.
        if (i > from) step = std::max(step, std::fabs(stereo[2 * i] - stereo[2 * i - 2]));
    }
    return {peak, step};
}

TEST(MixerValues, ACutoffJumpGlidesWithoutRingingOrClicks) {
    struct Case {
        float from, to;
    };
    // A 1 kHz tone at half scale: its own largest step between samples is 0.5 * 2 pi * 1000 / 48000.
    const float level = 0.5f, toneStep = level * 2.0f * 3.14159265f * 1000.0f / kRate;
    for (const Case c : {Case{22000.0f, 10.0f}, Case{10.0f, 22000.0f}, Case{22000.0f, 300.0f}, Case{300.0f, 22000.0f}}) {
        // The layout starts at the old cut-off and the tone runs for 12 frames, 9600 samples,
        // before the change, so the jump hits a filter already at work.
        Rig rig(FxLayout(c.from));
        const auto voice = rig.mixer.CreateVoice();
        rig.mixer.SetClip(voice, ClipLoader::Sine("tone", 1000.0f, 1.0, kRate));
        VoiceParams params;
        params.loop = true;
        params.volume = level;
        params.group = rig.mixer.FindGroup("Fx");
        rig.mixer.SetParams(voice, params);
        rig.mixer.Play(voice);
        rig.Frames(12);
        // In stereo frames, as PeakAndStep expects, not in floats.
        const size_t jump = rig.out().size() / 2;
        rig.mixer.SetFloat("Cutoff", c.to);
        rig.Frames(12);
        // The filter's own resonance (Q 1 peaks at 1.155) may lift the tone a little as its corner
        // passes it; a jump of the coefficients used to ring at twenty times the tone.
        const auto [peak, step] = PeakAndStep(rig.out(), jump);
        // With level 0.5 the peak may reach 0.6. The tone's own step is about 0.065, so the step
        // limit below is about 0.098.
        EXPECT_LE(peak, 1.2f * level) << c.from << " Hz to " << c.to << " Hz";
        EXPECT_LE(step, 1.5f * toneStep) << c.from << " Hz to " << c.to << " Hz";
        // And it gets where it was sent: the tone passes wide open and is gone at 10 Hz.
        const float settled = PeakAndStep(rig.out(), rig.out().size() / 2 - 2400).first;
        if (c.to > 10000.0f) {
            EXPECT_NEAR(settled, level, 0.02f);
        } else if (c.to < 20.0f) {
            // A second-order low-pass at 10 Hz passes about (10 / 1000)^2 of a 1 kHz tone, here
            // 0.00005, well under the limit. The 300 Hz target lies between the two branches and
            // has just its peak and step checked.
            EXPECT_LT(settled, 0.001f);
        }
    }
}

TEST(MixerValues, TheFilterClearsANonFiniteState) {
    LowPassFilter filter;
    filter.Configure(48000.0f, 1000.0f, 1.0f);
    // Only the left channel is poisoned. The right one must stay at exactly zero, which shows that
    // the two channels do not share state.
    std::vector<float> left(64, std::numeric_limits<float>::quiet_NaN()), right(64, 0.0f);
    filter.Process(left.data(), right.data(), 64);
    // The second block is good input, so a non-finite sample in its output could only come from
    // state left behind by the first.
    std::fill(left.begin(), left.end(), 0.25f);
    filter.Process(left.data(), right.data(), 64);
    for (size_t i = 0; i < 64; ++i) {
        ASSERT_TRUE(std::isfinite(left[i])) << i;
        ASSERT_EQ(right[i], 0.0f) << i;
    }
    // Follows the recovery above, so the cut-off read back is still the 1000 Hz of Configure.
    filter.SetTarget(std::numeric_limits<float>::infinity(), 1.0f);
    filter.Process(left.data(), right.data(), 64);
    EXPECT_NEAR(filter.cutoffHz(), 1000.0f, 0.5f) << "a non-finite target is ignored";
}

}  // namespace
