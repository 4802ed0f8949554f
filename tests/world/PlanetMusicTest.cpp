// A planet's bar loop on the metronome: when a take starts, when it changes to the completed loop,
// what stopping the music and leaving the planet do, and bad loop lengths. Bars are counted by a
// handler subscribed after the planet's, so each line shows the planet's state after its bar.
#include <gtest/gtest.h>

#include "PlanetFixture.h"
#include "audio/AudioLoopObject.h"
#include "audio/SamplePlayer.h"
#include "engine/audio/Audio.h"

using namespace Engine;
using namespace WorldTest;
using Zephyn::AudioSystem::AudioLoopObject;
using Zephyn::AudioSystem::Sampler;

namespace {

// 240 beats a minute: a bar lasts 1 s, a thirty-second 1/32 s; frames of 1/64 s let the clock keep up.
constexpr float kDt = 1.0f / 64.0f;

class PlanetMusic : public PlanetWorld {
protected:
    void SetUp() override {
        PlanetWorld::SetUp();
        world.Create("Samples")->AddComponent<Zephyn::AudioSystem::SamplePlayer>();
        p = MakeWorldPlanet("P");
        p.planet->planetBPM = 240;
        inProgress = Loop("InProgress", 4);
        completed = Loop("Completed", 4);
        p.planet->planetInProgressAudioLoop = inProgress;
        p.planet->planetCompleteAudioLoop = completed;
        p.planet->Init(system);
        world.Step(kDt);
        world.logs().Clear();
    }

    // Activates the planet and then (again) subscribes the bar recorder, so it runs after the planet.
    void Activate() {
        p.planet->SetPlanetActive(true);
        if (_recorder) clock->OnNextBar.Remove(_recorder);
        _recorder = clock->OnNextBar.Add([this] { Record(); });
    }

    AudioLoopObject* Loop(const std::string& name, int bars) {
        auto* loop = ScriptableObject::CreateInstance<AudioLoopObject>();
        loop->SetName(name);
        loop->loopLength = bars;
        std::vector<float> samples(size_t(48000 * 10), 0.25f);
        loop->audioClips.emplace_back(AudioClip::Create(name, int(samples.size()), 1, 48000, samples));
        return loop;
    }

    // One line per bar: the running count, the loops counted, and "+name" when a take started.
    void Record() {
        const Sampler::Handle& voice = p.planet->PlanetLoopPlayer();
        std::string line = "count " + std::to_string(p.planet->CurrentBeatBar());
        if (p.planet->InProgressLoopPlaying()) line += " in";
        if (p.planet->CompleteLoopPlaying()) line += " done";
        Sampler* sampler = voice.sampler();
        const uint64_t generation = sampler ? sampler->generation() : 0;
        if (sampler && (sampler != _lastSampler || generation != _lastGeneration)) {
            const AudioClip* clip = sampler->audioSource() ? sampler->audioSource()->clip.get() : nullptr;
            line += " +" + (clip ? clip->name() : std::string("?"));
        }
        _lastSampler = sampler;
        _lastGeneration = generation;
        bars.push_back(line);
    }

    void Bars(int count) {
        const size_t until = bars.size() + size_t(count);
        for (int guard = 0; bars.size() < until && guard < 100000; ++guard) world.Step(kDt);
    }
    // A bar's length of frames, so that the planet's handler is between two bars.
    void HalfBar() { world.StepFrames(32, kDt); }

    PlanetParts p;
    AudioLoopObject* inProgress = nullptr;
    AudioLoopObject* completed = nullptr;
    Lines bars;

private:
    int _recorder = 0;
    Sampler* _lastSampler = nullptr;
    uint64_t _lastGeneration = 0;
};

TEST_F(PlanetMusic, TheLoopStartsOnTheFirstBarAndAgainEveryLoopLengthOfTheRunningCount) {
    Activate();
    EXPECT_EQ(clock->Bpm, 240);
    Bars(13);
    EXPECT_EQ(bars, (Lines{"count 0 in +InProgress", "count 1 in", "count 2 in", "count 3 in", "count 4 in +InProgress",
                           "count 5 in", "count 6 in", "count 7 in", "count 8 in +InProgress", "count 9 in",
                           "count 10 in", "count 11 in", "count 12 in +InProgress"}));
    // The new take overlaps the old one, which plays on.
    int sounding = 0;
    for (const auto& voice : Zephyn::AudioSystem::SamplePlayer::Instance()->allSamplers())
        if (voice->audioSource() && voice->audioSource()->isPlaying()) ++sounding;
    EXPECT_GE(sounding, 2);
}

TEST_F(PlanetMusic, CompletingThePlanetSwitchesLoopsOnTheNextBarFadingTheOldTake) {
    Activate();
    Bars(6);
    HalfBar();
    const Sampler::Handle old = p.planet->PlanetLoopPlayer();
    store->RegisterPlanetCompleted("P");
    bars.clear();
    Bars(1);
    EXPECT_EQ(bars, (Lines{"count 6 done +Completed"}));
    ASSERT_TRUE(old.sampler());
    world.AdvanceSeconds(0.15f, kDt);
    EXPECT_TRUE(old.sampler()->audioSource()->isPlaying()) << "still fading";
    EXPECT_LT(old.sampler()->audioSource()->volume, 0.6f);
    world.AdvanceSeconds(0.15f, kDt);
    EXPECT_FALSE(old.sampler()->audioSource()->isPlaying()) << "faded out over 0.25 s";
    // The completed loop restarts when the running count reaches a multiple of its length.
    bars.clear();
    Bars(3);
    EXPECT_EQ(bars, (Lines{"count 7 done", "count 8 done +Completed", "count 9 done"}));
}

TEST_F(PlanetMusic, StoppingTheMusicSilencesUntilStartedAndTheNextBarStartsAFreshTake) {
    Activate();
    Bars(2);
    HalfBar();
    const Sampler::Handle playing = p.planet->PlanetLoopPlayer();
    p.planet->StopMusic();
    EXPECT_TRUE(p.planet->MusicStopped());
    EXPECT_FALSE(p.planet->InProgressLoopPlaying());
    world.AdvanceSeconds(0.4f, kDt);
    EXPECT_TRUE(playing.sampler()->audioSource()->isPlaying()) << "a 0.5 s fade";
    EXPECT_LT(playing.sampler()->audioSource()->volume, 0.35f);
    world.AdvanceSeconds(0.15f, kDt);
    EXPECT_FALSE(playing.sampler()->audioSource()->isPlaying());
    bars.clear();
    Bars(2);
    EXPECT_EQ(bars, (Lines{"count 1", "count 1"}));
    p.planet->StartMusic();
    Bars(2);
    EXPECT_EQ(bars, (Lines{"count 1", "count 1", "count 1 in +InProgress", "count 2 in"}));
}

TEST_F(PlanetMusic, LeavingThePlanetFadesItsTakeAndKeepsTheLoopFlags) {
    Activate();
    Bars(2);
    HalfBar();
    const Sampler::Handle playing = p.planet->PlanetLoopPlayer();
    p.planet->SetPlanetActive(false);
    EXPECT_TRUE(p.planet->InProgressLoopPlaying());
    world.AdvanceSeconds(0.9f, kDt);
    EXPECT_TRUE(playing.sampler()->audioSource()->isPlaying()) << "a 1 s fade";
    EXPECT_LT(playing.sampler()->audioSource()->volume, 0.2f);
    bars.clear();
    Bars(3);
    EXPECT_EQ(bars, (Lines{"count 1 in", "count 1 in", "count 1 in"})) << "no longer counting";
    EXPECT_FALSE(playing.sampler()->audioSource()->isPlaying());

    // Switched off as well as deactivated: the bar event is not left subscribed twice on return.
    p.planet->SetPlanetActive(true);
    Activate();
    bars.clear();
    Bars(1);
    EXPECT_EQ(bars, (Lines{"count 2 in"}));
}

TEST_F(PlanetMusic, ALoopOfNoBarsRestartsEveryBar) {
    inProgress->loopLength = 0;
    Activate();
    Bars(3);
    EXPECT_EQ(bars, (Lines{"count 0 in +InProgress", "count 1 in +InProgress", "count 2 in +InProgress"}));
}

}  // namespace
