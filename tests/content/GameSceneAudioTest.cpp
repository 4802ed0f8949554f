// The game scene's audio as the pack places it: every manager the game reaches through its
// Instance is there once with its authored pieces, the camera hears, the clock keeps the planets'
// tempo on the audio clock, and a note a puzzle sends through the router while a planet plays
// sounds on its scheduled sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameSceneWorld.h"
#include "audio/AudioLoopObject.h"
#include "audio/AudioManager.h"
#include "audio/Conductor.h"
#include "audio/EffectPlayer.h"
#include "audio/EventFunnel.h"
#include "audio/InstrumentObject.h"
#include "audio/Metronome.h"
#include "audio/MultiSamplePlayer.h"
#include "audio/PatternObject.h"
#include "audio/RecorderEvent.h"
#include "audio/SamplePlayer.h"
#include "audio/ScalePlayer.h"
#include "engine/audio/Audio.h"
#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "world/Planet.h"

using namespace Engine;
using namespace Zephyn::AudioSystem;
using Zephyn::AudioManager;

namespace {

constexpr int kRate = 48000;
// 1500 samples a frame: exact in binary and shorter than a thirty-second at every planet's tempo.
constexpr float kDt = 0.03125f;
const std::string kMixer = "audio/Zephyn.mixer.json";

// The placed component of type T: the only one in the loaded scenes, and the registered instance.
template <class T>
T* PlacedOnce() {
    const auto all = Object::FindObjectsOfType<T>(true);
    EXPECT_EQ(all.size(), 1u) << T::StaticType().name;
    if (all.size() != 1) return nullptr;
    EXPECT_EQ(T::Instance(), all.front()) << T::StaticType().name << " registered itself";
    return all.front();
}

// A planet of the pack, reduced to what makes it sound: its pattern, tempo and loops.
Zephyn::Planet* MakePlanet(Testing::TestWorld& world, const std::string& name, int tempo) {
    auto* planet = world.Create(name)->AddComponent<Zephyn::Planet>();
    planet->patternObject = Assets::Load<PatternObject>("audio/patterns/" + name + ".asset.json");
    planet->planetInProgressAudioLoop = Assets::Load<AudioLoopObject>("audio/loops/" + name + "InProgress.asset.json");
    planet->planetCompleteAudioLoop = Assets::Load<AudioLoopObject>("audio/loops/" + name + "Completed.asset.json");
    planet->planetBPM = tempo;
    EXPECT_TRUE(planet->patternObject && planet->planetInProgressAudioLoop && planet->planetCompleteAudioLoop) << name;
    return planet;
}

class GameSceneAudio : public GameSceneWorld {
protected:
    void SetUp() override { LoadGameScene(2, kDt); }
};

TEST_F(GameSceneAudio, EveryManagerIsPlacedOnceWithThePacksMixerAndTheCameraHears) {
    auto* clock = PlacedOnce<Metronome>();
    auto* conductor = PlacedOnce<Conductor>();
    auto* manager = PlacedOnce<AudioManager>();
    auto* router = PlacedOnce<Zephyn::EventFunnel>();
    auto* samples = PlacedOnce<SamplePlayer>();
    auto* kits = PlacedOnce<MultiSamplePlayer>();
    auto* scales = PlacedOnce<ScalePlayer>();
    auto* effects = PlacedOnce<Zephyn::EffectPlayer>();
    ASSERT_TRUE(clock && conductor && manager && router && samples && kits && scales && effects);

    auto* mixer = Assets::Load<AudioMixer>(kMixer);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(manager->mixer.get(), mixer);
    EXPECT_EQ(effects->audioMixer.get(), mixer) << "the jam effect pads drive the game's own mixer";
    auto group = [&](const std::string& name) { return Assets::Load<AudioMixerGroup>(kMixer + "#" + name); };
    auto snapshot = [&](const std::string& name) { return Assets::Load<AudioMixerSnapshot>(kMixer + "#snapshot:" + name); };
    EXPECT_EQ(manager->planetMainMixerChannel.get(), group("Planet"));
    EXPECT_EQ(manager->sfxMixerGroup.get(), group("Sfx"));
    EXPECT_EQ(manager->jamMixerGroup.get(), group("Jam"));
    ASSERT_EQ(manager->planetMixerGroups.size(), size_t(AudioManager::PlanetChannelCount));
    for (int i = 0; i < AudioManager::PlanetChannelCount; ++i)
        EXPECT_EQ(manager->planetMixerGroups[size_t(i)].get(), group("Puzzle " + std::to_string(i + 1))) << "puzzle " << i;
    EXPECT_EQ(manager->defaultSnapshot.get(), snapshot("Default"));
    EXPECT_EQ(manager->puzzleSolvingSnapshot.get(), snapshot("PuzzleSolving"));
    EXPECT_EQ(manager->puzzlingStuckSnapshot.get(), snapshot("PuzzleStuck"));
    std::set<AudioMixerSnapshot*> weighed;
    for (const auto& s : manager->allMixerSnapshots) weighed.insert(s.get());
    EXPECT_EQ(weighed, (std::set<AudioMixerSnapshot*>{snapshot("Default"), snapshot("PuzzleSolving"), snapshot("PuzzleStuck"),
                                                       snapshot("PlanetComplete")}));
    EXPECT_EQ(weighed.count(nullptr), 0u);
    ASSERT_EQ(manager->audioSources().size(), size_t(AudioManager::SourceCount));
    for (const auto& source : manager->audioSources()) EXPECT_EQ(source->outputAudioMixerGroup.get(), group("Sfx"));

    EXPECT_TRUE(clock->Playing);
    EXPECT_TRUE(samples->IsInit());
    EXPECT_EQ(samples->allSamplers().size(), size_t(SamplePlayer::PoolSize));
    EXPECT_EQ(kits->allSamplers().size(), size_t(MultiSamplePlayer::PoolSize));

    // One pair of ears, on the game camera.
    std::vector<AudioListener*> enabled;
    for (AudioListener* l : Object::FindObjectsOfType<AudioListener>(true))
        if (l->isActiveAndEnabled()) enabled.push_back(l);
    ASSERT_EQ(enabled.size(), 1u);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(enabled.front()->gameObject(), Camera::main()->gameObject());

    world.StepFrames(30, kDt);
    EXPECT_EQ(GameSceneTest::Complaints(world), "");
}

TEST_F(GameSceneAudio, TheClockTicksAtTheTempoOfThePlanetThatPlays) {
    Metronome* clock = Metronome::Instance();
    ASSERT_NE(clock, nullptr);

    // Before any planet the clock runs at the first planet's tempo; each planet then brings its own.
    auto* first = Assets::Load<AudioLoopObject>("audio/loops/TinewoodInProgress.asset.json");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(clock->Bpm, first->tempo);

    struct Case {
        const char* planet;
        int tempo;
    };
    for (const Case& c : {Case{"Tinewood", 90}, Case{"Reedsong", 100}, Case{"Neonwire", 128}}) {
        Zephyn::Planet* planet = MakePlanet(world, c.planet, c.tempo);
        ASSERT_EQ(planet->planetInProgressAudioLoop->tempo, c.tempo) << c.planet << ": the pack's loops agree";
        planet->SetPlanetActive(true);
        ASSERT_EQ(clock->Bpm, c.tempo) << c.planet;

        // Let the new lengths take over, then time the quarters and bars on the audio clock.
        int bars = 0;
        const auto barToken = clock->OnNextBar.Add([&] { ++bars; });
        while (bars < 1) world.Step(kDt);
        std::vector<double> quarters;
        const auto quarterToken = clock->OnTick4.Add([&] { quarters.push_back(clock->GetScheduledPlaytime(Metronome::TickRate::Sub4)); });
        const double start = AudioSettings::dspTime();
        while (bars < 3) world.Step(kDt);
        const double elapsed = AudioSettings::dspTime() - start;
        clock->OnTick4.Remove(quarterToken);
        clock->OnNextBar.Remove(barToken);

        const double quarter = double((60000.0f / float(c.tempo)) / 1000.0f);
        ASSERT_EQ(quarters.size(), 8u) << c.planet << ": two bars of four";
        for (size_t i = 1; i < quarters.size(); ++i) EXPECT_NEAR(quarters[i] - quarters[i - 1], quarter, 1e-9) << c.planet << " " << i;
        EXPECT_NEAR(elapsed, 8 * quarter, 2 * kDt) << c.planet << ": the steps come as the audio clock runs";
        // Four bars of the clock are exactly the planet's loop, so the loop meets the grid.
        AudioClip* take = planet->planetInProgressAudioLoop->audioClips.front().get();
        ASSERT_NE(take, nullptr);
        EXPECT_NEAR(4 * 4 * quarter * kRate, double(take->samples()), 1.0) << c.planet;

        planet->SetPlanetActive(false);
        Object::Destroy(planet->gameObject());
        world.Step(kDt);
    }
    EXPECT_EQ(GameSceneTest::Complaints(world), "");
}

// What the game mixes while the Tinewood planet plays its loop, from one bar after it came in:
// the first channel of the offline render from the frame a puzzle would ask for its note on, with
// or without that note sent through the router onto the first puzzle's channel.
struct Take {
    std::vector<float> left;
    int64_t firstSample = 0;  // audio-clock sample of left[0]
    double playTime = -1.0;   // when the note was asked to start
    int semitone = -1;        // the instrument's sample it plays
    std::string complaints;
};

Take PlayTinewood(bool sendNote) {
    Take take;
    Testing::TestWorld world;
    GameSceneTest::LoadGameScene(world, 2, kDt);
    if (::testing::Test::HasFatalFailure()) return take;
    AudioRuntime::SetRecording(true);
    Metronome* clock = Metronome::Instance();
    Conductor* conductor = Conductor::Instance();
    auto* instrument = Assets::Load<InstrumentObject>("audio/instruments/Kalimba.asset.json");
    EXPECT_TRUE(clock && conductor && instrument && Zephyn::EventFunnel::Instance() && AudioManager::Instance());
    if (!clock || !conductor || !instrument || !Zephyn::EventFunnel::Instance() || !AudioManager::Instance()) return take;

    Zephyn::Planet* planet = MakePlanet(world, "Tinewood", 90);
    planet->SetPlanetActive(true);
    int bars = 0;
    clock->OnNextBar.Add([&] { ++bars; });
    while (bars < 2) world.Step(kDt);

    const int degree = 4;
    clock->OnTick8.Add([&] {
        if (take.playTime >= 0.0) return;
        take.playTime = clock->GetScheduledPlaytime(Metronome::TickRate::Sub8);
        take.semitone = conductor->GetScaledNote(degree);
        if (!sendNote) return;
        Zephyn::EventFunnel::Instance()->HandleNoteEvent(
            Zephyn::Recorder::Event(0, degree, take.playTime, 0.0, 0.0f, 0.0f, 1.0f, Zephyn::Recorder::Event::EventTypes::NoteOn),
            instrument, false, AudioManager::Instance()->planetMixerGroups[0].get());
    });
    AudioRuntime::ClearRecording();
    take.firstSample = std::llround(AudioSettings::dspTime() * kRate);
    world.AdvanceSeconds(1.5f, kDt);
    const std::vector<float>& out = AudioRuntime::recorded();
    for (size_t i = 0; i + 1 < out.size(); i += 2) take.left.push_back(out[i]);
    take.complaints = GameSceneTest::Complaints(world);
    return take;
}

// Each take plays on a fresh world of its own.
class GameSceneNote : public ::testing::Test {
protected:
    void TearDown() override { GameSceneTest::Reset(); }
};

TEST_F(GameSceneNote, ANoteThroughTheRouterSoundsOnItsScheduledSampleOverThePlanetsLoop) {
    const Take planetAlone = PlayTinewood(false);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const Take withNote = PlayTinewood(true);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(planetAlone.complaints, "");
    EXPECT_EQ(withNote.complaints, "");
    ASSERT_GE(withNote.playTime, 0.0);
    ASSERT_EQ(withNote.firstSample, planetAlone.firstSample) << "both takes render the same stretch of the clock";
    ASSERT_EQ(withNote.playTime, planetAlone.playTime);
    ASSERT_EQ(withNote.left.size(), planetAlone.left.size());

    // The planet's loop is playing under the note.
    const int64_t scheduled = std::llround(withNote.playTime * kRate) - withNote.firstSample;
    ASSERT_GT(scheduled, 0) << "asked for ahead of the clock, as the grid's ticks do";
    float loop = 0.0f;
    for (int64_t i = 0; i < scheduled; ++i) loop = std::max(loop, std::abs(planetAlone.left[size_t(i)]));
    EXPECT_GT(loop, 0.01f) << "the planet plays";

    // The note's own sample starts where its first non-silent frame falls after the scheduled one.
    auto* instrument = Assets::Load<InstrumentObject>("audio/instruments/Kalimba.asset.json");
    ASSERT_NE(instrument, nullptr);
    ASSERT_GE(withNote.semitone, 0);
    ASSERT_LT(withNote.semitone, int(instrument->audioClips.size()));
    AudioClip* clip = instrument->audioClips[size_t(withNote.semitone)].get();
    std::vector<float> pcm(size_t(clip->samples()));
    ASSERT_TRUE(clip->GetData(pcm, 0));
    int64_t written = -1;
    for (size_t i = 0; i < pcm.size() && written < 0; ++i)
        if (std::abs(pcm[i]) > 1e-6f) written = int64_t(i);
    ASSERT_GE(written, 0);

    int64_t heard = -1;
    float strongest = 0.0f;
    for (size_t i = 0; i < withNote.left.size(); ++i) {
        const float difference = std::abs(withNote.left[i] - planetAlone.left[i]);
        if (heard < 0 && difference > 1e-6f) heard = int64_t(i);
        strongest = std::max(strongest, difference);
    }
    ASSERT_GE(heard, 0) << "the note was heard";
    EXPECT_EQ(heard, scheduled + written) << "on its scheduled sample";
    EXPECT_GT(strongest, 0.05f) << "at a level a player hears";
}

}  // namespace
