// The musical clock on the offline audio clock: what every handler of a bar sees, the grid times it
// is given, catching up after a long frame, restarts, stops and tempo changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Metronome.h"
#include "engine/audio/Audio.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
using Zephyn::AudioSystem::Metronome;
using Rate = Metronome::TickRate;

namespace {

// Entry i of times is the grid time seen by the handler that wrote entry i of log. Bar events have
// no grid time and push 0.0 to keep the two lists aligned.
class MetronomeTest : public Testing::WorldTest {
protected:
    Metronome* MakeClock(int bpm) {
        clock = world.Create("Metronome")->AddComponent<Metronome>();
        clock->Bpm = bpm;
        return clock;
    }
    // Records every event as text, with the counters and the grid time its handler sees.
    void Listen() {
        Metronome* m = clock;
        auto add = [&, m](Event<>& e, const char* tag, Rate rate) {
            e.Add([this, m, tag, rate] {
                log.push_back(Format("{0} {1}/{2}/{3}/{4}/{5}", tag, m->Sub32, m->Sub16, m->sub8, m->sub4, m->sub2));
                times.push_back(m->GetScheduledPlaytime(rate));
            });
        };
        add(clock->OnTick32, "32", Rate::Sub32);
        add(clock->OnTick16, "16", Rate::Sub16);
        add(clock->OnTick8, "8", Rate::Sub8);
        add(clock->OnTick4, "4", Rate::Sub4);
        add(clock->OnTick2, "2", Rate::Sub2);
        clock->OnNextBar.Add([this, m] {
            log.push_back(Format("bar {0}/{1}/{2}/{3}/{4} #{5}", m->Sub32, m->Sub16, m->sub8, m->sub4, m->sub2,
                                 m->CurrentBar()));
            times.push_back(0.0);
        });
    }
    // Steps frames until count more events were raised, checking that no frame raises two steps.
    void StepUntilSteps(int steps, float dt) {
        // Needs Listen first, since steps are counted from the log. After 9999 frames the loop
        // gives up without a failure, and a failed ASSERT_LE leaves this helper but not the
        // calling test, so a caller that depends on the exact number has to check it, as the bar
        // test does.
        int seen = 0;
        int safety = 0;
        while (seen < steps && ++safety < 10000) {
            const size_t before = Count32();
            world.Step(dt);
            const size_t raised = Count32() - before;
            ASSERT_LE(raised, 1u) << "one step per frame at most";
            seen += int(raised);
        }
    }
    size_t Count32() const {
        size_t n = 0;
        for (auto& l : log) n += l.rfind("32 ", 0) == 0;
        return n;
    }

    Metronome* clock = nullptr;
    std::vector<std::string> log;
    std::vector<double> times;
};

TEST_F(MetronomeTest, LengthsAreBuiltInSinglePrecision) {
    struct Case {
        int bpm;
        double half, quarter, eighth, sixteenth, thirtySecond;
    };
    // The numbers are floats widened to double: at 100 beats a quarter is 60/100, kept as 0.6f,
    // which reads 0.6000000238418579. Halving and doubling are exact in binary, so the other
    // lengths carry the same rounding. Dividing in double would give 0.6 and fail the exact
    // comparisons.
    const Case cases[] = {
        {120, 1.0, 0.5, 0.25, 0.125, 0.0625},
        {100, 1.2000000476837158, 0.6000000238418579, 0.30000001192092896, 0.15000000596046448, 0.07500000298023224},
    };
    Metronome* m = MakeClock(120);
    EXPECT_EQ(m->bufferTime, 0.20000000298023224);
    for (const Case& c : cases) {
        m->SetTempo(c.bpm);
        EXPECT_TRUE(m->IsInit());
        EXPECT_EQ(m->GetLength(Rate::Sub2), c.half) << c.bpm;
        EXPECT_EQ(m->GetLength(Rate::Sub4), c.quarter) << c.bpm;
        EXPECT_EQ(m->GetLength(Rate::Sub8), c.eighth) << c.bpm;
        EXPECT_EQ(m->GetLength(Rate::Sub16), c.sixteenth) << c.bpm;
        EXPECT_EQ(m->GetLength(Rate::Sub32), c.thirtySecond) << c.bpm;
    }
    // The two queries treat an unknown rate differently: a length is just 0, while a grid time
    // throws, with the parameter's name and the offending number in the error.
    for (int bad : {0, 100, 21, -1}) {
        EXPECT_EQ(m->GetLength(static_cast<Rate>(bad)), 0.0) << bad;
        try {
            m->GetScheduledPlaytime(static_cast<Rate>(bad));
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "playbackRate");
            EXPECT_NE(std::string(e.what()).find(std::to_string(bad)), std::string::npos) << e.what();
        }
    }
}

class MetronomeBar : public MetronomeTest, public ::testing::WithParamInterface<int> {};

TEST_P(MetronomeBar, OneBarMatchesTheEventAndCounterTable) {
    const int bpm = GetParam();
    MakeClock(bpm);
    Listen();
    // Thirty-two steps fill the bar and the thirty-third shows that the next one begins at zero.
    // At 100 beats a step lasts 0.075 s, longer than the 0.0625 s frame, so some frames raise
    // nothing.
    StepUntilSteps(33, 0.0625f);
    ASSERT_EQ(Count32(), 33u);

    const double s32 = clock->GetLength(Rate::Sub32);
    // The first step lies one buffer time after audio time 0. It has to be the widened 0.2f, since
    // the double 0.2 differs in its last digits and the comparisons are exact.
    const double start = 0.0 + double(0.2f);
    std::vector<std::string> expected;
    std::vector<double> expectedTimes;
    double t = start;  // the step's own time, kept the way the clock keeps it
    double prev8 = start, prev4 = start, prev2 = start;  // the coarser kept times, as they move
    for (int k = 0; k < 32; ++k) {
        // A thirty-second's handlers run before its step moves any counter: step 5 logs 32
        // 5/2/1/0/0.
        expected.push_back(Format("32 {0}/{1}/{2}/{3}/{4}", k, k / 2, k / 4, k / 8, k / 16));
        expectedTimes.push_back(t + s32);
        const int n = k + 1;
        // From here Sub32 is already n, while the event's own counter still holds its old value.
        // Step 3 gives 16 4/1/0/0/0, then 8 4/2/0/0/0: each counter moves after its own handlers
        // and before those of the next coarser event.
        if (k % 2 == 1) {
            expected.push_back(Format("16 {0}/{1}/{2}/{3}/{4}", n, (k - 1) / 2, k / 4, k / 8, k / 16));
            // The sixteenth's kept time still holds the previous sixteenth, which is this step's time;
            // before the first sixteenth it holds the start.
            expectedTimes.push_back((k == 1 ? start : t) + s32);
        }
        if (n % 4 == 0) {
            expected.push_back(Format("8 {0}/{1}/{2}/{3}/{4}", n, n / 2, n / 4 - 1, k / 8, k / 16));
            // Unlike the sixteenth's, this kept time moves on before its handlers run. At 120
            // beats step 3 lies at 0.3875, so the eighth's handlers are given 0.3875 + 0.25 +
            // 0.0625 = 0.7.
            prev8 = t + clock->GetLength(Rate::Sub8);
            expectedTimes.push_back(prev8 + s32);
        }
        if (n % 8 == 0) {
            expected.push_back(Format("4 {0}/{1}/{2}/{3}/{4}", n, n / 2, n / 4, n / 8 - 1, k / 16));
            prev4 = t + clock->GetLength(Rate::Sub4);
            expectedTimes.push_back(prev4 + s32);
        }
        if (n % 16 == 0) {
            expected.push_back(Format("2 {0}/{1}/{2}/{3}/{4}", n, n / 2, n / 4, n / 8, n / 16 - 1));
            prev2 = t + clock->GetLength(Rate::Sub2);
            expectedTimes.push_back(prev2 + s32);
        }
        if (k == 31) {
            expected.push_back("bar 0/0/0/0/0 #1");
            expectedTimes.push_back(0.0);
        }
        // Repeated addition, not start + k * s32: at 100 beats the two can differ in the last
        // bits, and the times are compared exactly.
        t += s32;
    }
    expected.push_back("32 0/0/0/0/0");
    expectedTimes.push_back(t + s32);

    EXPECT_EQ(log, expected);
    ASSERT_EQ(times.size(), expectedTimes.size());
    for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], expectedTimes[i]) << log[i];
    EXPECT_EQ(clock->CurrentBar(), 1);
    (void)prev8, (void)prev4, (void)prev2;
}

INSTANTIATE_TEST_SUITE_P(Tempo, MetronomeBar, ::testing::Values(120, 100));

TEST_F(MetronomeTest, GridTimesAskedBetweenTicks) {
    MakeClock(120);
    Listen();
    const double start = double(0.2f);
    world.Step(0.0625f);  // step 0 only
    EXPECT_EQ(clock->GetScheduledPlaytime(Rate::Sub8), start + 0.0625) << "before the first eighth: start + 1/32";
    EXPECT_EQ(clock->GetScheduledPlaytime(Rate::Sub16), start + 0.0625) << "what the next sixteenth will be given";
    StepUntilSteps(1, 0.0625f);  // step 1 raises the first sixteenth
    EXPECT_EQ(times.back(), start + 0.0625);
    const double between = clock->GetScheduledPlaytime(Rate::Sub16);
    StepUntilSteps(2, 0.0625f);  // steps 2 and 3: the second sixteenth at step 3
    // Step 3 also completes the first eighth, so the last line is an 8 and the sixteenth is the
    // one before it.
    EXPECT_EQ(log[log.size() - 2].substr(0, 3), "16 ");
    EXPECT_EQ(times[times.size() - 2], between);

    const float toNext = clock->GetTimeToNextPlay(Rate::Sub4);
    // Both times are narrowed to float before the subtraction; narrowing the double difference
    // instead could give another last digit.
    EXPECT_EQ(toNext, float(clock->GetScheduledPlaytime(Rate::Sub4)) - float(AudioSettings::dspTime()));
}

TEST_F(MetronomeTest, CatchesUpOneStepPerFrameAfterALongFrame) {
    MakeClock(120)->debugMode = true;
    Listen();
    StepUntilSteps(4, 0.0625f);
    world.logs().Clear();
    // This frame's own pass still reads the time before the jump, so the backlog shows from the
    // next frame on.
    world.Step(0.5f);  // the audio clock jumps eight thirty-seconds ahead
    int warningsExpected = 0;
    std::vector<int> seen;
    for (int frame = 0; frame < 40; ++frame) {
        const double now = AudioSettings::dspTime();  // what this frame's pass reads
        const size_t before = Count32();
        const int stepAbout = clock->Sub32;
        world.Step(0.0078125f);
        const size_t raised = Count32() - before;
        ASSERT_LE(raised, 1u);
        if (raised == 0) continue;
        seen.push_back(stepAbout);
        // Taking the length off again leaves the kept time of the step that comes next. If even
        // that one already falls within the buffer, the clock is still behind and this frame must
        // have warned.
        const double next = clock->GetScheduledPlaytime(Rate::Sub32) - clock->GetLength(Rate::Sub32);
        if (next <= now + clock->bufferTime) ++warningsExpected;
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 32) << "in order, none skipped";
    // Makes sure the long frame really produced a backlog; otherwise the equality below could hold
    // with 0 on both sides.
    EXPECT_GT(warningsExpected, 4);
    EXPECT_EQ(world.logs().Count("Buffertime is too big"), warningsExpected);
    // Caught up: frames of the step length raise a step each and warn no more.
    world.logs().Clear();
    StepUntilSteps(8, 0.0625f);
    EXPECT_EQ(world.logs().Count("Buffertime is too big"), 0);
}

TEST_F(MetronomeTest, PlayStartsANewBarAndStopSilences) {
    MakeClock(120);
    Listen();
    StepUntilSteps(40, 0.0625f);  // into the second bar
    ASSERT_EQ(clock->CurrentBar(), 1);
    ASSERT_EQ(clock->Sub32, 8);
    const double quarterBefore = clock->GetScheduledPlaytime(Rate::Sub4);

    clock->Play();
    EXPECT_EQ(world.logs().Count("start metronome"), 1);
    EXPECT_EQ(clock->Sub32, 0);
    EXPECT_EQ(clock->GetScheduledPlaytime(Rate::Sub4), quarterBefore) << "coarser kept times stay until they tick";
    EXPECT_EQ(clock->GetScheduledPlaytime(Rate::Sub32), AudioSettings::dspTime() + clock->bufferTime + 0.0625);
    log.clear();
    world.Step(0.0625f);
    EXPECT_EQ(log, std::vector<std::string>{"32 0/0/0/0/0"});
    EXPECT_EQ(clock->CurrentBar(), 1) << "the bar count goes on";

    clock->Stop();
    log.clear();
    // 20 frames of 0.125 s are 2.5 s, more than a whole 2 s bar, so a running clock would have
    // raised each kind of event.
    world.StepFrames(20, 0.125f);
    EXPECT_TRUE(log.empty()) << "nothing while stopped";
    clock->Play();
    world.Step(0.0625f);
    EXPECT_EQ(log, std::vector<std::string>{"32 0/0/0/0/0"});
}

TEST_F(MetronomeTest, TempoChangesApplyFromTheNextAdvanceAndBadTempiAreRefused) {
    MakeClock(120);
    Listen();
    StepUntilSteps(2, 0.0625f);
    // The query returns the kept time plus one length, so taking off 0.0625 leaves the kept time
    // of the next step, the reference for the checks below.
    const double next32 = clock->GetScheduledPlaytime(Rate::Sub32) - 0.0625;

    clock->SetTempo(0);
    clock->SetTempo(-30);
    EXPECT_EQ(clock->Bpm, 120);
    EXPECT_EQ(clock->GetLength(Rate::Sub32), 0.0625);
    EXPECT_EQ(world.logs().CountContaining("SetTempo("), 2);

    clock->SetTempo(60);
    EXPECT_EQ(clock->Bpm, 60);
    // No kept time moves: the next step keeps its time, the one after follows the new length.
    EXPECT_EQ(clock->GetScheduledPlaytime(Rate::Sub32), next32 + 0.125);
    StepUntilSteps(1, 0.0625f);
    EXPECT_EQ(clock->GetScheduledPlaytime(Rate::Sub32), next32 + 0.125 + 0.125);
}

TEST_F(MetronomeTest, AHandlerAddedDuringARaiseWaitsForTheNextRaise) {
    MakeClock(120);
    int late = 0;
    bool added = false;
    clock->OnTick32.Add([&] {
        if (!added) {
            added = true;
            clock->OnTick32.Add([&] { ++late; });
        }
    });
    world.Step(0.0625f);
    EXPECT_EQ(late, 0);
    world.Step(0.0625f);
    EXPECT_EQ(late, 1);
}

TEST_F(MetronomeTest, DebugNotesGoToTheSinkAtTheirGridTime) {
    std::vector<double> notes;
    Metronome::SetDebugNoteSink([&](const Zephyn::Recorder::Event& e, Zephyn::AudioSystem::InstrumentObject*) {
        EXPECT_EQ(e.notes, std::vector<int>{0});
        EXPECT_EQ(e.volume, 1.0f);
        notes.push_back(e.ScheduledPlaytime);
    });
    MakeClock(120)->debugSettings.debug4 = true;
    for (int i = 0; i < 8; ++i) world.Step(0.0625f);
    // The sink is static and its lambda refers to the local notes, so it has to be removed before
    // the test returns. Doing it ahead of the ASSERT covers the early return too.
    Metronome::SetDebugNoteSink(nullptr);
    // The first quarter is raised at step 7: its kept time moved to T7 + 1/4, plus 1/32.
    ASSERT_EQ(notes.size(), 1u);
    // 0.2 + 0.4375 + 0.5 + 0.0625 comes to 1.2 s.
    EXPECT_EQ(notes[0], double(0.2f) + 7 * 0.0625 + 0.5 + 0.0625);
}

}  // namespace
