// The puzzle note players: which notes each kind picks for a puzzle's steps, the drift and strum
// they add, the channel of the puzzle's place on its planet, and an offline render in which every
// note starts on the sample its scheduled time, drift and strum give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "AudioEngineFixture.h"
#include "audio/AudioManager.h"
#include "audio/EventFunnel.h"
#include "audio/PuzzleAudioController.h"
#include "audio/PuzzleAudioPlayerChords.h"
#include "audio/PuzzleAudioPlayerPercussion.h"
#include "audio/PuzzleAudioPlayerSequence.h"
#include "engine/content/Assets.h"
#include "engine/core/Random.h"
#include "puzzle/PuzzleController.h"
#include "world/Planet.h"

using namespace Engine;
using namespace AudioEngineTest;
using namespace Zephyn::AudioSystem;
using Zephyn::Recorder;
using Rate = Metronome::TickRate;
using Notes = std::vector<int>;

namespace {

// 1500 frames at 48 kHz, exact in binary.
constexpr float kShortDt = 0.03125f;

// Six puzzle channels; only the one under test is audible, so a note on any other is silent.
AudioMixer* PuzzleMixer(int audible) {
    nlohmann::json layout = nlohmann::json::object();
    layout["root"]["name"] = "Master";
    for (int i = 1; i <= 6; ++i)
        layout["root"]["children"].push_back(
            nlohmann::json::object({{"name", "Puzzle" + std::to_string(i)}, {"volume", i == audible ? 0.0f : -80.0f}}));
    layout["snapshots"].push_back(nlohmann::json::object({{"name", "Default"}}));
    return static_cast<AudioMixer*>(Assets::Adopt(AudioMixer::FromJson(layout)));
}

// A note runs from the controller to its player, through the EventFunnel, to one of the samplers.
// Puzzle index 2 of the planet plays on group index 2, Puzzle3, the one channel SetUp leaves
// audible.
class NotePlayers : public AudioEngineWorld {
protected:
    void SetUp() override {
        AudioEngineWorld::SetUp();
        world.Create("Router")->AddComponent<Zephyn::EventFunnel>();
        mixer = PuzzleMixer(3);
        GameObject* go = world.Create("AudioManager");
        go->SetActive(false);
        manager = go->AddComponent<Zephyn::AudioManager>();
        manager->mixer = mixer;
        // The index in this list is the puzzle's place on its planet, counted from 0, so the
        // groups must be added in order: Puzzle1 lands at index 0.
        for (int i = 1; i <= 6; ++i) manager->planetMixerGroups.emplace_back(mixer->FindMatchingGroups("Puzzle" + std::to_string(i))[0]);
        go->SetActive(true);

        // The puzzle under test is the third of its planet.
        GameObject* planetObject = world.Create("Planet");
        planet = planetObject->AddComponent<Zephyn::Planet>();
        std::vector<Ref<Zephyn::PuzzleController>> puzzles;
        for (int i = 0; i < 3; ++i) {
            GameObject* p = world.Create("Puzzle " + std::to_string(i), planetObject->transform());
            puzzles.emplace_back(p->AddComponent<Zephyn::PuzzleController>());
        }
        planet->SetPuzzles(puzzles);
        controller = puzzles[2]->gameObject()->AddComponent<PuzzleAudioController>();
        controller->Init(puzzles[2].get());

        std::vector<AudioClip*> clips;
        // The names d0 to d5 carry the note number; Steps reads it back from whichever clip a
        // sampler holds.
        for (int n = 0; n < 6; ++n) clips.push_back(Click(0.05f, "d" + std::to_string(n)));
        instrument = MakeInstrument(clips, 0.01f);
        world.logs().Clear();
    }

    template <class T>
    T* Player() {
        auto* player = ScriptableObject::CreateInstance<T>();
        player->instrumentObject = instrument;
        return player;
    }
    // The notes each step armed, by clip name, with the channel they play on.
    std::vector<Notes> Steps(int steps, AudioMixerGroup** group = nullptr) {
        // A sampler counts as armed if its generation changed during PlayNote, which also catches
        // one that an earlier step had used. The voices are read before world.Step, and group
        // receives the last one's channel, or keeps its old value if nothing was armed.
        std::vector<Notes> out;
        for (int s = 0; s < steps; ++s) {
            std::map<const Sampler*, uint64_t> before;
            for (const auto& v : samples->allSamplers()) before[v.get()] = v->generation();
            controller->PlayNote(true);
            Notes armed;
            for (const auto& v : samples->allSamplers()) {
                if (v->generation() == before[v.get()]) continue;
                armed.push_back(std::stoi(v->audioSource()->clip->name().substr(1)));
                if (group) *group = v->audioSource()->outputAudioMixerGroup.get();
            }
            // The samplers come in pool order, not in note order, so expected lists have to be
            // written ascending.
            std::sort(armed.begin(), armed.end());
            out.push_back(armed);
            world.Step(kDt);
        }
        return out;
    }

    AudioMixer* mixer = nullptr;
    Zephyn::AudioManager* manager = nullptr;
    Zephyn::Planet* planet = nullptr;
    PuzzleAudioController* controller = nullptr;
    InstrumentObject* instrument = nullptr;
};

TEST_F(NotePlayers, EachKindPicksTheNotesOfAPuzzlesSteps) {
    const int seed = 99;
    // A second generator with the seed given to Random below repeats the player's draws in the
    // same order, which predicts the picks.
    RandomGenerator g(seed);
    // The draws of a random sequence step: the entry, then the volume.
    std::vector<Notes> randomNotes;
    for (int s = 0; s < 4; ++s) {
        randomNotes.push_back({std::vector<int>{0, 2, 4}[size_t(g.Range(0, 3))]});
        // The volume is drawn even when its range is empty; skipping this call would shift the
        // next entry's draw.
        g.Range(0.0f, 0.0f);
    }

    struct Case {
        const char* label;
        std::function<PuzzleAudioPlayerBase*()> make;
        std::vector<Notes> expected;
    };
    // The controller raises its step before the player picks, so from 0 the first pick is entry 1:
    // over {0, 2, 4} the steps 1, 2, 3, 4 give 2, 4, 0, 2, and over two chords the steps 1, 2, 3
    // give the second, the first and the second. Players without a list of notes play note 0.
    const Case cases[] = {
        {"sequence in order", [this] {
             auto* p = Player<PuzzleAudioPlayerSequence>();
             p->noteSequence = {0, 2, 4};
             return p;
         }, {{2}, {4}, {0}, {2}}},
        {"sequence at random", [this] {
             auto* p = Player<PuzzleAudioPlayerSequence>();
             p->noteSequence = {0, 2, 4};
             p->noteSelectStyle = PuzzleAudioPlayerBase::SelectStyles::Random;
             return p;
         }, randomNotes},
        {"an empty sequence", [this] { return Player<PuzzleAudioPlayerSequence>(); }, {{0}, {0}}},
        {"chords in order", [this] {
             auto* p = Player<PuzzleAudioPlayerChords>();
             p->chords = {{{0, 2, 4}}, {{1, 3}}};
             return p;
         }, {{1, 3}, {0, 2, 4}, {1, 3}}},
        {"a percussion hit", [this] { return Player<PuzzleAudioPlayerPercussion>(); }, {{0}, {0}}},
        {"the base player", [this] { return Player<PuzzleAudioPlayerBase>(); }, {{0}, {0}}},
    };
    for (const Case& c : cases) {
        controller->audioPlayer = c.make();
        // Step and seed are reset for each row, so its result does not depend on the rows before
        // it, and the random row meets the same first draw as g did.
        controller->sequenceStep = 0;
        Random::InitState(seed);
        AudioMixerGroup* group = nullptr;
        EXPECT_EQ(Steps(int(c.expected.size()), &group), c.expected) << c.label;
        EXPECT_EQ(group, manager->planetMixerGroups[2].get()) << c.label << ": the third puzzle's channel";
        EXPECT_EQ(controller->sequenceStep, int(c.expected.size())) << c.label;
    }
}

TEST_F(NotePlayers, StepsWrapNonNegativeAndChordsDrawChordDriftStrumVolume) {
    // Another caller (a planet's orbit rhythm) may pass any step: it wraps to a valid entry.
    auto* sequence = Player<PuzzleAudioPlayerSequence>();
    sequence->noteSequence = {0, 2, 4};
    auto* chords = Player<PuzzleAudioPlayerChords>();
    chords->chords = {{{0}}, {{1}}, {{2}}};
    // Pairs of step and expected note over three entries: -1 wraps to entry 2, -3 to 0, -5 to 1
    // and 7 to 1. C++ % keeps the sign of the step, so -5 % 3 is -2 and needs 3 added to become
    // entry 1. Each chord holds its own index as its note, hence degree / 2 below.
    const std::pair<int, int> wraps[] = {{-1, 4}, {-3, 0}, {-5, 2}, {7, 2}};
    for (const auto& [step, degree] : wraps) {
        sequence->PlayNote(step, nullptr);
        chords->PlayNote(step, nullptr);
        EXPECT_EQ(chords->CurrentEvent().notes, (Notes{degree / 2})) << step;
    }

    chords->chordSelectStyle = PuzzleAudioPlayerBase::SelectStyles::Random;
    chords->chords = {{{0, 2, 4}}, {{1, 3}}, {{5}}};
    chords->quantizeAmount = 0.25f;
    chords->strumDuration = 1.0f;
    chords->strumHumanize = 1.0f;
    chords->volumeRandom = Vector2(-0.5f, 0.5f);
    // 3 is not a multiple of 4, so no swing is added and the drift is the random part alone.
    clock->Sub16 = 3;
    for (int seed : {1, 2, 3, 4}) {
        Random::InitState(seed);
        // The order of the calls on g is part of the check: chord, drift, one draw per strummed
        // note, volume. One draw more or less in the player would upset everything after it.
        RandomGenerator g(seed);
        chords->PlayNote(0, nullptr);
        const Recorder::Event& e = chords->CurrentEvent();
        const std::vector<int>& notes = chords->chords[size_t(g.Range(0, 3))].notes;
        EXPECT_EQ(e.notes, notes) << seed;
        const float r = g.Range(-0.125f, 0.125f);
        // A quantize amount of 0.25 pulls the value a quarter of the way to 0, so r = 0.1 leaves
        // 0.075.
        EXPECT_FLOAT_EQ(float(e.drift), r + (0.0f - r) * 0.25f) << seed;
        // The spread is one 0.25 s tick at strumDuration 1, and h is the spacing between notes:
        // 0.125 for two notes, the whole 0.25 for one.
        const float h = float(0.25 / double(notes.size()));
        ASSERT_EQ(e.chordStrum.size(), notes.size());
        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_NEAR(e.chordStrum[i], 0.25 * double(float(i) / float(notes.size())) + double(g.Range(-h, h)), 1e-9);
        EXPECT_FLOAT_EQ(e.volume, 1.0f + g.Range(-0.5f, 0.5f)) << seed;
    }
}

TEST_F(NotePlayers, DriftIsZeroOnTheGridAndSwingsEveryFourthSixteenth) {
    auto* player = Player<PuzzleAudioPlayerSequence>();
    struct Case {
        float quantize, swing;
        int sixteenth;
        bool random;
        // Swing times half a tick on every fourth sixteenth, otherwise 0: an amount of 0.5 at
        // sixteenth 12 gives 0.0625, while 1.0 at sixteenth 5 gives nothing. At full quantization
        // swing is left out too, as the first row shows.
        float swingSeconds;
        float keep;  // the share of the random value left
    };
    // An eighth grid at 120 beats a minute: a tick is 0.25 s, half a tick 0.125 s.
    const Case cases[] = {
        {1.0f, 1.0f, 4, false, 0.0f, 0.0f},
        {1.5f, 0.3f, 0, false, 0.0f, 0.0f},
        {0.5f, 1.0f, 4, true, 0.125f, 0.5f},
        {0.5f, 1.0f, 5, true, 0.0f, 0.5f},
        {0.5f, 0.0f, 8, true, 0.0f, 0.5f},
        {0.0f, 0.5f, 12, true, 0.0625f, 1.0f},
        {-2.0f, 0.0f, 1, true, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        player->quantizeAmount = c.quantize;
        player->swingAmount = c.swing;
        clock->Sub16 = c.sixteenth;
        Random::InitState(5);
        RandomGenerator g(5);
        const float drift = player->GetTiming();
        if (!c.random) {
            EXPECT_EQ(drift, 0.0f) << c.quantize;
            // An unchanged state proves that nothing was drawn; a draw multiplied by 0 would give
            // the same drift but shift the random values that follow.
            EXPECT_EQ(Random::state(), g.state()) << "no draw on the grid";
            continue;
        }
        const float r = g.Range(-0.125f, 0.125f);
        const float q = std::clamp(c.quantize, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(drift, c.swingSeconds + (r + (0.0f - r) * q)) << c.quantize << " " << c.sixteenth;
        EXPECT_LE(std::abs(drift - c.swingSeconds), 0.125f * c.keep + 1e-6f);
    }
}

TEST_F(NotePlayers, AChordIsStrummedEvenlyOverItsSpread) {
    auto* player = Player<PuzzleAudioPlayerChords>();
    // Half of the 0.25 s tick gives a spread of 0.125 s, which is divided by the number of notes,
    // not by the gaps between them. The third note thus starts at about 0.0833, short of the
    // spread's end.
    player->strumDuration = 0.5f;
    const std::vector<double> even = player->CreateStrum({{0, 2, 4}});
    ASSERT_EQ(even.size(), 3u);
    EXPECT_EQ(even[0], 0.0);
    EXPECT_NEAR(even[1], 0.125 / 3, 1e-7);
    EXPECT_NEAR(even[2], 2 * 0.125 / 3, 1e-7);
    EXPECT_TRUE(player->CreateStrum({}).empty());

    // Full humanisation moves each start by up to one spacing either way.
    player->strumHumanize = 3.0f;
    Random::InitState(8);
    RandomGenerator g(8);
    const std::vector<double> human = player->CreateStrum({{0, 2, 4}});
    // The amount of 3 is limited to 1: h is one spacing, about 0.0417, not three. Each note gets
    // its own draw, the first as well, so it can start slightly before 0.
    const float h = float(0.125 / 3);
    for (size_t i = 0; i < 3; ++i) {
        const double expected = 0.125 * double(float(i) / 3.0f) + double(g.Range(-h, h));
        EXPECT_NEAR(human[i], expected, 1e-9) << i;
    }
}

TEST_F(NotePlayers, ChokedChordsReleaseTheInstrumentFirst) {
    auto* player = Player<PuzzleAudioPlayerChords>();
    player->chords = {{{0, 1}}};
    player->chokeNotes = true;
    controller->audioPlayer = player;
    // A voice of the same instrument already sounds: the first chord's note-off of an empty event
    // releases it too.
    Zephyn::EventFunnel::Instance()->HandleNoteEvent(Recorder::Event(0, 5, 0.0, 0.0, 0, 0, 1.0f, Recorder::Event::EventTypes::NoteOn),
                                                     instrument, true, nullptr);
    Sampler* earlier = nullptr;
    for (const auto& v : samples->allSamplers())
        if (v->audioSource()->clip.get() && v->audioSource()->clip->name() == "d5") earlier = v.get();
    ASSERT_NE(earlier, nullptr);
    controller->PlayNote(true);
    EXPECT_TRUE(earlier->IsStopping());
    EXPECT_EQ(player->CurrentEvent().notes, (Notes{0, 1}));
    // The empty note-off goes out first, so what remains as the current event is the note-on.
    EXPECT_EQ(player->CurrentEvent().state, Recorder::Event::EventTypes::NoteOn);
}

TEST_F(NotePlayers, MissingPiecesAreReportedAndTheStepStillAdvances) {
    controller->PlayNote(true);
    EXPECT_EQ(world.logs().Count("no AudioPlayer in: Puzzle 2 (Zephyn.AudioSystem.PuzzleAudioController)"), 1);
    EXPECT_EQ(world.logs().Entries().back().contextName, "Puzzle 2");
    EXPECT_EQ(controller->sequenceStep, 1);

    auto* sequence = Player<PuzzleAudioPlayerSequence>();
    sequence->instrumentObject = nullptr;
    controller->audioPlayer = sequence;
    EXPECT_EQ(Steps(1), (std::vector<Notes>{{}}));
    EXPECT_EQ(world.logs().Count("No instrument selected for puzzle"), 1);

    auto* hit = Player<PuzzleAudioPlayerPercussion>();
    hit->instrumentObject = nullptr;
    controller->audioPlayer = hit;
    world.logs().Clear();
    EXPECT_EQ(Steps(1), (std::vector<Notes>{{}}));
    EXPECT_TRUE(world.logs().Entries().empty()) << "a hit without instrument is silent";

    // The instrument is put back so that the bad select style is the one thing wrong with this
    // call.
    sequence->instrumentObject = instrument;
    sequence->noteSelectStyle = static_cast<PuzzleAudioPlayerBase::SelectStyles>(4);
    EXPECT_THROW(sequence->PlayNote(1, nullptr), ArgumentOutOfRangeException);
    auto* chords = Player<PuzzleAudioPlayerChords>();
    chords->chords = {{{0}}};
    chords->chordSelectStyle = static_cast<PuzzleAudioPlayerBase::SelectStyles>(2);
    EXPECT_THROW(chords->PlayNote(1, nullptr), ArgumentOutOfRangeException);
}

TEST_F(NotePlayers, NotesStartOnTheSamplesOfTheirScheduledTimeDriftAndStrum) {
    auto* player = Player<PuzzleAudioPlayerChords>();
    player->chords = {{{0, 2, 4}}, {{1, 5}}};
    player->quantizeAmount = 0.5f;
    player->swingAmount = 0.4f;
    player->strumDuration = 0.6f;
    player->strumHumanize = 0.5f;
    player->volumeRandom = Vector2(0.0f, 0.2f);
    controller->audioPlayer = player;
    Random::InitState(1234);
    ClearRecording();

    std::vector<int64_t> expected;
    for (int step = 0; step < 4; ++step) {
        // Asked before PlayNote without a frame in between, so the clock has not moved and the
        // event must carry the very same time.
        const double scheduled = clock->GetScheduledPlaytime(Rate::Sub8);
        controller->PlayNote(true);
        const Recorder::Event& e = player->CurrentEvent();
        EXPECT_EQ(e.ScheduledPlaytime, scheduled) << "the next tick of the player's grid";
        ASSERT_EQ(e.chordStrum.size(), e.notes.size());
        // Seconds to samples, rounded to the nearest. Each note's strum offset comes on top of the
        // drift that the whole chord shares.
        for (double strum : e.chordStrum) expected.push_back(int64_t(std::llround((e.ScheduledPlaytime + e.drift + strum) * kRate)));
        // Short frames, so that the clock, which moves one thirty-second per frame, keeps up.
        world.StepFrames(12, kShortDt);
    }
    world.StepFrames(40, kShortDt);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(AbsoluteOnsets(), expected);
    // Steps 1 to 4 alternate between the two-note and the three-note chord: 2 + 3 + 2 + 3. The
    // count also rules out a match between two empty lists.
    EXPECT_EQ(expected.size(), 10u);
}

TEST_F(NotePlayers, APuzzleOnAnotherChannelIsNotHeardOnThisOne) {
    auto* player = Player<PuzzleAudioPlayerPercussion>();
    auto* other = world.Create("Puzzle 0 audio")->AddComponent<PuzzleAudioController>();
    // Puzzle index 0 leads to group Puzzle1, which the mixer holds at -80 dB; the player itself is
    // not tied to a channel.
    other->Init(planet->Puzzles()[0].get());
    other->audioPlayer = player;
    ClearRecording();
    other->PlayNote(true);
    world.StepFrames(8, kDt);
    EXPECT_TRUE(AbsoluteOnsets().empty()) << "the first puzzle plays on its own, muted channel";
}

}  // namespace
