// Sound cues on the pool of 16 sources, the mixer states and snapshots, and the look-at mix of a
// planet's six puzzle channels; ends with one cue, snapshot and look-at heard in the offline render.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AudioEngineFixture.h"
#include "audio/AudioEventTypes.h"
#include "audio/AudioManager.h"
#include "engine/content/Assets.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSolving.h"

using namespace Engine;
using namespace AudioEngineTest;
using namespace Zephyn::AudioSystem;
using namespace Zephyn::AudioSystem::AudioEventTypes;
using Zephyn::AudioManager;

namespace {

// Drives an AudioManager over a mixer built in memory and checks what reaches its pooled sources,
// its mixer parameters and the rendered samples. A test assembles clip, sound, event and cue with
// the fixture's factories, plays or stops the cue, then steps the world so that fades and
// parameter moves can advance. Plays and stops claim or release pool entries at once, while
// volumes move as frames are stepped. The snapshots set nothing but the effects volume and the
// look-at mix drives the puzzle parameters, so the two can be checked apart.
AudioMixer* GameMixer() {
    using nlohmann::json;
    json layout = json::object();
    layout["root"]["name"] = "Master";
    layout["root"]["children"].push_back(json::object({{"name", "SFX"}}));
    // Groups and parameters count from 1 here, while the manager's list of planet groups counts
    // from 0: index 1 there is Puzzle2.
    for (int i = 1; i <= 6; ++i) {
        const std::string group = "Puzzle" + std::to_string(i);
        layout["root"]["children"].push_back(json::object({{"name", group}}));
        layout["parameters"].push_back(json::object({{"name", "PuzzleVolume " + std::to_string(i)}, {"group", group}}));
    }
    // The value is in decibels and belongs to the SFX group alone, so a change of snapshot leaves
    // the puzzle channels where they are.
    auto snapshot = [&](const char* name, float sfxDb) {
        layout["snapshots"].push_back(json::object({{"name", name}, {"values", json::object({{"SFX/volume", sfxDb}})}}));
    };
    snapshot("Default", 0.0f);
    // Half amplitude in decibels, about -6.02 dB; the render test relies on it to turn 0.5 into
    // 0.25.
    snapshot("Quiet", 20.0f * std::log10(0.5f));
    snapshot("Stuck", -80.0f);
    return static_cast<AudioMixer*>(Assets::Adopt(AudioMixer::FromJson(layout)));
}

class Cues : public AudioEngineWorld {
protected:
    void SetUp() override {
        AudioEngineWorld::SetUp();
        mixer = GameMixer();
        GameObject* go = world.Create("AudioManager");
        // The object stays inactive while its fields are filled, so that the manager first wakes
        // with its mixer, snapshots and groups in place. Adding the component to an active object
        // would start it before they are set.
        go->SetActive(false);
        manager = go->AddComponent<AudioManager>();
        manager->mixer = mixer;
        for (auto& s : mixer->snapshots()) manager->allMixerSnapshots.emplace_back(s.get());
        manager->defaultSnapshot = mixer->FindSnapshot("Default");
        manager->puzzleSolvingSnapshot = mixer->FindSnapshot("Quiet");
        manager->puzzlingStuckSnapshot = mixer->FindSnapshot("Stuck");
        manager->sfxMixerGroup = mixer->FindMatchingGroups("SFX")[0];
        // The order matters: entry i - 1 must be the group of puzzle i, because look-at indices
        // are 0-based into the same channels.
        for (int i = 1; i <= 6; ++i) manager->planetMixerGroups.emplace_back(mixer->FindMatchingGroups("Puzzle" + std::to_string(i))[0]);
        go->SetActive(true);
        // Some tests compare the complete message list, so whatever was logged during set-up has
        // to go first.
        world.logs().Clear();
    }
    // A single take leaves nothing to choose, so a test knows which clip a play will use.
    AudioSoundObject* Sound(AudioClip* clip, float volume = 1.0f) {
        auto* s = ScriptableObject::CreateInstance<AudioSoundObject>();
        s->audioClips.emplace_back(clip);
        s->volume = volume;
        return s;
    }
    // Null entries are kept as they are, which lets a test put a gap in the event list. The name
    // is more than a label: cues with equal names count each other's sources as their own.
    AudioEventTrigger* Cue(const std::string& name, std::vector<AudioBaseEvent*> events) {
        auto* cue = ScriptableObject::CreateInstance<AudioEventTrigger>();
        cue->SetName(name);
        for (AudioBaseEvent* e : events) cue->playEvents.emplace_back(e);
        return cue;
    }
    // The fade-out comes before the fade-in, so Loop(sound, 2.0f) starts at once and takes two
    // seconds to end.
    AudioPlayLoopEvent* Loop(AudioSoundObject* sound, float fadeOut = 0.0f, float fadeIn = 0.0f) {
        auto* e = ScriptableObject::CreateInstance<AudioPlayLoopEvent>();
        e->audioSoundObject = sound;
        e->fadeOutDuration = fadeOut;
        e->fadeInDuration = fadeIn;
        return e;
    }
    AudioPlayOneShotEvent* OneShot(AudioSoundObject* sound, bool onlyOne = false) {
        auto* e = ScriptableObject::CreateInstance<AudioPlayOneShotEvent>();
        e->audioSoundObject = sound;
        e->playOnlyOneAtTheTime = onlyOne;
        return e;
    }
    // Each holder adds 1 while it plays. A source that is fading out still counts, so a loop
    // restarted during its own fade gives 2.
    int Playing() const {
        int n = 0;
        for (auto& h : manager->audioSourceHolders()) n += h->IsPlaying();
        return n;
    }
    // Indices follow the pool's order. With an empty pool the first play takes holder 0 and the
    // next holder 1, which is how the tests know where to look.
    AudioManager::AudioSourceHolder& Holder(int i) const { return *manager->audioSourceHolders()[size_t(i)]; }
    // A parameter that can't be read fails the test under its name but doesn't end it; the value
    // returned then is no reading of the mixer.
    float Param(const std::string& name) const {
        float v = 0.0f;
        EXPECT_TRUE(mixer->GetFloat(name, v)) << name;
        return v;
    }

    // Both pointers are set anew in SetUp for each test, the mixer before the manager that refers
    // to it.
    AudioMixer* mixer = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(Cues, TheManagerBuildsSixteenSourcesOnTheEffectsGroup) {
    EXPECT_EQ(AudioManager::Instance(), manager);
    // The sizes are asserted, not just expected, because the loop below indexes both lists up to
    // 15.
    ASSERT_EQ(manager->audioSources().size(), 16u);
    ASSERT_EQ(manager->audioSourceHolders().size(), 16u);
    for (int i = 0; i < 16; ++i) {
        AudioSource* s = manager->audioSources()[size_t(i)].get();
        EXPECT_EQ(s->gameObject()->name(), "AudioSource_" + std::to_string(i));
        EXPECT_EQ(s->gameObject()->parent(), manager->gameObject());
        EXPECT_FALSE(s->playOnAwake);
        EXPECT_EQ(s->outputAudioMixerGroup.get(), manager->sfxMixerGroup.get());
        EXPECT_EQ(Holder(i).GetAudioSource(), s);
    }
    // Targets begin at 1 dB and current volumes at 0 dB, so the mix already has a move to make in
    // the first frame.
    for (float t : manager->currentPlanetMixTargets()) EXPECT_EQ(t, 1.0f);
    for (float v : manager->currentPlanetMixVolumes()) EXPECT_EQ(v, 0.0f);
}

TEST_F(Cues, ACuePlaysItsEventsInOrderAndLogsWhenAsked) {
    // Switched on before the play, since the exact message list below includes the cue's own play
    // line.
    manager->LogAudioEvents = true;
    auto* snapshot = ScriptableObject::CreateInstance<AudioTriggerSnapshotEvent>();
    snapshot->snapshot = mixer->FindSnapshot("Quiet");
    // The null sits between two real events to show that the ones after it still run. The snapshot
    // event takes no source, so four entries occupy two holders.
    AudioEventTrigger* cue = Cue("Door", {Loop(Sound(Constant(0.5f, 1.0f, "hum"))), nullptr,
                                          OneShot(Sound(Click(0.05f, "bang"), 0.5f)), snapshot});
    GameObject* door = world.Create("Door");
    cue->OnPlay(door);
    EXPECT_EQ(world.logs().Messages(),
              (std::vector<std::string>{"#AudioSystem#AudioTriggerPlay: Door", "#AudioSystem#play sound event is null",
                                        "#AudioManager#Setting mixer snapshot Quiet"}));
    EXPECT_EQ(Holder(0).GetAudioSource()->clip->name(), "hum");
    EXPECT_TRUE(Holder(0).GetAudioSource()->loop);
    EXPECT_EQ(Holder(1).GetAudioSource()->clip->name(), "bang");
    EXPECT_FALSE(Holder(1).GetAudioSource()->loop);
    EXPECT_FLOAT_EQ(Holder(1).GetAudioSource()->volume, 0.5f);
    // The object passed to OnPlay is kept on the holder as its parent.
    EXPECT_EQ(Holder(1).parent.get(), door);
    EXPECT_EQ(Playing(), 2);

    world.logs().Clear();
    // Stopping ends the one-shot as well as the loop, and with a fade-out of 0 both holders are
    // free at once, without a frame in between.
    cue->OnStop(door);
    EXPECT_EQ(world.logs().Messages(), std::vector<std::string>{"#AudioSystem#AudioTriggerStop: Door"})
        << "empty entries are skipped silently when stopping";
    EXPECT_EQ(Playing(), 0);
}

TEST_F(Cues, SeventeenOneShotsInOneFrameLeaveTheLastWithAWarning) {
    AudioEventTrigger* cue = Cue("Tick", {OneShot(Sound(Click(0.5f)))});
    // No frame is stepped between the plays, so no source can end and come back: plays 1 to 16
    // fill the pool and the 17th finds nothing. It is dropped with one warning and takes no source
    // from a running sound.
    for (int i = 0; i < 17; ++i) cue->OnPlay(nullptr);
    EXPECT_EQ(Playing(), 16);
    EXPECT_EQ(world.logs().Count("#AudioSystem#no free audio sources"), 1);
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_EQ(Playing(), 0) << "ended one-shots free their sources";
}

TEST_F(Cues, OnlyOneAtATimeChecksAfterTakingAFreeSource) {
    AudioEventTrigger* cue = Cue("Chime", {OneShot(Sound(Click(0.5f)), true)});
    cue->OnPlay(nullptr);
    // The second play finds holder 1 free, then sees that the chime is already running and gives
    // up without marking that holder as used.
    cue->OnPlay(nullptr);
    EXPECT_EQ(Playing(), 1);
    EXPECT_FALSE(Holder(1).IsPlaying()) << "the free source stays free";
    world.AdvanceSeconds(0.75f, kDt);
    cue->OnPlay(nullptr);
    EXPECT_EQ(Playing(), 1);
}

TEST_F(Cues, ALoopRunsOnceFadesOutThenStopsAndMayRestartWhileFading) {
    AudioEventTrigger* cue = Cue("Wind", {Loop(Sound(Constant(0.5f, 1.0f)), 2.0f)});
    cue->OnPlay(nullptr);
    cue->OnPlay(nullptr);
    EXPECT_EQ(Playing(), 1) << "a running loop is not started again";
    // One frame lets the loop get going before the stop begins its fade.
    world.Step(kDt);

    cue->OnStop(nullptr);
    EXPECT_TRUE(Holder(0).IsFadingOut());
    EXPECT_TRUE(Holder(0).IsPlaying()) << "the stop waits for the fade";
    world.AdvanceSeconds(1.0f, kDt);
    // One second into a two-second fade. The bounds are loose on purpose of the check: it needs a
    // volume strictly between silence and full, not a certain fade curve.
    const float halfway = Holder(0).GetAudioSource()->volume;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    // A fading loop no longer counts as running, so this play isn't refused as the second one
    // above was; it takes holder 1 and leaves the fade on holder 0 alone.
    cue->OnPlay(nullptr);
    EXPECT_EQ(Playing(), 2) << "during the fade-out a new play starts a second source";
    // 1.0 + 1.5 = 2.5 seconds since the stop, past the two-second fade, so holder 0 must have
    // ended while the restarted loop goes on.
    world.AdvanceSeconds(1.5f, kDt);
    EXPECT_FALSE(Holder(0).IsPlaying());
    EXPECT_FALSE(Holder(0).GetAudioSource()->isPlaying());
    EXPECT_TRUE(Holder(1).IsPlaying());
}

TEST_F(Cues, RepeatedPlayAndStopNeverExhaustsThePool) {
    AudioEventTrigger* loop = Cue("Hum", {Loop(Sound(Constant(0.5f, 1.0f)), 0.25f, 0.25f)});
    AudioEventTrigger* shot = Cue("Blip", {OneShot(Sound(Constant(0.5f, 1.0f)))});
    // 40 rounds of two plays make 80 claims on 16 sources, so a source lost in even a part of the
    // rounds would empty the pool and raise the warning.
    for (int i = 0; i < 40; ++i) {
        loop->OnPlay(nullptr);
        shot->OnPlay(nullptr);
        world.Step(kDt);
        loop->OnStop(nullptr);
        shot->OnStop(nullptr);
        // Four frames of an eighth of a second give 0.5 seconds, enough for the 0.25 second
        // fade-out to finish before the next round.
        world.StepFrames(4, kDt);
    }
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(world.logs().Count("#AudioSystem#no free audio sources"), 0);
}

TEST_F(Cues, StoppingACueLeavesFreeSourcesThatRememberItAlone) {
    AudioEventTrigger* wind = Cue("Wind", {Loop(Sound(Constant(0.5f, 1.0f)), 0.5f)});
    wind->OnPlay(nullptr);
    world.Step(kDt);
    wind->OnStop(nullptr);
    world.AdvanceSeconds(1.0f, kDt);
    ASSERT_FALSE(Holder(0).IsPlaying());
    // Freeing a source doesn't clear its cue, so a stop that matched on the cue alone would also
    // hit sources that have already ended.
    ASSERT_EQ(Holder(0).audioEventTrigger.get(), wind) << "the free source still remembers the cue";

    wind->OnStop(nullptr);  // a second stop, as game states send on leaving
    AudioEventTrigger* voice = Cue("Voice", {OneShot(Sound(Constant(0.5f, 3.0f)))});
    voice->OnPlay(nullptr);
    ASSERT_EQ(Holder(0).audioEventTrigger.get(), voice);
    // Twice the length of the wind's 0.5 second fade. Had the second stop begun a fade on the free
    // holder, it would have lowered or ended the voice by now.
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_TRUE(Holder(0).IsPlaying()) << "no stale fade ends the next sound";
    EXPECT_FLOAT_EQ(Holder(0).GetAudioSource()->volume, 1.0f);
}

TEST_F(Cues, CuesOfOneNameShareTheirSourcesAndAreReportedWhenRead) {
    AudioEventTrigger* a = Cue("Shared", {Loop(Sound(Constant(0.5f, 1.0f)))});
    AudioEventTrigger* b = Cue("Shared", {Loop(Sound(Constant(0.5f, 1.0f)))});
    a->OnPlay(nullptr);
    b->OnPlay(nullptr);
    EXPECT_EQ(Playing(), 1) << "b's loop counts a's as its own";
    // The stop goes to b although a started the loop; the shared name is enough to find and end
    // it.
    b->OnStop(nullptr);
    EXPECT_EQ(Playing(), 0);

    world.WriteContent("a.asset.json", R"({"type": "Zephyn.AudioSystem.AudioEventTrigger", "name": "Twin"})");
    world.WriteContent("b.asset.json", R"({"type": "Zephyn.AudioSystem.AudioEventTrigger", "name": "Twin"})");
    world.WriteContent("s.asset.json", R"({"type": "Zephyn.AudioSystem.AudioSoundObject", "name": "Mute"})");
    ASSERT_NE(Assets::Load<AudioEventTrigger>("a.asset.json"), nullptr);
    // Reading the second file is what raises the duplicate-name report, so the two loads must both
    // happen before the count.
    ASSERT_NE(Assets::Load<AudioEventTrigger>("b.asset.json"), nullptr);
    ASSERT_NE(Assets::Load<AudioSoundObject>("s.asset.json"), nullptr);
    EXPECT_EQ(world.logs().CountContaining("another cue is already named \"Twin\""), 1);
    EXPECT_EQ(world.logs().CountContaining("sound has no takes"), 1);

    // A sound without takes and a loop without sound play nothing.
    auto* missing = ScriptableObject::CreateInstance<AudioPlayLoopEvent>();
    Cue("Empty", {OneShot(Assets::Load<AudioSoundObject>("s.asset.json")), missing})->OnPlay(nullptr);
    EXPECT_EQ(Playing(), 0);
    // Two silent entries were played, yet this message appears once.
    EXPECT_EQ(world.logs().Count("couldn't find audio object"), 1);
}

TEST_F(Cues, MixerStatesPickTheirSnapshotAndUndefinedOnesOnlyLog) {
    manager->SetMixerState(AudioManager::MixerState::PuzzleStuck, 300.0f);
    // 7 matches no defined state: the number itself is logged and no snapshot line follows. The
    // three calls therefore leave four messages, two of them from the first.
    manager->SetMixerState(static_cast<AudioManager::MixerState>(7), 1.0f);
    manager->SetMixerSnapShot(nullptr, 1.0f);
    EXPECT_EQ(world.logs().Messages(),
              (std::vector<std::string>{"set mixer state PuzzleStuck", "#AudioManager#Setting mixer snapshot Stuck",
                                        "set mixer state 7", "mixer snapshot is null"}));
    EXPECT_FLOAT_EQ(AudioManager::Linear01ValueToVolume(1.0f), 0.0f);
    // 20 * log10(0.5) is about -6.02 dB. At 0 the logarithm has no finite value, hence the
    // separate floor below.
    EXPECT_FLOAT_EQ(AudioManager::Linear01ValueToVolume(0.5f), 20.0f * std::log10(0.5f));
    EXPECT_EQ(AudioManager::Linear01ValueToVolume(0.0f), -80.0f) << "silence is the mixer's floor, not -inf";
}

TEST_F(Cues, TheLookAtMixMovesAtItsRateAndSnapsWithinAStep) {
    // One frame is enough to take the channels from 0 dB to their first target.
    world.Step(kDt);
    for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(Param("PuzzleVolume " + std::to_string(i)), 1.0f) << "initial targets are 1 dB";

    // While solving the others sit at 0.75 of full amplitude.
    Zephyn::GameHandler* root = Zephyn::GameHandler::Instance();
    GameObject* stateObject = world.Create("Solving", root->transform());
    auto* solving = stateObject->AddComponent<Zephyn::GameStates::StatePuzzleSolving>();
    // The state has to be current before the look-at call, because that call works out the targets
    // and the others' level depends on whether a puzzle is being solved.
    root->ChangeState(solving);
    manager->SetLookAtPuzzleIndex(2);
    EXPECT_EQ(manager->mixSpeedValue(), 8.0f);
    // Others aim for 20 * log10(0.75) = -2.4987748 dB. At 8 dB per second a frame of 0.125 seconds
    // moves 1 dB, so from 1 dB the channel passes 0, -1 and -2. Then less than 1 dB remains and it
    // lands on the target without overshooting.
    const std::vector<float> steps{0.0f, -1.0f, -2.0f, -2.4987748f};
    for (size_t frame = 0; frame < steps.size(); ++frame) {
        world.Step(kDt);
        EXPECT_FLOAT_EQ(Param("PuzzleVolume 1"), steps[frame]) << frame;
        EXPECT_FLOAT_EQ(Param("PuzzleVolume 3"), 0.0f) << "the looked-at puzzle is channel 3, 1-based";
    }

    Object::Destroy(stateObject);  // no current state: not solving any more
    // The frame lets the destroyed state go before the next look-at call asks for it.
    world.Step(kDt);
    manager->SetLookAtPuzzleIndex(0);
    // 20 * log10(0.875) = -1.1598389 dB. The target is read straight after the call, before any
    // frame has moved the volume.
    EXPECT_FLOAT_EQ(manager->currentPlanetMixTargets()[1], -1.1598389f) << "elsewhere the others sit at 0.875";
    // -1 means that no puzzle is looked at, which puts each channel's target at 0 dB.
    manager->SetLookAtPuzzleIndex(-1);
    for (float t : manager->currentPlanetMixTargets()) EXPECT_EQ(t, 0.0f);

    manager->SetPlanetMixAllOn();
    EXPECT_EQ(world.logs().Count("all planets on"), 1);
    EXPECT_EQ(manager->mixSpeedValue(), 1.0f);
    // Eight frames of 0.125 seconds at 1 dB per second raise channel 2 by exactly 1 dB from the
    // -2.4987748 it had settled on. The look-at calls since then changed targets without a frame,
    // so they moved nothing.
    world.StepFrames(8, kDt);
    EXPECT_FLOAT_EQ(Param("PuzzleVolume 2"), -1.4987748f) << "one dB per second";
}

TEST_F(Cues, ACueASnapshotAndTheLookAtMixAreHeardInTheRender) {
    // A steady cue on the effects group, a steady source on puzzle channel 2.
    AudioEventTrigger* hum = Cue("Hum", {Loop(Sound(Constant(0.5f, 1.0f)))});
    hum->OnPlay(nullptr);
    world.StepFrames(2, kDt);
    EXPECT_NEAR(out().back(), 0.5f, 1e-4f);

    // A duration of 0 applies the snapshot without a blend, so two frames are enough to hear it.
    manager->SetMixerState(AudioManager::MixerState::PuzzleSolving, 0.0f);
    world.StepFrames(2, kDt);
    EXPECT_NEAR(out().back(), 0.25f, 1e-4f) << "the solving snapshot halves the effects group";
    hum->OnStop(nullptr);
    world.StepFrames(2, kDt);
    EXPECT_NEAR(out().back(), 0.0f, 1e-6f);

    AudioSource* puzzle = world.Create("Puzzle2")->AddComponent<AudioSource>();
    puzzle->clip = Constant(0.5f, 1.0f);
    puzzle->loop = true;
    // Index 1 is Puzzle2, a group the solving snapshot holds no value for, so the snapshot still
    // in force doesn't lower this source.
    puzzle->outputAudioMixerGroup = manager->planetMixerGroups[1];
    puzzle->Play();
    // The mixer state set above is not the game state. No solving state is current, so the others
    // go to 0.875 and not 0.75.
    manager->SetLookAtPuzzleIndex(0);
    // From 1 dB down to -1.16 dB takes three frames at 1 dB each, 0, -1 and the rest, so four are
    // enough to settle.
    world.StepFrames(4, kDt);
    EXPECT_NEAR(out().back(), 0.5f * 0.875f, 1e-4f) << "selection puts the other puzzles at 0.875";
    manager->SetLookAtPuzzleIndex(1);
    world.StepFrames(4, kDt);
    EXPECT_NEAR(out().back(), 0.5f, 1e-4f);
}

}  // namespace
