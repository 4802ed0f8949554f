// The score sequence of a completed planet in the sun-system view, and the planet-complete
// sequence that hands over to jam mode.
#include <gtest/gtest.h>

#include "audio/AudioEventTrigger.h"
#include "audio/AudioLoopObject.h"
#include "engine/testing/Headless.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "flow/PlanetFlowFixture.h"
#include "foundation/progress/GameProgressSave.h"
#include "jam/JamModeObjectBase.h"

using namespace FlowTest;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using InOrbit = Zephyn::GameStates::StatePlanetInOrbit;
using Step = Zephyn::GameStates::StatePlanetComplete::PlanetCompleteStates;

namespace {

// A sound event that notes the game time of each play.
class TimedSound : public Zephyn::AudioSystem::AudioBaseEvent {
    // The sound is silent for the test's purpose: it stores a time stamp and returns no holder.
    ZE_OBJECT(TimedSound, "FlowTest.TimedSound", Zephyn::AudioSystem::AudioBaseEvent)

public:
    std::vector<float> plays;
    Holder* OnPlay(Zephyn::AudioSystem::AudioEventTrigger*, GameObject*) override {
        plays.push_back(Engine::Time::time());
        return nullptr;
    }
};

// Drives the score sequence through the real state changes and records when its steps begin, so
// the tests can compare both order and timing.
class ScoreSequence : public PlanetFlowWorld {
protected:
    void SetUp() override {
        PlanetFlowWorld::SetUp();
        MakeSystem();
        // Clears what the set-up logged, so the log checks see lines from the test alone.
        world.logs().Clear();
    }
    // The planet completed, fully or not, and entered last: the system view returns from it.
    void ReturnFrom(int index, bool allGold) {
        // The planet has to be registered and made current before the change, because entering the
        // planet selection is what decides on the sequence. With a freshly completed planet the
        // machine ends up in StatePlanetInOrbit.
        Planet* planet = planets[size_t(index)].planet;
        store->RegisterPlanetCompleted(planet->PlanetID());
        if (allGold) store->RegisterPlanetCompletedFully(planet->PlanetID());
        root->SetCurrentPlanet(planet);
        root->ChangeState(planetSelect);
    }
    // Steps until the sequence leaves; the step names seen on the way with the time they began.
    std::vector<std::pair<InOrbit::SequenceStates, float>> Run() {
        // The step current at the call is entry 0 with time 0, so three later changes give four
        // entries.
        std::vector<std::pair<InOrbit::SequenceStates, float>> steps{{planetInOrbit->SequenceState(), 0.0f}};
        float t = 0.0f;
        while (Current() == "StatePlanetInOrbit" && t < 10.0f) {
            world.Step(0.05f);
            t += 0.05f;
            // Looks once per frame, after it, so a time is the end of the frame in which the step
            // began, up to 0.05 s late. The last step is still read after the state has been left.
            if (planetInOrbit->SequenceState() != steps.back().first) steps.emplace_back(planetInOrbit->SequenceState(), t);
        }
        return steps;
    }
};

TEST_F(ScoreSequence, AllGoldUnlocksTheCutSceneAndSetsThePlanetOrbiting) {
    ReturnFrom(0, true);
    ASSERT_EQ(Current(), "StatePlanetInOrbit");
    EXPECT_TRUE(store->GetIsCutSceneUnlocked(planets[0].planet->PlanetID())) << "registered on entry";
    const auto steps = Run();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].first, InOrbit::SequenceStates::ShowScore);
    // The tolerances grow by one frame per step, 0.06, 0.11 and 0.16, because the lateness of the
    // steps adds up.
    EXPECT_NEAR(steps[1].second, 2.0f, 0.06f);
    EXPECT_EQ(steps[2].first, InOrbit::SequenceStates::DrawOrbit);
    // Each step ends on the first frame past its length: up to a frame late per step.
    EXPECT_NEAR(steps[2].second, 4.0f, 0.11f);
    EXPECT_EQ(steps[3].first, InOrbit::SequenceStates::Done);
    EXPECT_NEAR(steps[3].second, 6.0f, 0.16f) << "the 2 s speed-up";
    EXPECT_EQ(Current(), "StatePlanetSelect");
    EXPECT_EQ(root->CurrentPlanet(), nullptr);
    // One planet of the three is completed, so the system is not.
    EXPECT_TRUE(world.logs().Contains("sun system completed False"));
    EXPECT_FALSE(planets[0].planet->OrbitIsPaused());
}

TEST_F(ScoreSequence, FiveGoldFailsTheCountAndReplaysOnTheNextReturn) {
    ReturnFrom(1, false);
    const auto steps = Run();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[2].first, InOrbit::SequenceStates::ScoreFail);
    EXPECT_NEAR(steps[2].second, 4.0f, 0.11f);
    // The failed count lasts 1.5 s where the orbit takes 2 s: 2 + 2 + 1.5 = 5.5.
    EXPECT_NEAR(steps[3].second, 5.5f, 0.16f);
    EXPECT_EQ(Current(), "StatePlanetSelect");
    EXPECT_EQ(root->CurrentPlanet(), nullptr);
    EXPECT_FALSE(store->GetIsCutSceneUnlocked(planets[1].planet->PlanetID()));

    // The sequence cleared the current planet when it ended, so the planet is set again before the
    // return. Nothing registered it as full meanwhile, which is why the sequence repeats.
    root->ChangeState(puzzleSelect);
    root->SetCurrentPlanet(planets[1].planet);
    root->ChangeState(planetSelect);
    EXPECT_EQ(Current(), "StatePlanetInOrbit") << "the sequence comes again";
}

// The third planet returned from with all gold, the other two completed with all gold or not.
class ThirdPlanet : public ScoreSequence, public ::testing::WithParamInterface<bool> {};

// Runs twice, with the other two planets merely completed and with them all gold, while the third
// is all gold both times.
TEST_P(ThirdPlanet, LeadsToTheAllPlanetsSequenceOnlyWhenAllAreGold) {
    const bool othersGold = GetParam();
    for (int i = 0; i < 2; ++i) {
        store->RegisterPlanetCompleted(planets[size_t(i)].planet->PlanetID());
        if (othersGold) store->RegisterPlanetCompletedFully(planets[size_t(i)].planet->PlanetID());
    }
    ReturnFrom(2, true);
    Run();
    EXPECT_EQ(Current(), othersGold ? "QuietAllPlanetsInOrbit" : "StatePlanetSelect");
    // True in both runs: the log reports completion, which does not need gold, while the gold
    // decides which state follows.
    EXPECT_TRUE(world.logs().Contains("sun system completed True"));
}

INSTANTIATE_TEST_SUITE_P(OthersGold, ThirdPlanet, ::testing::Bool());

TEST_F(ScoreSequence, AStepOutsideTheSequenceIsRefused) {
    try {
        // The value 9 names no step. The exception's parameter name is compared exactly, not
        // searched for in a message.
        planetInOrbit->ChangeSequenceState(InOrbit::SequenceStates(9));
        FAIL() << "no error";
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "newState");
    }
}

// Prepares one planet with an instrument to unlock and a timed sound on the mix-up trigger, and
// starts the clock, since part of the sequence waits for bars.
class PlanetCompleteSequence : public PlanetFlowWorld {
protected:
    void SetUp() override {
        PlanetFlowWorld::SetUp();
        planets.push_back(MakeWorldPlanet("Home", 0));
        home = planets[0];
        instrument = Engine::ScriptableObject::CreateInstance<Zephyn::JamMode::JamModeObjectBase>();
        // This name is the key under which the progress store is later asked for the instrument.
        instrument->jamObjectName = "HomeDrum";
        home.data->jamModeInstrument = instrument;
        mixUp = Sound();
        planetComplete->sequenceMixUpTrigger = Trigger(mixUp);
        root->ActivatePlanet(home.planet);
        clock->Playing = true;
        clock->Play();
        // Notes the game time of each bar, the same clock the timed sound uses, so the two can be
        // subtracted.
        clock->OnNextBar.Add([this] { bars.push_back(Engine::Time::time()); });
        world.logs().Clear();
    }
    TimedSound* Sound() { return Engine::ScriptableObject::CreateInstance<TimedSound>(); }
    static Zephyn::AudioSystem::AudioEventTrigger* Trigger(TimedSound* sound) {
        auto* trigger = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::AudioEventTrigger>();
        trigger->playEvents.emplace_back(sound);
        return trigger;
    }
    // Steps until the step is reached; the time it began.
    float RunTo(Step step, float limit = 10.0f) {
        for (float t = 0.0f; t < limit; t += 1.0f / 30.0f) {
            if (planetComplete->CurrentStep() == step || Current() != "StatePlanetComplete") return Engine::Time::time();
            world.Step();
        }
        return Engine::Time::time();
    }
    WorldPlanet home;
    Zephyn::JamMode::JamModeObjectBase* instrument = nullptr;
    TimedSound* mixUp = nullptr;
    std::vector<float> bars;
};

TEST_F(PlanetCompleteSequence, AHeldTouchCarriesTheSequenceIntoJamModeWithTheCompletionKeptFromTheStart) {
    root->ChangeState(planetComplete);
    // Asked before any frame has run, so the completion must be stored on entry.
    EXPECT_TRUE(store->GetIsPlanetCompleted("Home")) << "a quit during the sequence keeps the completion";
    EXPECT_TRUE(store->GetIsInstrumentUnlocked("HomeDrum"));

    const float start = Engine::Time::time();
    const float spawn = RunTo(Step::SpawnInstrument);
    const float release = RunTo(Step::ReleaseInstrument);
    const float idle = RunTo(Step::InstrumentHoverIdle);
    // Each length may be off by about two frames of 1/30 s, hence 0.07.
    EXPECT_NEAR(spawn - start, 1.0f, 0.07f);
    EXPECT_NEAR(release - spawn, 1.0f, 0.07f);
    EXPECT_NEAR(idle - release, 1.0f, 0.07f);
    EXPECT_LT(planetComplete->DimAmount(), 0.5f) << "the sky is dimmed";
    EXPECT_NEAR(Quaternion::Angle(home.core->transform()->rotation(), Quaternion::Euler(-50, 45, 0)), 0.0f, 0.01f);
    // The core hangs on no parent any more, so the planet's own movement cannot carry it along.
    EXPECT_EQ(home.core->transform()->parent(), nullptr) << "the core left the planet";

    // The finger stays down from here: holding for 0.25 s brings the info, and another 0.5 s leads
    // on to jam mode.
    Engine::HeadlessInput::TouchDown(0, Vector2(640, 360));
    const float info = RunTo(Step::InstrumentInfo);
    EXPECT_NEAR(info - idle, 0.25f, 0.07f);
    const float go = RunTo(Step::GotoJamMode);
    EXPECT_NEAR(go - info, 0.5f, 0.07f);
    // Ends when the sequence's state is left, which the check on the next line confirms.
    RunTo(Step::GotoPlanetSelect);
    EXPECT_EQ(Current(), "QuietJamMode");
    // The headless touch is static, so it is released here and not left down for the next test.
    Engine::HeadlessInput::TouchUp(0, Vector2(640, 360));
}

TEST_F(PlanetCompleteSequence, TheFullMixComesAQuarterAfterTheIntroBeatOrOnTheSecondBarWithoutOne) {
    // The order matters: 0 runs while the planet has no intro beat, and the pass with 4 assigns
    // one that is not removed again.
    for (int loopBars : {0, 4}) {
        if (loopBars) {
            auto* intro = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::AudioLoopObject>();
            intro->loopLength = loopBars;
            home.data->introBeat = intro;
        }
        mixUp->plays.clear();
        root->ChangeState(planetComplete);
        const float release = RunTo(Step::ReleaseInstrument);
        // Emptied at the release, so bars[0] is the first bar after it.
        bars.clear();
        // Finer frames than elsewhere keep the measured gap within 0.04 s. The cap of 1800 frames
        // is 30 s.
        for (int i = 0; i < 1800 && mixUp->plays.empty(); ++i) world.Step(1.0f / 60.0f);
        ASSERT_EQ(mixUp->plays.size(), 1u) << loopBars;
        // The first bar after the release starts the intro; then loopBars bars are counted (one
        // without an intro beat), and the mix comes a quarter note after the last.
        const size_t lastCounted = size_t(loopBars ? loopBars : 1);
        // Stops the test before the indexing below could run past the recorded bars.
        ASSERT_GT(bars.size(), lastCounted) << loopBars;
        EXPECT_GT(bars[0], release);
        const float quarter = float(clock->GetLength(Zephyn::AudioSystem::Metronome::TickRate::Sub4));
        EXPECT_NEAR(mixUp->plays[0] - bars[lastCounted], quarter, 0.04f) << loopBars;
        // Counts bars of the intro beat, so it is 0 without one, although the mix still waited for
        // the second bar.
        EXPECT_EQ(planetComplete->BarsWaited(), loopBars);
        // Leaves the sequence, so the next pass enters it afresh.
        root->ChangeState(puzzleSelect);
    }
}

TEST_F(PlanetCompleteSequence, AStepOutsideTheSequenceIsRefused) {
    // The state is entered first, so the refusal is tested on a running sequence.
    root->ChangeState(planetComplete);
    EXPECT_THROW(planetComplete->ChangePlanetCompleteState(Step(9)), Engine::ArgumentOutOfRangeException);
}

}  // namespace
