// The component layer over the mixer: sources scheduled on the audio clock and heard in the offline
// render that the frame loop drives, clips and mixers loaded from content, the clock's reset.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "AudioTestUtil.h"
#include "engine/audio/Audio.h"
#include "engine/audio/internal/WavWriter.h"
#include "engine/content/Assets.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
using namespace AudioTest;

namespace {

// Drives audio sources, clips, mixers and listeners through a test world and judges them by the
// samples they produce. A test sets fields or makes requests, steps the world, then reads the
// recording, the object's state or the log; the next step renders what was asked before it.
// Recording is on before the first step, so frame n of the recording is clock time n / 48000, and
// the clock starts at zero for a test. Two parameterized suites run one body over a table, for
// start times and for non-finite numbers.
constexpr float kDt = 0.125f;  // 6000 frames at 48 kHz, exact in binary

class AudioComponents : public Testing::WorldTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests run on the offline
    // driver or not at all. Recording has to be on before the first step, or indices in out()
    // would no longer match clock frames.
    void SetUp() override {
        ASSERT_TRUE(AudioRuntime::offline());
        AudioRuntime::SetRecording(true);
    }
    // Interleaved stereo that grows by 6000 frames, 12000 floats, with a step of kDt. The left
    // sample of frame n is at index 2n and back() is the right sample of the newest frame, so a
    // step must run before back() is called.
    const std::vector<float>& out() { return AudioRuntime::recorded(); }
    AudioSource* MakeSource(AudioClip* clip) {
        auto* source = world.Create("Source")->AddComponent<AudioSource>();
        source->clip = clip;
        return source;
    }
    // The full-scale first sample makes the start frame visible to Onsets(), and 64 frames, about
    // 1.3 ms, end well inside one step.
    static AudioClip* ClickClip() {
        std::vector<float> data(64, 0.0f);
        data[0] = 1.0f;
        return AudioClip::Create("click", 64, 1, kRate, data);
    }
};

// The meaning of when depends on how: clock time for 0, seconds from the request for 1, unused for
// 2. expectedFrame counts from clock zero, so it includes the 12000 frames that pass before the
// request.
struct StartCase {
    const char* name;
    int how;  // 0 PlayScheduled(when), 1 PlayDelayed(when), 2 Play()
    double when;
    int64_t expectedFrame;
};

class ScheduledSource : public AudioComponents, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ScheduledSource, ClickLandsOnTheExpectedSampleAndPlaysThroughTheWait) {
    const StartCase& c = GetParam();
    EXPECT_EQ(AudioSettings::dspTime(), 0.0) << "each test starts the audio clock over";
    EXPECT_EQ(AudioSettings::outputSampleRate(), kRate);
    AudioSource* source = MakeSource(ClickClip());
    // Two steps put the clock at frame 12000, so a start time of 0.1 s is truly in the past and a
    // delay can be told apart from an absolute time.
    world.StepFrames(2, kDt);
    ASSERT_EQ(AudioSettings::dspTime(), 0.25);

    if (c.how == 0) {
        source->PlayScheduled(c.when);
    } else if (c.how == 1) {
        source->PlayDelayed(float(c.when));
    } else {
        source->Play();
    }
    EXPECT_TRUE(source->isPlaying()) << c.name << ": playing from the request on";
    // Steps until the clock reaches the expected frame. For 14407 one step goes from 12000 to
    // 18000, past the start, and the inner check is skipped because the click may be over by then.
    // For 18000 the clock lands on the start and the source must still count as playing. For 12000
    // the loop does not run.
    while (AudioSettings::dspTime() * kRate < double(c.expectedFrame)) {
        world.Step(kDt);
        if (AudioSettings::dspTime() * kRate <= double(c.expectedFrame)) {
            EXPECT_TRUE(source->isPlaying()) << c.name;
        }
    }
    // These steps render a click that starts right at the clock's frame and leave time for the
    // source to report its end.
    world.StepFrames(2, kDt);

    // Comparing the whole list also fails on a click heard twice or not at all.
    EXPECT_EQ(Onsets(out()), std::vector<int64_t>{c.expectedFrame}) << c.name;
    EXPECT_FALSE(source->isPlaying()) << c.name << ": the click has ended";
}

// The clock stands at 12000 at the request. 0.3 s plus 7 frames is 14400 + 7 = 14407, inside the
// third step; 0.375 s is 18000, the edge between two steps; 0.1 s is 4800, already gone, so the
// click starts at 12000; a delay of 0.05 s adds 2400 to the request's frame.
INSTANTIATE_TEST_SUITE_P(AudioSource, ScheduledSource,
                         ::testing::Values(StartCase{"scheduled between frames", 0, 0.3 + 7.0 / kRate, 14407},
                                           StartCase{"scheduled on a frame boundary", 0, 0.375, 18000},
                                           StartCase{"scheduled in the past starts at the next block", 0, 0.1, 12000},
                                           StartCase{"delayed from the request", 1, 0.05, 12000 + 2400},
                                           StartCase{"played at once", 2, 0.0, 12000}));

// A looping clip of ones makes the output equal to the gain in force, and reading the last sample
// of a step leaves its 6000 frames for a change to take effect.
TEST_F(AudioComponents, FieldsReachTheVoiceOncePerFrameAndOneShotsOverlap) {
    std::vector<float> ones(static_cast<size_t>(kRate), 1.0f);
    AudioSource* source = MakeSource(AudioClip::Create("ones", kRate, 1, kRate, ones));
    source->loop = true;
    source->Play();
    world.Step(kDt);
    EXPECT_FLOAT_EQ(out().back(), 1.0f);
    source->volume = 0.25f;
    world.Step(kDt);
    EXPECT_FLOAT_EQ(out().back(), 0.25f) << "volume is read with the frame";
    source->mute = true;
    world.Step(kDt);
    EXPECT_FLOAT_EQ(out().back(), 0.0f);
    source->mute = false;
    world.Step(kDt);
    EXPECT_FLOAT_EQ(out().back(), 0.25f);
    source->PlayOneShot(ClickClip(), 2.0f);
    // The recording's length in frames is the index of the first frame the next step renders.
    // There the click's 1.0 is scaled by 2.0 and by the source's volume 0.25, giving 0.5 on top of
    // the loop's 0.25.
    const size_t before = out().size() / 2;
    world.Step(kDt);
    EXPECT_FLOAT_EQ(out()[2 * before], 0.25f + 0.5f) << "the one-shot plays over the loop, scaled";
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    world.StepFrames(2, kDt);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(out().back(), 0.0f);
}

TEST_F(AudioComponents, PositionAndSchedulingFollowTheClip) {
    std::vector<float> ramp(static_cast<size_t>(kRate));
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / kRate;
    AudioSource* source = MakeSource(AudioClip::Create("ramp", kRate, 1, kRate, ramp));
    // Half way into the one-second clip, so one step brings the position to 30000 samples, and
    // 30000 / 48000 = 0.625 s.
    source->SetTimeSamples(24000);
    source->Play();
    world.Step(kDt);
    EXPECT_EQ(source->timeSamples(), 24000 + 6000);
    EXPECT_FLOAT_EQ(source->time(), 0.625f);
    // The clock is at 0.125 s, so the end falls at 0.1875 s, frame 9000, in the middle of the next
    // step. After two steps the clip would be at sample 42000 of 48000 and still playing, which
    // leaves the scheduled end as the reason it stopped.
    const double end = AudioSettings::dspTime() + 0.0625;
    source->SetScheduledEndTime(end);
    world.StepFrames(2, kDt);
    EXPECT_FALSE(source->isPlaying()) << "the scheduled end passed";
}

TEST_F(AudioComponents, ASecondListenerIsReportedOnceWhenItOutlastsAHandover) {
    const std::string several = "There are 2 audio listeners in the scene.";
    // Counts over the log of the whole test, so the 1 expected at the end includes the handover.
    auto countSeveral = [&] {
        int n = 0;
        for (const LogEntry& e : world.logs().Entries())
            if (e.type == LogType::Warning && e.message.starts_with(several)) ++n;
        return n;
    };
    Ref<AudioListener> loading(world.Create("Loading ears")->AddComponent<AudioListener>());
    world.Step(kDt);

    // The next scene's listener arrives; the old one goes one frame later.
    world.Create("Game ears")->AddComponent<AudioListener>();
    // Both listeners exist for this one step and the old one is destroyed before the next, so a
    // warning given on the first frame with two listeners would fail the test.
    world.Step(kDt);
    Object::Destroy(loading.get());
    world.StepFrames(3, kDt);
    EXPECT_EQ(countSeveral(), 0) << "a one-frame handover is no mistake";

    // Two that stay are.
    world.Create("Stray ears")->AddComponent<AudioListener>();
    // Four steps with two listeners are long enough to be reported, and the report must not repeat
    // on the steps that follow it.
    world.StepFrames(4, kDt);
    EXPECT_EQ(countSeveral(), 1);
}

TEST_F(AudioComponents, ClipsLoadFromContentByPath) {
    world.WriteContent("sfx/readme.txt", "clips");
    {
        // The scope ends the writer before the file is loaded. Write() counts frames, not floats:
        // 2205 stereo frames are 4410 values and last 2205 / 22050 = 0.1 s.
        WavWriter wav;
        ASSERT_TRUE(wav.Open(Assets::FullPath("sfx/tone.wav"), 22050, 2));
        std::vector<float> frames(2 * 2205, 0.5f);
        ASSERT_TRUE(wav.Write(frames.data(), 2205));
    }
    auto* clip = Assets::Load<AudioClip>("sfx/tone.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 2205);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(Assets::Load<AudioClip>("sfx/tone.wav"), clip) << "loaded once and shared";

    // A failed load answers null and logs the path, so callers have to check the pointer.
    EXPECT_EQ(Assets::Load<AudioClip>("sfx/missing.ogg"), nullptr);
    EXPECT_TRUE(world.logs().Contains("sfx/missing.ogg: not a readable audio file"));
    EXPECT_EQ(AudioClip::Create("bad", 10, 3, kRate), nullptr);
}

TEST_F(AudioComponents, AFileClipHoldsItsSamplesOnlyWhileTheyMayBePlayed) {
    world.WriteContent("sfx/readme.txt", "clips");
    {
        WavWriter wav;
        ASSERT_TRUE(wav.Open(Assets::FullPath("sfx/level.wav"), kRate, 1));
        const std::vector<float> level(kRate, 0.375f);
        ASSERT_TRUE(wav.Write(level.data(), int64_t(level.size())));
    }
    // A second file with the same samples gives the SetData() check below a clip of its own, apart
    // from the one whose loading is followed here.
    std::filesystem::copy_file(Assets::FullPath("sfx/level.wav"), Assets::FullPath("sfx/written.wav"));
    auto* clip = Assets::Load<AudioClip>("sfx/level.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->IsDataLoaded()) << "loading reads the header only";
    EXPECT_EQ(clip->samples(), kRate);
    EXPECT_EQ(clip->channels(), 1);

    AudioSource* source = MakeSource(clip);
    source->loop = true;
    source->Play();
    world.StepFrames(2, kDt);
    ASSERT_TRUE(clip->IsDataLoaded());
    Assets::UnloadUnusedAssets();
    EXPECT_TRUE(clip->IsDataLoaded()) << "a clip on a voice stays";
    EXPECT_FLOAT_EQ(out().back(), 0.375f) << "it plays the file's samples";

    // A silent voice lets go of it; the next play decodes the file again.
    source->Stop();
    // The steps come before the unload because the voice needs frames to fall silent and let go of
    // the clip.
    world.StepFrames(3, kDt);
    Assets::UnloadUnusedAssets();
    world.StepFrames(3, kDt);
    EXPECT_FALSE(clip->IsDataLoaded()) << "a stopped voice holds nothing";
    source->Play();
    world.StepFrames(2, kDt);
    EXPECT_TRUE(clip->IsDataLoaded());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(out().back(), 0.375f) << "it plays the file's samples again";

    Object::Destroy(source->gameObject());
    world.StepFrames(3, kDt);
    Assets::UnloadUnusedAssets();
    EXPECT_FALSE(clip->IsDataLoaded()) << "no voice holds it any longer";
    std::vector<float> back(100);
    // The samples were just unloaded, so GetData() has to bring them back itself. The size of back
    // sets how many are asked for, from offset 0.
    ASSERT_TRUE(clip->GetData(back, 0));
    EXPECT_FLOAT_EQ(back[64], 0.375f) << "decoded again from its file";

    // Written samples are not the file's any more, and clips made in code have no file to go back to.
    auto* written = Assets::Load<AudioClip>("sfx/written.wav");
    ASSERT_NE(written, nullptr);
    // Ten samples replace the start of the clip and the rest stays as in the file, so the change
    // ends between back[9] and back[10]. Unloading such a clip would lose the change, which is why
    // it has to stay in memory.
    ASSERT_TRUE(written->SetData(std::vector<float>(10, 1.0f), 0));
    AudioClip* made = ClickClip();
    Assets::UnloadUnusedAssets();
    EXPECT_TRUE(written->IsDataLoaded());
    EXPECT_TRUE(made->IsDataLoaded());
    ASSERT_TRUE(written->GetData(back, 0));
    EXPECT_FLOAT_EQ(back[0], 1.0f);
    EXPECT_FLOAT_EQ(back[10], 0.375f);
}

// The members of a JSON object without its outer braces, so a test can wrap them alone as a mixer
// file or put a type and name before them as a data asset. There are four groups, and Quiet puts
// Music at -26 dB where Default has 0.
constexpr const char* kLayout = R"(
  "root": { "name": "Master", "children": [
    { "name": "Music", "children": [ { "name": "Drums" } ] }, { "name": "Sfx" } ] },
  "parameters": [ { "name": "MusicVolume", "group": "Music" } ],
  "snapshots": [ { "name": "Default", "values": { "Music/volume": 0 } },
                 { "name": "Quiet", "values": { "Music/volume": -26 } } ] )";

TEST_F(AudioComponents, ContentNamesMixerGroupsAndSnapshotsByPath) {
    world.WriteContent("mix/Main.mixer.json", std::string("{") + kLayout + "}");
    auto* mixer = Assets::Load<AudioMixer>("mix/Main.mixer.json");
    ASSERT_NE(mixer, nullptr);
    // The part after # is a group's full path, or "snapshot:" and a snapshot's name. Comparing
    // pointers shows that the part is the mixer's own object and not a second copy.
    EXPECT_EQ(Assets::Load<AudioMixerGroup>("mix/Main.mixer.json#Master/Music"), mixer->FindMatchingGroups("Master/Music")[0]);
    EXPECT_EQ(Assets::Load<AudioMixerSnapshot>("mix/Main.mixer.json#snapshot:Quiet"), mixer->FindSnapshot("Quiet"));
    EXPECT_EQ(Assets::Load<AudioMixerGroup>("mix/Main.mixer.json#Nowhere"), nullptr);
    EXPECT_TRUE(world.logs().Contains("mix/Main.mixer.json#Nowhere: the asset has no part named \"Nowhere\""));
}

TEST_F(AudioComponents, MixerFromContentIsDrivenByParameterName) {
    world.WriteContent("mix/Main.mixer.json", std::string("{") + kLayout + "}");
    auto* mixer = Assets::Load<AudioMixer>("mix/Main.mixer.json");
    ASSERT_NE(mixer, nullptr);
    // The layout has no name for the mixer itself, so it comes from the file name without
    // .mixer.json.
    EXPECT_EQ(mixer->name(), "Main");

    std::vector<std::string> paths;
    // A match brings its descendants along, parent first: Music also yields Drums, and Master
    // yields the whole tree. The full path Master/Music therefore has the group itself at index 0.
    for (AudioMixerGroup* g : mixer->FindMatchingGroups("Music")) paths.push_back(g->path());
    EXPECT_EQ(paths, (std::vector<std::string>{"Master/Music", "Master/Music/Drums"}));
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 4u);
    EXPECT_TRUE(mixer->FindMatchingGroups("Mus").empty()) << "names match whole";
    AudioMixerGroup* music = mixer->FindMatchingGroups("Master/Music")[0];
    EXPECT_EQ(music->audioMixer(), mixer);

    std::vector<float> ones(static_cast<size_t>(kRate), 1.0f);
    AudioSource* source = MakeSource(AudioClip::Create("ones", kRate, 1, kRate, ones));
    source->loop = true;
    source->outputAudioMixerGroup = music;
    source->Play();
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -20.0f));
    EXPECT_FALSE(mixer->SetFloat("NoSuchParameter", 0.0f));
    world.Step(kDt);
    EXPECT_NEAR(out().back(), 0.1f, 1e-4f) << "-20 dB on the music group";

    // The odd start value shows whether GetFloat() wrote: it becomes -20 for a known parameter and
    // stays 123 for an unknown one.
    float value = 123.0f;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -20.0f);
    value = 123.0f;
    EXPECT_FALSE(mixer->GetFloat("NoSuchParameter", value));
    EXPECT_EQ(value, 123.0f);

    // Set by name the parameter holds against the snapshots until it is cleared.
    ASSERT_NE(mixer->FindSnapshot("Quiet"), nullptr);
    EXPECT_EQ(mixer->FindSnapshot("Loud"), nullptr);
    // A transition of zero seconds is complete by the next step, yet the level stays at 0.1
    // because the value set by name wins. After ClearFloat() the same snapshot shows through at
    // -26 dB, about 0.05.
    mixer->FindSnapshot("Quiet")->TransitionTo(0.0f);
    world.Step(kDt);
    EXPECT_NEAR(out().back(), 0.1f, 1e-4f);
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    world.Step(kDt);
    EXPECT_NEAR(out().back(), DbToLinear(-26.0f), 1e-4f);

    // Weights are divided by their sum: (1·0 + 1·-26) / 2 = -13. The mean is taken in decibels,
    // not in linear gain.
    mixer->TransitionToSnapshots({mixer->FindSnapshot("Default"), mixer->FindSnapshot("Quiet")}, {1.0f, 1.0f}, 0.0f);
    world.Step(kDt);
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_NEAR(value, -13.0f, 1e-3f) << "the weighted mean of the two snapshots";
}

TEST_F(AudioComponents, MixerAsDataAssetAndTheClockCarriesOnWhenTheMixChanges) {
    world.WriteContent("mix/Alt.asset.json", std::string(R"({"type": "Engine.AudioMixer", "name": "Alt", )") + kLayout + "}");
    // The root has no name, so the load gives null and logs one line with the file's path instead
    // of throwing into the caller.
    world.WriteContent("mix/Broken.mixer.json", R"({"root": {"volume": 0}})");
    auto* mixer = Assets::Load<AudioMixer>("mix/Alt.asset.json");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->groups().size(), 4u);
    EXPECT_EQ(Assets::Load<AudioMixer>("mix/Broken.mixer.json"), nullptr);
    EXPECT_EQ(world.logs().CountContaining("mix/Broken.mixer.json"), 1);

    // Puts the clock at 0.375 s before the mixer is given a parameter. Once SetFloat() returns
    // this mixer is the active one, and the clock must keep its time through the change, since
    // scheduled start times are measured against it.
    world.StepFrames(3, kDt);
    const double before = AudioSettings::dspTime();
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -6.0f));
    EXPECT_EQ(AudioRuntime::activeMixer(), mixer);
    EXPECT_EQ(AudioSettings::dspTime(), before) << "the clock never goes back";
    world.Step(kDt);
    EXPECT_EQ(AudioSettings::dspTime(), before + kDt);
}

}  // namespace

namespace {

// Every number game code hands the audio components, given NaN or an infinity: refused once with a
// line naming the source or parameter, and the mix goes on as before (the loop keeps its level).
struct ComponentBadValue {
    const char* name;
    // Takes the source, mixer and listener together so that one signature fits the whole table; an
    // entry uses the one it needs.
    std::function<void(AudioSource&, AudioMixer&, Transform& listener, float)> apply;
};

// Field entries just store the bad number, which the next step has to catch, while call entries
// hand it over at once. The mixer parameter entry expects true even so: SetFloat() answers true
// for a known name although the number is refused.
const ComponentBadValue kComponentBadValues[] = {
    {"volume", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.volume = x; }},
    {"pitch", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.pitch = x; }},
    {"spatial blend", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.spatialBlend = x; }},
    {"min distance", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.minDistance = x; }},
    {"max distance", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.maxDistance = x; }},
    {"source position", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.transform()->SetPosition({x, 0, 2}); }},
    {"delay", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.PlayDelayed(x); }},
    {"start time", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.PlayScheduled(x); }},
    {"moved start time", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.SetScheduledStartTime(x); }},
    {"end time", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.SetScheduledEndTime(x); }},
    {"play position", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.SetTime(x); }},
    {"one-shot scale", [](AudioSource& s, AudioMixer&, Transform&, float x) { s.PlayOneShot(s.clip.get(), x); }},
    {"mixer parameter", [](AudioSource&, AudioMixer& m, Transform&, float x) { EXPECT_TRUE(m.SetFloat("MusicVolume", x)); }},
    {"snapshot time", [](AudioSource&, AudioMixer& m, Transform&, float x) { m.FindSnapshot("Quiet")->TransitionTo(x); }},
    {"snapshot weight",
     [](AudioSource&, AudioMixer& m, Transform&, float x) {
         // Taken at face value the mean would be (1·0 + x·-26) / (1 + x), which is NaN for NaN and
         // for both infinities.
         m.TransitionToSnapshots({m.FindSnapshot("Default"), m.FindSnapshot("Quiet")}, {1.0f, x}, 0.0f);
     }},
    {"listener position", [](AudioSource&, AudioMixer&, Transform& l, float x) { l.SetPosition({0, x, 0}); }},
};

// The tuple pairs a table entry with one bad number: 16 entries and 3 numbers make 48 tests.
class ComponentNonFinite : public AudioComponents,
                           public ::testing::WithParamInterface<std::tuple<ComponentBadValue, float>> {};

TEST_P(ComponentNonFinite, IsRefusedOnceAndTheSourceSoundsOn) {
    const ComponentBadValue& c = std::get<0>(GetParam());
    const float bad = std::get<1>(GetParam());
    world.WriteContent("mix/Main.mixer.json", std::string("{") + kLayout + "}");
    auto* mixer = Assets::Load<AudioMixer>("mix/Main.mixer.json");
    ASSERT_NE(mixer, nullptr);
    Transform* listener = world.Create("Ears")->AddComponent<AudioListener>()->transform();
    std::vector<float> ones(static_cast<size_t>(kRate), 1.0f);
    AudioSource* source = MakeSource(AudioClip::Create("ones", kRate, 1, kRate, ones));
    source->loop = true;
    // Half spatial and two units from the listener, so the blend, the distances and both positions
    // have a part in the level. In a purely flat sound a bad position could pass unheard.
    source->spatialBlend = 0.5f;
    source->transform()->SetPosition({0, 0, 2});
    source->outputAudioMixerGroup = mixer->FindMatchingGroups("Master/Music")[0];
    source->Play();
    world.Step(kDt);
    const float level = out().back();
    ASSERT_GT(level, 0.1f);
    // Cleared after the good step, so the count at the end covers the bad value's warnings alone.
    world.logs().Clear();

    // The same bad value is given twice and must warn once in total. The step inside the loop
    // makes a stored field be read with two separate frames.
    for (int i = 0; i < 2; ++i) {
        c.apply(*source, *mixer, *listener, bad);
        world.Step(kDt);
    }
    world.StepFrames(2, kDt);
    // The whole recording is checked, as a NaN in the middle could be gone by the last sample,
    // which is what the level check reads.
    for (size_t i = 0; i < out().size(); ++i) ASSERT_TRUE(std::isfinite(out()[i])) << c.name << " = " << bad << ", " << i;
    EXPECT_NEAR(out().back(), level, 1e-5) << c.name << " = " << bad;
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(world.logs().CountOf(LogType::Warning), 1) << c.name << " = " << bad;
}

INSTANTIATE_TEST_SUITE_P(AudioSource, ComponentNonFinite,
                         ::testing::Combine(::testing::ValuesIn(kComponentBadValues),
                                            ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                                              std::numeric_limits<float>::infinity(),
                                                              -std::numeric_limits<float>::infinity())));

}  // namespace
