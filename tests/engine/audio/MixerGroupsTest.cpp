// The mixer's group tree, exposed parameters, snapshots and low-pass, heard through the offline render.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AudioTestUtil.h"
#include "engine/audio/AudioMath.h"
#include "engine/core/Exceptions.h"

using namespace Engine;
using namespace AudioTest;

namespace {

// Builds a mixer from a small layout, sends a known signal into one of its groups and compares the
// rendered level with the decibels along the path to the root. The layout feeds a Rig, which owns
// the mixer and the offline driver; LevelProbe or SineGainDb() then starts a looping voice in a
// group. Changes are committed before they are rendered: Rig::Frame() does both, while tests that
// call RenderFrames() commit first themselves. The last tests render nothing and check the decibel
// helpers and the refusal of bad layouts.
MixerDescription Layout() {
    return MixerDescription::FromJson(nlohmann::json::parse(R"({
      "root": { "name": "Master", "volume": -6, "children": [
        { "name": "Music", "volume": -6, "children": [ { "name": "Drums", "volume": -6 } ] },
        { "name": "Sfx", "effects": [ { "name": "LPF", "type": "LowPass", "cutoff": 22000 } ] } ] },
      "parameters": [
        { "name": "MasterVolume", "group": "Master" },
        { "name": "MusicVolume", "group": "Music", "target": "volume" },
        { "name": "LPF Freq", "group": "Sfx", "effect": "LPF", "target": "cutoff" } ],
      "snapshots": [
        { "name": "Default", "values": { "Music/volume": -6 } },
        { "name": "Quiet", "values": { "Music/volume": -26, "Master/volume": -16 } } ]
    })"));
}

// Plays a steady 1.0 into the group and answers the level that reaches the output.
struct LevelProbe {
    // Clip, loop flag and group are set before Play(), so the voice is in the right group from its
    // first sample. The probe keeps a reference to the rig, which has to outlive it; the tests
    // declare the rig first.
    LevelProbe(Rig& rig, const std::string& group) : rig(rig) {
        voice = rig.mixer.CreateVoice();
        rig.mixer.SetClip(voice, Constant(1.0f, kRate));
        VoiceParams params;
        params.loop = true;
        params.group = rig.mixer.FindGroup(group);
        rig.mixer.SetParams(voice, params);
        rig.mixer.Play(voice);
    }
    // Reads the newest frame, so at least one must have been rendered: a count of 0 would ask for
    // frame -1.
    float Level() const { return rig.Left(rig.mixer.mixedFrames() - 1); }
    Rig& rig;
    VoiceId voice;
};

TEST(MixerGroups, VolumesMultiplyDownTheTree) {
    struct Case {
        const char* group;
        float expectedDb;
    };
    // Decibels add where gains multiply: Drums is -6 - 6 - 6 = -18 dB, about 0.126, while Sfx has
    // no volume of its own and keeps the master's -6. A fresh rig per case keeps one probe's voice
    // out of the next level.
    for (const Case& c : {Case{"Master", -6}, Case{"Music", -12}, Case{"Drums", -18}, Case{"Sfx", -6}}) {
        Rig rig(Layout());
        LevelProbe probe(rig, c.group);
        rig.Frames(2);
        EXPECT_NEAR(probe.Level(), DbToLinear(c.expectedDb), 1e-5) << c.group;
    }
    // A voice without a group bypasses the mixer entirely.
    Rig rig(Layout());
    LevelProbe probe(rig, "NoSuchGroup");
    rig.Frames(2);
    EXPECT_FLOAT_EQ(probe.Level(), 1.0f);
}

TEST(MixerGroups, ExposedParametersAnswerByName) {
    Rig rig(Layout());
    LevelProbe probe(rig, "Drums");
    float value = 123.0f;
    EXPECT_FALSE(rig.mixer.SetFloat("Nope", 1.0f));
    EXPECT_FALSE(rig.mixer.GetFloat("Nope", value));
    EXPECT_EQ(value, 123.0f);
    ASSERT_TRUE(rig.mixer.GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, -6.0f);

    // With Master at 0 the path keeps Drums and Music, -6 - 6 = -12 dB.
    ASSERT_TRUE(rig.mixer.SetFloat("MasterVolume", 0.0f));
    rig.Frames(2);
    EXPECT_NEAR(probe.Level(), DbToLinear(-12), 1e-5);
    // The output is an exact zero and not 0.0001, yet GetFloat() still returns the number that was
    // set.
    ASSERT_TRUE(rig.mixer.SetFloat("MasterVolume", -80.0f));
    rig.Frames(2);
    EXPECT_EQ(probe.Level(), 0.0f) << "-80 dB is silence";
    ASSERT_TRUE(rig.mixer.GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, -80.0f);
}

TEST(MixerGroups, SnapshotTransitionReachesItsValuesAtTheStatedTime) {
    Rig rig(Layout());
    LevelProbe probe(rig, "Music");
    rig.Frames(3);  // clock at 0.05 s
    rig.mixer.TransitionTo(rig.mixer.FindSnapshot("Quiet"), 1.0);
    // Hands the transition to the renderer before RenderFrames() runs. The one second is then
    // covered in 24000 + 23999 + 1 = 48000 frames, so the checks fall half way, one frame short
    // and right at the end.
    rig.mixer.Commit();
    rig.audio.RenderFrames(kRate / 2);
    float value = 0.0f;
    ASSERT_TRUE(rig.mixer.GetFloat("MusicVolume", value));
    EXPECT_NEAR(value, -16.0f, 1e-3) << "half way from -6 to -26";
    rig.audio.RenderFrames(kRate / 2 - 1);
    ASSERT_TRUE(rig.mixer.GetFloat("MusicVolume", value));
    // One frame moves the value by 20 / 48000, about 0.0004 dB, which a float near -26 can still
    // tell apart.
    EXPECT_GT(value, -26.0f) << "one frame before the end it is still moving";
    rig.audio.RenderFrames(1);
    ASSERT_TRUE(rig.mixer.GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -26.0f);
    ASSERT_TRUE(rig.mixer.GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, -16.0f);
    rig.audio.RenderFrames(100);
    // The voice in Music passes both groups, so the level is -26 - 16 = -42 dB.
    EXPECT_NEAR(probe.Level(), DbToLinear(-42), 1e-6);
}

TEST(MixerGroups, WeightedTransitionBlendsAndGameSetValuesStayPut) {
    Rig rig(Layout());
    const int quiet = rig.mixer.FindSnapshot("Quiet"), normal = rig.mixer.FindSnapshot("Default");
    // Default says nothing about Master, so the layout's own -6 counts as its value in the blend.
    // While Master is set by name the blend moves Music alone, until ClearFloat() hands Master
    // back.
    ASSERT_TRUE(rig.mixer.SetFloat("MasterVolume", -3.0f));
    rig.mixer.TransitionToSnapshots({normal, quiet}, {3.0f, 1.0f}, 0.0);
    rig.Frame();
    float value = 0.0f;
    ASSERT_TRUE(rig.mixer.GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -11.0f);  // (3·-6 + 1·-26) / 4
    ASSERT_TRUE(rig.mixer.GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, -3.0f) << "a parameter set by the game is not moved by snapshots";
    ASSERT_TRUE(rig.mixer.ClearFloat("MasterVolume"));
    rig.Frame();
    ASSERT_TRUE(rig.mixer.GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, -8.5f) << "handed back, it takes the blended snapshot value";  // (3·-6 + 1·-16) / 4

    // Two weights for one snapshot are refused, and so is index 7, as the layout has just two
    // snapshots.
    EXPECT_THROW(rig.mixer.TransitionToSnapshots({normal}, {1.0f, 2.0f}, 1.0), ArgumentException);
    EXPECT_THROW(rig.mixer.TransitionTo(7, 1.0), ArgumentOutOfRangeException);
}

double SineGainDb(float cutoffHz, float toneHz) {
    Rig rig(Layout());
    // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
    // in a function that returns double.
    EXPECT_TRUE(rig.mixer.SetFloat("LPF Freq", cutoffHz));
    const auto voice = rig.mixer.CreateVoice();
    rig.mixer.SetClip(voice, ClipLoader::Sine("tone", toneHz, 1.0, kRate));  // whole periods: loops cleanly
    VoiceParams params;
    params.loop = true;
    params.group = rig.mixer.FindGroup("Sfx");
    rig.mixer.SetParams(voice, params);
    rig.mixer.Play(voice);
    rig.mixer.Commit();
    // Renders 24000 frames, of which the RMS below skips 4800. The other 19200 hold 40 periods at
    // 100 Hz and 4000 at 10 kHz, so no cut period skews the result. A full-scale sine has an RMS
    // of 1/√2, which makes an untouched tone 0 dB.
    rig.audio.RenderFrames(kRate / 2);
    // Skip the filter's settling; the master's -6 dB is taken out.
    return 20.0 * std::log10(Rms(rig.out(), kRate / 10) / (1.0 / std::sqrt(2.0))) + 6.0;
}

// With the cutoff at 1000 Hz the tones lie a factor of ten above and below it, well clear of the
// bend in the response.
TEST(MixerGroups, LowPassAttenuatesAboveItsCutoff) {
    EXPECT_LE(SineGainDb(1000.0f, 10000.0f), -20.0);
    EXPECT_NEAR(SineGainDb(1000.0f, 100.0f), 0.0, 1.0);
    EXPECT_NEAR(SineGainDb(22000.0f, 10000.0f), 0.0, 1.0) << "wide open it passes the tone";
}

TEST(MixerGroups, DecibelHelpers) {
    struct Case {
        float gain, db;
    };
    // The scale has a floor at -80: 1e-6 would be -120 dB, and 0 or a negative gain has no
    // logarithm. On the way back -80 becomes exactly 0, so a gain of 1e-6 returns as silence while
    // 0.75 survives the round trip.
    for (const Case& c : {Case{1.0f, 0.0f}, Case{0.5f, -6.0206f}, Case{2.0f, 6.0206f}, Case{0.0f, -80.0f}, Case{-1.0f, -80.0f},
                          Case{1e-6f, -80.0f}})
        EXPECT_NEAR(LinearToDb(c.gain), c.db, 1e-3) << c.gain;
    EXPECT_NEAR(DbToLinear(-6.0206f), 0.5f, 1e-5);
    EXPECT_EQ(DbToLinear(-80.0f), 0.0f);
    EXPECT_NEAR(DbToLinear(LinearToDb(0.75f)), 0.75f, 1e-6);
}

TEST(MixerDescriptionTest, MalformedLayoutsAreRefused) {
    // Refusal has two stages. FromJson() throws FormatException for what a single entry shows: a
    // root without a name, an unknown effect type, a parameter without a group. MixerCore throws
    // ArgumentException for what needs the whole tree: a parameter naming an unknown group, or two
    // siblings with the same name.
    EXPECT_THROW(MixerDescription::FromJson(nlohmann::json::parse(R"({"root": {"volume": 0}})")), FormatException);
    EXPECT_THROW(MixerDescription::FromJson(nlohmann::json::parse(R"({"root": {"name": "M", "effects": [{"name": "E", "type": "Reverb"}]}})")),
                 FormatException);
    EXPECT_THROW(MixerDescription::FromJson(nlohmann::json::parse(R"({"parameters": [{"name": "P"}]})")), FormatException);
    MixerDescription unknownGroup = MixerDescription::FromJson(nlohmann::json::parse(R"({"parameters": [{"name": "P", "group": "X"}]})"));
    EXPECT_THROW(MixerCore{unknownGroup}, ArgumentException);
    MixerDescription twice = MixerDescription::FromJson(
        nlohmann::json::parse(R"({"root": {"name": "M", "children": [{"name": "A"}, {"name": "A"}]}})"));
    EXPECT_THROW(MixerCore{twice}, ArgumentException);
    // A document without a root still gives a working master group.
    MixerCore plain{MixerDescription::FromJson(nlohmann::json::object())};
    // The supplied root is named Master and has index 0.
    EXPECT_EQ(plain.FindGroup("Master"), 0);
}

}  // namespace
