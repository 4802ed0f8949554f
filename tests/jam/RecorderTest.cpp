// The loop recorder on an offline audio clock: where a played note lands in the loop, when a
// recorded note sounds again, which recordings are heard, and how drift is removed.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "JamFixture.h"
#include "audio/AudioManager.h"
#include "engine/content/Assets.h"
#include "engine/core/Runtime.h"

using namespace JamTest;

namespace {

// One test case: the tempo the engine is built at and the loop length in bars. At 120 bpm a
// sixteenth lasts 60 / 120 / 4 = 0.125 s, so a two-bar loop of 32 steps takes 4 s.
struct Timing {
    int bpm;
    int bars;
};

// Runs the same checks at each tempo and length. The probe's log of raised ticks and their play
// times serves as the oracle against which the recorder's own step choice is judged.
class RecorderTiming : public JamWorld, public ::testing::WithParamInterface<Timing> {
protected:
    void SetUp() override {
        Heddlow::SaveGameHandler::ClearCache();
        Engine::AudioRuntime::SetRecording(true);
        BuildEngine(GetParam().bpm);
    }

    std::shared_ptr<Recorder::Recording> StartRecording() {
        // Set before PrepareRecorder, since the new recording takes its length from the jam
        // object.
        keys->loopLength = GetParam().bars;
        recorder->Init(planet);
        auto recording = recorder->PrepareRecorder(keys);
        probe->recording = recording;
        // Subscribing after the recorder's Init puts the probe behind it, so each logged tick
        // shows the recording already advanced.
        probe->Listen();
        StartAtNextBar();
        return recording;
    }

    // Sixteen steps to the bar, so one pass of a two-bar loop is 32 ticks.
    int LoopSteps() const { return 16 * GetParam().bars; }

    // The tick whose play time lies nearest to t, among every tick the probe saw.
    const TickProbe::Tick& NearestTick(double t) const {
        // Needs at least one logged tick, because the result is dereferenced unchecked. When two
        // ticks are equally near, the earlier one wins.
        return *std::min_element(probe->ticks.begin(), probe->ticks.end(), [t](const auto& a, const auto& b) {
            return std::abs(a.playTime - t) < std::abs(b.playTime - t);
        });
    }
};

TEST_P(RecorderTiming, ANoteIsPlacedOnTheStepWhosePlayTimeIsNearestTheAudioClock) {
    auto recording = StartRecording();
    // What the recorder said at one moment. Taps are only collected while the clock runs and
    // judged afterwards, because the oracle needs the ticks on both sides of a tap.
    struct Tap {
        double now;
        int step;
        int lastPlayed;
    };
    std::vector<Tap> taps;
    // Three passes contain two returns from the last step to step 0, at ticks 16 and 32 of a
    // one-bar loop, which the wrap count below depends on.
    const size_t ticks = size_t(3 * LoopSteps());
    StepUntil([&] {
        if (!recorder->IsStopped() && !probe->ticks.empty())
            taps.push_back({Now(), recording->GetStepTiming().step, recording->InternalStep()});
        return probe->ticks.size() >= ticks;
    });
    ASSERT_EQ(probe->ticks.front().step, 0) << "the recorder starts at the bar, on step 0";

    // These counts keep the test from passing on nothing: they show that taps were compared, that
    // some fell at the wrap, and that the answer differs from simply taking the last raised step.
    int checked = 0, wrapped = 0, notTheStepLastPlayed = 0;
    for (const Tap& tap : taps) {
        // Only where the oracle has a tick on either side of the tap.
        if (tap.now < probe->ticks.front().playTime || tap.now > probe->ticks.back().playTime) continue;
        const TickProbe::Tick& nearest = NearestTick(tap.now);
        EXPECT_EQ(tap.step, nearest.step) << "tap at " << tap.now;
        ++checked;
        // The nearest step is 0 but its sound is still ahead, so the tap was made late in the last
        // step of the pass before.
        if (nearest.step == 0 && tap.now < nearest.playTime) ++wrapped;
        if (nearest.step != tap.lastPlayed) ++notTheStepLastPlayed;
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(wrapped, 0) << "taps just before the loop's first step wrap to it";
    // The clock raises a step well before it sounds: the step last raised is mostly not the one
    // the player hears.
    EXPECT_GT(notTheStepLastPlayed, checked / 2);
    EXPECT_EQ(recording->GetStepTiming().drift, 0.0f);
}

// Records taps during the first pass, then compares the onsets in the audio with the oracle's
// samples for two more passes, and once more after saving and restarting. Comparing whole sets of
// samples catches missing and extra notes as well as late ones.
TEST_P(RecorderTiming, ATapReplaysOnTheSampleOfItsNearestStepAlsoInANewRun) {
    auto recording = StartRecording();
    StepUntil([&] { return !recorder->IsStopped() && !probe->ticks.empty(); });
    // Taps 1.4 sixteenths apart at every phase of the step, through the first pass of the loop.
    const double spacing = 1.4 * clock->GetLength(Metronome::TickRate::Sub16);
    // Stops tapping 1.5 steps before the loop comes round. In a one-bar loop that is 14.5 steps
    // after the first, so even a tap one frame late is nearest to step 15 at most and cannot wrap
    // onto step 0.
    const double firstPassEnd = probe->ticks.front().playTime + (LoopSteps() - 1.5) * clock->GetLength(Metronome::TickRate::Sub16);
    std::vector<double> tapTimes;
    // From the first step's sound on: before it, the nearest steps are the last bar's.
    double nextTap = probe->ticks.front().playTime;
    StepUntil([&] {
        if (Now() >= nextTap) {
            const auto timing = recording->GetStepTiming();
            // The fourth argument, the drift, is zero, so replay should fall exactly on the step's
            // sample. The second runs through 0 to 15 from tap to tap.
            recorder->RecordNoteEvent(Event(timing.step, int(tapTimes.size() % 16), 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn),
                                      recording);
            tapTimes.push_back(Now());
            // Counted from the actual tap and not from the planned time, so frame rounding can
            // only widen the gap. It stays above one step, and no two taps share a nearest step.
            nextTap = Now() + spacing;
        }
        return Now() > firstPassEnd;
    });
    // A one-bar loop leaves room for about 14.5 / 1.4, so some ten or eleven taps; eight are
    // enough here.
    ASSERT_GE(tapTimes.size(), size_t(LoopSteps() / 2));
    const size_t loop = size_t(LoopSteps());
    // Pass 2 ends at tick 3 * loop, so that index must exist before the windows below are read.
    StepUntil([&] { return probe->ticks.size() >= 3 * loop + 2; });

    // Each tap's step, by the oracle; then the sample each later pass plays that step at.
    std::set<int> steps;
    for (double t : tapTimes) steps.insert(NearestTick(t).step);
    ASSERT_EQ(steps.size(), tapTimes.size()) << "taps this far apart take steps of their own";
    // Pass 0 is left out because the notes were still being recorded during it.
    for (int pass = 1; pass <= 2; ++pass) {
        std::set<int64_t> expected;
        const double from = probe->ticks[pass * loop].playTime, to = probe->ticks[(pass + 1) * loop].playTime;
        for (size_t i = pass * loop; i < (pass + 1) * loop; ++i)
            if (steps.count(probe->ticks[i].step)) expected.insert(SampleOf(probe->ticks[i].playTime));
        std::set<int64_t> heard;
        // Both ends of the window sit one sample early. An onset rounded just before the boundary
        // then counts for the pass it opens, and since neighbouring windows still meet, no onset
        // counts twice.
        for (int64_t onset : RecordedOnsets())
            if (onset >= SampleOf(from) - 1 && onset < SampleOf(to) - 1) heard.insert(onset);
        EXPECT_EQ(heard, expected) << "pass " << pass;
    }

    // Saved, and played by a new run of the game on its own clock.
    recorder->SaveRecording();
    RestartEngine(GetParam().bpm);
    // PrepareRecorder now hands back the saved recording for the keys, which the event count
    // confirms.
    recorder->Init(planet);
    auto reloaded = recorder->PrepareRecorder(keys);
    ASSERT_EQ(reloaded->events.size(), tapTimes.size());
    probe->recording = reloaded;
    probe->Listen();
    StartAtNextBar();
    StepUntil([&] { return probe->ticks.size() >= loop + 2; });
    std::set<int64_t> expected, heard;
    // The steps come from the old run but the samples from the new run's ticks. Here the very
    // first pass must sound, as the events exist before the first tick.
    for (size_t i = 0; i < loop; ++i)
        if (steps.count(probe->ticks[i].step)) expected.insert(SampleOf(probe->ticks[i].playTime));
    for (int64_t onset : RecordedOnsets())
        if (onset >= SampleOf(probe->ticks[0].playTime) - 1 && onset < SampleOf(probe->ticks[loop].playTime) - 1) heard.insert(onset);
    EXPECT_EQ(heard, expected);
}

INSTANTIATE_TEST_SUITE_P(TempiAndLengths, RecorderTiming,
                         ::testing::Values(Timing{120, 1}, Timing{120, 2}, Timing{100, 1}, Timing{100, 2}),
                         [](const auto& info) {
                             // Gives names such as 120bpm2bars. Test names must be unique and may
                             // hold only letters, digits and underscores.
                             return std::to_string(info.param.bpm) + "bpm" + std::to_string(info.param.bars) + "bars";
                         });

// Puts hand-made recordings straight into the recorder's list, so a test can choose mode, table
// index and quantization without tapping anything in.
class RecorderPlayback : public JamWorld {
protected:
    // A recording of the keys with the given events, appended to the recorder's list.
    std::shared_ptr<Recorder::Recording> Add(std::vector<Event> events, Recorder::Mode mode = Recorder::Mode::Playback,
                                             int index = 0, float quantization = 1.0f) {
        // The index refers to the recorder's table of jam objects and may deliberately point
        // outside it. The length is fixed at one bar, which the bar arithmetic below relies on.
        auto r = std::make_shared<Recorder::Recording>(index, 1, quantization);
        r->recorderMode = mode;
        for (const Event& e : events) r->RecordNoteEvent(e);
        recorder->recordings16.push_back(r);
        return r;
    }
    static Event Note(int step, double drift = 0.0) { return Event(step, 1, 0.0, drift, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn); }

    // Plays the recorder's list from the next bar for the given number of bars.
    void PlayBars(int bars) {
        // The list must not be empty. The probe follows only the first recording, which will do
        // for the others because they share its one-bar length.
        probe->recording = recorder->recordings16.front();
        probe->Listen();
        StartAtNextBar();
        // One tick beyond the last bar, because OnsetsInBar needs the next bar's first tick as its
        // upper limit: bar 0 reads ticks 0 and 16.
        StepUntil([&] { return probe->ticks.size() >= size_t(16 * bars + 1); });
    }
    int64_t TickSample(size_t i) const { return SampleOf(probe->ticks.at(i).playTime); }
    // Bar is counted from the first tick the probe saw. Asking for a bar whose closing tick was
    // not logged throws, through the checked access in TickSample.
    std::vector<int64_t> OnsetsInBar(int bar) const {
        std::vector<int64_t> out;
        for (int64_t o : RecordedOnsets())
            if (o >= TickSample(size_t(16 * bar)) - 1 && o < TickSample(size_t(16 * bar + 16)) - 1) out.push_back(o);
        return out;
    }
};

// Each mode gets a step of its own, 0, 4 and 8, so the onsets tell which recording was heard.
TEST_F(RecorderPlayback, OnlyStoppedSilencesAndEveryModeIsSaved) {
    recorder->Init(planet);
    Add({Note(0)}, Recorder::Mode::Record);
    Add({Note(4)}, Recorder::Mode::Playback);
    Add({Note(8)}, Recorder::Mode::Stopped);
    PlayBars(1);
    EXPECT_EQ(OnsetsInBar(0), (std::vector<int64_t>{TickSample(0), TickSample(4)}));

    recorder->SaveRecording();
    recorder->Init(planet);
    recorder->LoadRecording();
    // Three and not six: loading does not add to the recordings that were there before the save.
    ASSERT_EQ(recorder->recordings16.size(), 3u);
    EXPECT_EQ(recorder->recordings16[2]->recorderMode, Recorder::Mode::Stopped);
    EXPECT_EQ(recorder->recordings16[2]->events.size(), 1u);
}

TEST_F(RecorderPlayback, PlaybackRemovesTheQuantisedShareOfTheDrift) {
    recorder->Init(planet);
    const double drift = 0.02;
    // The values outside 0 to 1 check the clamping: -0.5 must behave like 0 and 2 like 1.
    const float qs[] = {-0.5f, 0.0f, 0.5f, 1.0f, 2.0f};
    // Two steps apart, so a drift of 0.02 s cannot change the order and heard[i] belongs to qs[i].
    for (int i = 0; i < 5; ++i) Add({Note(2 * i, drift)}, Recorder::Mode::Playback, 0, qs[i]);
    PlayBars(1);
    const std::vector<int64_t> heard = OnsetsInBar(0);
    ASSERT_EQ(heard.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // With q 0.5 half of the drift stays, 0.02 * 0.5 = 0.01 s; with q 1 or more the note sits
        // exactly on its step.
        const double kept = drift * (1.0 - std::clamp(double(qs[i]), 0.0, 1.0));
        EXPECT_NEAR(double(heard[size_t(i)]), double(SampleOf(probe->ticks[size_t(2 * i)].playTime + kept)), 1.0) << "q " << qs[i];
    }
}

TEST_F(RecorderPlayback, AStepRecordedForTheNextTickIsFirstHeardOneLoopLater) {
    recorder->Init(planet);
    auto recording = Add({});
    probe->recording = recording;
    probe->Listen();
    StartAtNextBar();
    // Three ticks logged means steps 0, 1 and 2 have been raised and step 3 is next.
    StepUntil([&] { return probe->ticks.size() == 3; });
    // Queued between the ticks of steps 2 and 3, for step 3.
    recorder->RecordNoteEvent(Note(3), recording);
    EXPECT_EQ(recorder->QueuedCount(), 1u);
    StepUntil([&] { return probe->ticks.size() == 4; });
    EXPECT_EQ(recorder->QueuedCount(), 0u);
    EXPECT_EQ(recording->events.size(), 1u) << "committed at the tick";
    // Runs to tick 24, past tick 19, where step 3 comes round for the second time.
    StepUntil([&] { return probe->ticks.size() >= 16 + 8; });
    const std::vector<int64_t> all = RecordedOnsets();
    ASSERT_EQ(all.size(), 1u) << "not at the tick that committed it";
    EXPECT_EQ(all[0], TickSample(16 + 3));
}

TEST_F(RecorderPlayback, ListenersSeeTheRecordingsAlreadyAdvancedAndTheQueueWaitsWhileStopped) {
    recorder->Init(planet);
    auto recording = Add({});
    // The probe subscribes after the recorder, as the jam's interfaces do.
    PlayBars(1);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(probe->ticks[i].step, int(i));
    EXPECT_EQ(probe->ticks[16].step, 0) << "a one-bar loop starts again";
    EXPECT_EQ(probe->ticks[16].bar, 0);

    recorder->Stop();
    // A stopped recorder still accepts the note, but it stays in the queue until ticks are handled
    // again.
    recorder->RecordNoteEvent(Note(5), recording);
    const int step = recording->InternalStep();
    world.StepFrames(40, kDt);
    EXPECT_EQ(recording->InternalStep(), step) << "a stopped recorder does not advance";
    EXPECT_EQ(recorder->QueuedCount(), 1u);
    recorder->Play();
    StepUntil([&] { return recorder->QueuedCount() == 0; });
    EXPECT_EQ(recording->events.size(), 1u);
}

TEST_F(RecorderPlayback, ATwoBarLoopPlaysThirtyTwoStepsAndASecondInitListensOnce) {
    keys->loopLength = 2;
    recorder->Init(planet);
    // Were the recorder subscribed twice, each clock tick would advance the recording by two
    // steps, and the one-step-per-tick check below would fail.
    recorder->Init(planet);
    auto recording = recorder->PrepareRecorder(keys);
    EXPECT_EQ(recording->GetLength(), 2);
    EXPECT_TRUE(world.logs().Contains("#Recorder#did not find any saved recordings"));
    probe->recording = recording;
    probe->Listen();
    StartAtNextBar();
    StepUntil([&] { return probe->ticks.size() >= 33; });
    for (size_t i = 0; i < 32; ++i) EXPECT_EQ(probe->ticks[i].step, int(i)) << "one step per tick";
    EXPECT_EQ(probe->ticks[32].step, 0);
    EXPECT_EQ(probe->ticks[31].bar, 1);
    EXPECT_EQ(probe->ticks[32].bar, 0);
}

// Indices 3 and -1 both lie outside the table. Such a recording is skipped in playback but must
// survive a save and load with its index unchanged.
TEST_F(RecorderPlayback, AnInstrumentTheTableLacksSendsNothingAndIsKept) {
    recorder->Init(planet);
    Add({Note(0), Note(4)}, Recorder::Mode::Playback, 3);
    Add({Note(8)}, Recorder::Mode::Playback, -1);
    PlayBars(1);
    // Checks the whole captured output and not just the bar, so a stray note at any time fails.
    EXPECT_EQ(RecordedOnsets(), std::vector<int64_t>{});
    recorder->SaveRecording();
    recorder->Init(planet);
    recorder->LoadRecording();
    ASSERT_EQ(recorder->recordings16.size(), 2u);
    EXPECT_EQ(recorder->recordings16[0]->jamObjectIndex, 3);
    EXPECT_EQ(recorder->recordings16[1]->jamObjectIndex, -1);
}

TEST_F(RecorderPlayback, SwitchingOffSilencesAtOnceDropsTheRecordingsAndStopsListening) {
    // A long note, so that it still sounds when the recorder goes.
    std::vector<float> hold(size_t(4 * kRate), 0.8f);
    // Slot 1 is the one the events from Note play, as they pass 1 as their second argument.
    instrument->audioClips[1] = Engine::AudioClip::Create("hold", 4 * kRate, 1, kRate, hold);
    recorder->Init(planet);
    auto recording = Add({Note(0)});
    PlayBars(1);
    // Kept as a reference because the later check must see samples added after the recorder is
    // switched off.
    const auto& out = Engine::AudioRuntime::recorded();
    ASSERT_GT(out[out.size() - 2], 0.5f) << "the note sounds";
    recorder->SetActive(false);
    EXPECT_TRUE(recorder->recordings16.empty());
    EXPECT_FALSE(recorder->IsActive());
    world.StepFrames(4, kDt);
    EXPECT_LT(std::abs(out[out.size() - 2]), 0.01f) << "released within the instrument's fade";
    // The test's own shared pointer keeps the recording alive after the list is emptied, so its
    // step can still be watched.
    const int step = recording->InternalStep();
    world.StepFrames(20, kDt);
    EXPECT_EQ(recording->InternalStep(), step) << "no longer ticked";
}

TEST_F(RecorderPlayback, PlaybackSoundsOnTheJamGroup) {
    auto* mixer = static_cast<Engine::AudioMixer*>(Engine::Assets::Adopt(Engine::AudioMixer::FromJson(nlohmann::json::parse(R"({
      "root": {"name": "Master", "children": [{"name": "Jam"}, {"name": "Sfx"}]},
      "parameters": [{"name": "Jam Volume", "group": "Jam"}],
      "snapshots": [{"name": "Default"}]})"))));
    Engine::AudioRuntime::Activate(mixer);
    auto* manager = world.Create("Audio Manager")->AddComponent<Zephyn::AudioManager>();
    manager->mixer = mixer;
    manager->jamMixerGroup = mixer->FindMatchingGroups("Jam")[0];
    recorder->Init(planet);
    Add({Note(0), Note(8)});
    PlayBars(1);
    EXPECT_EQ(OnsetsInBar(0), (std::vector<int64_t>{TickSample(0), TickSample(8)}));
    int onJam = 0;
    // Other voices may exist too, so only those playing the test's instrument are compared; the
    // count afterwards shows that there was at least one.
    for (const auto& voice : Zephyn::AudioSystem::SamplePlayer::Instance()->allSamplers())
        if (voice->Settings() == instrument) {
            EXPECT_EQ(voice->audioSource()->outputAudioMixerGroup.get(), manager->jamMixerGroup.get());
            ++onJam;
        }
    EXPECT_GT(onJam, 0);
    // Silencing the group silences the replay.
    ASSERT_TRUE(mixer->SetFloat("Jam Volume", -80.0f));
    // Drops the audible bar already captured, so only sound made after the volume change is
    // judged.
    Engine::AudioRuntime::ClearRecording();
    world.AdvanceSeconds(2.0f, kDt);
    // -80 dB is a gain of 10^(-80 / 20) = 0.0001, which keeps even a full-scale signal below the
    // 0.001 limit.
    for (float sample : Engine::AudioRuntime::recorded()) ASSERT_LT(std::abs(sample), 1e-3f);
}

TEST_F(RecorderPlayback, ClearingEmptiesTheLoopAndOneStepCanBeCleared) {
    recorder->Init(planet);
    auto recording = Add({Note(0), Note(2), Note(2), Note(5)});
    // Removes both events on step 2 and leaves the others in their order.
    recording->ClearEvents(2);
    ASSERT_EQ(recording->events.size(), 2u);
    EXPECT_EQ(recording->events[0].step, 0);
    EXPECT_EQ(recording->events[1].step, 5);
    EXPECT_EQ(recording->GetEvents(5).size(), 1u);
    EXPECT_TRUE(recording->GetEvents(7).empty());
    recording->ClearEvents();
    EXPECT_TRUE(recording->events.empty());
}

TEST_F(RecorderPlayback, AJamObjectMissingFromTheTableGetsIndexMinusOne) {
    recorder->Init(planet);
    auto* stranger = MakeJam<Zephyn::JamMode::JamModeObjectChromatic>("Stranger", 1, 0.25f);
    // An object outside the table is logged, not refused: the caller still gets a recording in
    // Record mode, with the object's own length and quantization.
    auto recording = recorder->PrepareRecorder(stranger);
    EXPECT_EQ(recording->jamObjectIndex, -1);
    EXPECT_FLOAT_EQ(recording->Quantization(), 0.25f);
    EXPECT_TRUE(world.logs().Contains("jam mode object Stranger is not added to the recorder jamobject list"));
    EXPECT_EQ(recording->GetLength(), 1);
    EXPECT_EQ(recording->recorderMode, Recorder::Mode::Record);
    // No tick has reached the recording yet, so it is before its first bar.
    EXPECT_EQ(recording->GetCurrentBar(), -1);
}

}  // namespace
