// A planet's rules: when it unlocks and how large it rests, its set-up, which puzzles unlock when,
// breaking and assembling, attention, and the score it reports after a visit.
#include <gtest/gtest.h>

#include <cmath>

#include "PlanetFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "puzzle/blocks/FragmentGroup.h"

using namespace Engine;
using namespace WorldTest;
using Zephyn::PlanetDataObject;
using Zephyn::PuzzleCompletionStates;
using Zephyn::PuzzleGrid;
using Zephyn::SunSystemDataObject;

namespace {

// Records which object each play of a sound was for, and when.
class PlayLog : public Zephyn::AudioSystem::AudioBaseEvent {
    ZE_OBJECT(PlayLog, "WorldTest.PlayLog", Zephyn::AudioSystem::AudioBaseEvent)

public:
    // One pair per call, in call order. A second play for the same object appends another pair, so
    // the size counts plays and not objects.
    std::vector<std::pair<std::string, float>> plays;
    // A play without an object is logged under an empty name. No sampler is started here, hence
    // the null holder.
    Holder* OnPlay(Zephyn::AudioSystem::AudioEventTrigger*, GameObject* object) override {
        plays.emplace_back(object ? object->name() : "", Time::time());
        return nullptr;
    }
};

using PlanetRules = PlanetWorld;

// The rows share one store, so a completion registered for one row is still there for the next.
// The required ids therefore run from a to h without repeating, and each planet takes its id from
// its row's name.
TEST_F(PlanetRules, UnlockRuleAndRestingScaleFollowTheRequiredPlanets) {
    // Only the identity of this object counts: a required planet whose parent is not systemData
    // belongs to another system.
    auto* otherSystem = ScriptableObject::CreateInstance<SunSystemDataObject>();
    struct Required {
        const char* id;
        bool otherSystem;
        bool completed;
    };
    struct Case {
        const char* name;
        std::vector<Required> required;
        bool unlocked;
        const char* firstMissing;  // empty: none
        bool fromAnotherSystem;
        float scale;
    };
    // An unlocked planet rests at 0.75 and a locked one at 0.35. In the rows with two required
    // planets the list order decides: e is completed, so f is the first missing and lies in the
    // other system; g is missing already, so h and its other system are not reported.
    const Case cases[] = {
        {"nothing required", {}, true, "", false, 0.75f},
        {"same system, not completed", {{"a", false, false}}, false, "a", false, 0.35f},
        {"same system, completed", {{"b", false, true}}, true, "", false, 0.75f},
        {"other system, not completed", {{"c", true, false}}, false, "c", true, 0.35f},
        {"other system, completed", {{"d", true, true}}, true, "", false, 0.75f},
        {"first missing in the other system", {{"e", false, true}, {"f", true, false}}, false, "f", true, 0.35f},
        {"first missing in this system", {{"g", false, false}, {"h", true, false}}, false, "g", false, 0.35f},
    };
    for (const Case& c : cases) {
        PlanetParts p = MakeWorldPlanet(std::string("T-") + c.name);
        for (const Required& r : c.required) {
            auto* data = ScriptableObject::CreateInstance<PlanetDataObject>();
            data->planetID = r.id;
            data->parentSunSystem = r.otherSystem ? otherSystem : systemData;
            if (r.completed) store->RegisterPlanetCompleted(r.id);
            p.planet->requiredPlanetsToUnlock.push_back({data, nullptr});
        }
        EXPECT_EQ(p.planet->UnLocked(), c.unlocked) << c.name;
        const Planet::RequiredPlanetData* missing = p.planet->GetRequiredPlanetToUnlock();
        // No missing planet comes back as null, which is turned into an empty string here to match
        // the row's empty entry.
        EXPECT_EQ(missing ? missing->planetDataObject->planetID : std::string(), c.firstMissing) << c.name;
        EXPECT_EQ(p.planet->UnlockedFromAnotherSunSystem(), c.fromAnotherSystem) << c.name;
        EXPECT_EQ(p.planet->GetCurrentScale(), Vector3(c.scale, c.scale, c.scale)) << c.name;
    }

    // A completed planet rests at the large scale even when its requirements are not met.
    PlanetParts done = MakeWorldPlanet("Done");
    // The unmet requirement alone would give the locked scale of 0.35. Getting 0.75 below means
    // that completion is weighed before the lock, while UnLocked() itself still answers false.
    auto* missing = ScriptableObject::CreateInstance<PlanetDataObject>();
    missing->planetID = "never";
    done.planet->requiredPlanetsToUnlock.push_back({missing, nullptr});
    store->RegisterPlanetCompleted("Done");
    EXPECT_FALSE(done.planet->UnLocked());
    EXPECT_EQ(done.planet->GetCurrentScale(), Vector3(0.75f, 0.75f, 0.75f));
}

// Init has to work in two passes: first link all puzzles to their grids, then initialise and
// deactivate them one by one. A feature can then look at another puzzle's grid from its own init.
TEST_F(PlanetRules, SetUpLinksAllPuzzlesBeforeAnyInitAndLeavesThePlanetSmallBrokenAndLocked) {
    PlanetParts p = MakeWorldPlanet("P");
    PuzzleTest::PuzzleParts first = MakePuzzle(p.planet, "Puzzle0");
    PuzzleTest::PuzzleParts second = MakePuzzle(p.planet, "Puzzle1");
    AddField(first, 2, 1);
    AddField(second, 2, 2);
    auto trace = std::make_shared<Lines>();
    for (auto* parts : {&first, &second}) {
        PuzzleTest::TraceFeature* f = AddFeature(*parts, parts->object()->name(), nullptr, trace);
        // Evaluated for each trace line, it tells which puzzles have their grid at that moment.
        // "linked 01" means both; linking and initialising puzzle by puzzle would show "linked 0-"
        // on Puzzle0's lines.
        f->observe = [first, second] {
            return std::string("linked ") + (first.puzzle->PuzzleGrid() ? "0" : "-") + (second.puzzle->PuzzleGrid() ? "1" : "-");
        };
    }

    p.planet->Init(system);

    EXPECT_EQ(*trace, (Lines{"Puzzle0 init [linked 01]", "Puzzle0 active false [linked 01]", "Puzzle1 init [linked 01]",
                             "Puzzle1 active false [linked 01]"}));
    // Under the sun system the logo no longer inherits the planet's movement, spin or scale.
    EXPECT_EQ(p.logo->transform()->parent(), system->transform());
    EXPECT_EQ(p.planet->transform()->parent(), p.holder());
    EXPECT_EQ(p.core->CurrentColor(), p.core->InActiveColor());
    // The half size left by Init is neither of the resting scales, 0.75 and 0.35; those are
    // applied later, for instance at the end of a reveal.
    EXPECT_EQ(p.planet->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(p.planet->IsAssembled());
    // The starting angle is not a fixed value, so its form is checked instead: a whole number of
    // degrees from 0 to 359.
    const float angle = p.planet->CurrentAngle();
    EXPECT_TRUE(angle >= 0.0f && angle <= 359.0f && angle == std::floor(angle)) << angle;
    for (const auto* parts : {&first, &second}) {
        EXPECT_TRUE(parts->puzzle->IsBroken());
        ASSERT_FALSE(parts->grid->FragmentGroups().empty());
        for (const auto& group : parts->grid->FragmentGroups())
            EXPECT_EQ(group->CurrentBrokenState(), PuzzleGrid::BrokenStates::FullyBroken);
    }
}

// Moving the pivot moves everything beneath it, so Init has to shift the contents back by the same
// amount or they would jump. The planet starts off the origin and its contents lie to one side, so
// the pivot really has to travel.
TEST_F(PlanetRules, SetUpMovesThePivotToTheAverageOfEveryTransformAndLeavesTheContentsInPlace) {
    PlanetParts p = MakeWorldPlanet("P");
    p.planet->transform()->SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    GameObject* far = world.Create("Far", p.planet->transform());
    far->transform()->SetLocalPosition(Vector3(12.0f, 0.0f, 0.0f));
    world.Create("Deep", far->transform())->transform()->SetLocalPosition(Vector3(0.0f, 6.0f, 0.0f));
    // The header logo still hangs beneath the planet when the pivot is taken, and counts; it is
    // handed to the sun system only afterwards.
    p.logo->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, 40.0f));
    // The expected centre must be taken before Init, which moves the pivot and hands the logo
    // away. Passing true includes inactive objects, and a nested transform such as Deep weighs as
    // much as a direct child.
    Vector3 sum;
    const auto everything = p.planet->GetComponentsInChildren<Transform>(true);
    for (const Transform* t : everything) sum += t->position();
    const Vector3 center = sum / float(everything.size());
    const Vector3 farBefore = far->transform()->position();

    p.planet->Init(system);

    EXPECT_LT(Vector3::Distance(p.planet->transform()->position(), center), 1e-4f);
    // The contents kept their place about the new pivot; the planet then rests at half size.
    EXPECT_LT(Vector3::Distance(far->transform()->position(), center + (farBefore - center) * 0.5f), 1e-4f);
    // The contents are shifted, not handed to another parent, so they go on following the planet.
    EXPECT_EQ(far->transform()->parent(), p.planet->transform());
}

TEST_F(PlanetRules, UnlockSequencesAssembleTheirPuzzlesHalfASecondApart) {
    PlanetParts p = MakeWorldPlanet("P");
    std::vector<PuzzleTest::PuzzleParts> puzzles;
    for (int i = 0; i < 6; ++i) {
        puzzles.push_back(MakePuzzle(p.planet, "Puzzle" + std::to_string(i)));
        AddField(puzzles.back(), 2, 1);
    }
    // Stored before Init under the planet's id, a dash and the puzzle's name. It brings the number
    // of solved puzzles to 1.
    Store("P-Puzzle5", {{0, 0}, {1, 0}, {0, 0}}, true);
    auto* sound = ScriptableObject::CreateInstance<Zephyn::AudioSystem::AudioEventTrigger>();
    auto* log = ScriptableObject::CreateInstance<PlayLog>();
    sound->playEvents.emplace_back(log);
    p.planet->assembleLongTrigger = sound;
    // Each entry pairs a number of solved puzzles with the indices to unlock. A count of 1 meets
    // the thresholds 0 and 1 but not 2, and Puzzle4 is named in no entry, so puzzles 3 and 4 stay
    // locked.
    p.planet->puzzleUnlockSequences = {{0, {0}}, {1, {1, 2}}, {2, {3}}};
    p.planet->Init(system);
    // A second passes before the log is emptied, so that sounds left over from set-up are not
    // taken for unlock sounds.
    world.AdvanceSeconds(1.0f, 0.05f);
    log->plays.clear();

    const float start = Time::time();
    p.planet->UnlockPuzzles();
    world.AdvanceSeconds(2.0f, 0.05f);

    // Each puzzle adds its own 0.25 to 0.5 s, and the scheduler a frame or two.
    std::map<std::string, float> at;
    // The map keeps the last time for each name and so hides a repeated play; the total of 3 plays
    // checked at the end would reveal one.
    for (const auto& [name, time] : log->plays) at[name] = time - start;
    ASSERT_EQ(at.size(), 3u) << "puzzles 0, 1 and 2 assemble, once each";
    // The wait grows by 0.5 s per puzzle and starts afresh in each sequence. Puzzle1 is first in
    // its sequence: 0.5 + 0.25 = 0.75. Puzzle2 is second: 1.0 + 0.25 = 1.25.
    for (const auto& [name, earliest] : std::map<std::string, float>{{"Puzzle0", 0.75f}, {"Puzzle1", 0.75f}, {"Puzzle2", 1.25f}}) {
        EXPECT_GE(at[name], earliest) << name;
        // 0.25 is the spread of the puzzle's own wait and 0.15 allows three frames of 0.05 s, so
        // Puzzle2 may sound up to 1.65 s after the start.
        EXPECT_LE(at[name], earliest + 0.25f + 0.15f) << name;
    }
    for (int i : {0, 1, 2}) EXPECT_FALSE(puzzles[size_t(i)].puzzle->IsLocked()) << i;
    // One complete puzzle does not meet the third sequence's threshold of two.
    for (int i : {3, 4}) EXPECT_TRUE(puzzles[size_t(i)].puzzle->IsLocked()) << i;

    // Again: the puzzles ignore what does not change.
    p.planet->UnlockPuzzles();
    // Longer than the latest allowed time of 1.65 s, so a second round of sounds would have been
    // logged by now.
    world.AdvanceSeconds(2.0f, 0.05f);
    EXPECT_EQ(log->plays.size(), 3u);
}

// The intro puzzle's path starts afresh although the store holds the puzzle as solved. Counting
// complete paths alone would give 1 and keep Puzzle2 locked, so the stored result has to count for
// it.
TEST_F(PlanetRules, ASolvedIntroPuzzleCountsTowardTheUnlocksAfterARestart) {
    PlanetParts p = MakeWorldPlanet("P");
    std::vector<PuzzleTest::PuzzleParts> puzzles;
    for (int i = 0; i < 3; ++i) {
        puzzles.push_back(MakePuzzle(p.planet, "Puzzle" + std::to_string(i)));
        AddField(puzzles.back(), 2, 1);
    }
    puzzles[0].puzzle->isIntroPuzzle = true;
    // Solved in an earlier run: the intro puzzle and one more.
    Store("P-Puzzle0", {{0, 0}, {1, 0}, {0, 0}}, true);
    Store("P-Puzzle1", {{0, 0}, {1, 0}, {0, 0}}, true);
    p.planet->puzzleUnlockSequences = {{0, {0, 1}}, {2, {2}}};
    p.planet->Init(system);
    ASSERT_FALSE(puzzles[0].puzzle->PuzzlePathController()->IsComplete()) << "the intro path is not restored";
    p.planet->UnlockPuzzles();
    EXPECT_FALSE(puzzles[2].puzzle->IsLocked()) << "two solved puzzles meet the threshold of two";
}

TEST_F(PlanetRules, BadContentIsReportedAtSetUpAndPlaysSafely) {
    PlanetParts p = MakeWorldPlanet("P");
    for (int i = 0; i < 6; ++i) AddField(MakePuzzle(p.planet, "Puzzle" + std::to_string(i)), 2, 1);
    auto* loop = ScriptableObject::CreateInstance<Zephyn::AudioSystem::AudioLoopObject>();
    loop->SetName("Broken loop");
    loop->loopLength = 0;
    p.planet->planetInProgressAudioLoop = loop;
    // Exactly six slots, so a seventh is not quietly there to read.
    p.planet->SetPuzzles(std::vector<Ref<Zephyn::PuzzleController>>(p.planet->Puzzles()));
    // The usable index 0 stands between two that lie outside 0 to 5, so a bad entry has to be
    // skipped without ending the sequence.
    p.planet->puzzleUnlockSequences = {{0, {7, 0, -1}}};
    p.planet->Init(system);
    EXPECT_EQ(world.logs().CountContaining("loop \"Broken loop\" has a length of 0 bars"), 1);
    EXPECT_EQ(world.logs().CountContaining("names puzzle 7 of 6"), 1);
    EXPECT_EQ(world.logs().CountContaining("names puzzle -1 of 6"), 1);

    p.planet->UnlockPuzzles();
    EXPECT_FALSE(p.planet->Puzzles()[0]->IsLocked());
    // Were a bad index clamped or wrapped into range instead of skipped, one of these puzzles
    // could have been unlocked in its place.
    for (size_t i = 1; i < 6; ++i) EXPECT_TRUE(p.planet->Puzzles()[i]->IsLocked()) << i;
}

TEST_F(PlanetRules, ACompletedOrUnbreakablePlanetLeavesItsPuzzlesAsTheyAre) {
    PlanetParts done = MakeReadyPlanet("Done");
    PlanetParts solid = MakeReadyPlanet("Solid", 1);
    for (PlanetParts* p : {&done, &solid}) {
        // Set-up leaves puzzles broken, so both planets are made whole first, while neither
        // exemption applies. Otherwise the later calls would have nothing intact to leave alone.
        p->planet->SetIsBroken(false, true);
        world.StepFrames(2);
    }
    store->RegisterPlanetCompleted("Done");
    solid.planet->disablePlanetBroken = true;
    for (PlanetParts* p : {&done, &solid}) {
        p->planet->SetIsBroken(true, true);
        for (const auto& puzzle : p->planet->Puzzles()) EXPECT_FALSE(puzzle->IsBroken()) << p->planet->PlanetID();
    }
}

TEST_F(PlanetRules, AssemblingAfterADelaySoundsUnlocksTheCoreAndHalfBreaksTheGrids) {
    PlanetParts p = MakeReadyPlanet("P");
    CountingSound* count = nullptr;
    p.planet->planetAssembleAudio = Sound(count);
    // The haptics record is global, so it is emptied here; a pattern left from earlier would spoil
    // the exact comparison below.
    Haptics::SetEnabled(true);
    Haptics::ClearPlayed();
    p.planet->SetIsAssembled(true, 0.5f);
    // The first call has already changed the state although its effects still wait. If this one
    // acted, its zero delay would sound at once and the count at 0.4 s would be 1.
    p.planet->SetIsAssembled(true, 0.0f);  // no change: ignored
    world.AdvanceSeconds(0.4f, 0.05f);
    EXPECT_EQ(count->plays, 0);
    world.AdvanceSeconds(0.2f, 0.05f);
    EXPECT_EQ(count->plays, 1);
    EXPECT_EQ(Haptics::played(), (std::vector<HapticPattern>{HapticPattern::SoftImpact}));
    for (const auto& puzzle : p.planet->Puzzles())
        for (const auto& group : puzzle->PuzzleGrid()->FragmentGroups())
            EXPECT_EQ(group->CurrentBrokenState(), PuzzleGrid::BrokenStates::HalfBroken);
    // The effects came at 0.5 s and the fade takes 2 s, so it ends at about 2.5 s; the clock now
    // stands at 2.7 s after the call.
    world.AdvanceSeconds(2.1f, 0.05f);
    EXPECT_EQ(p.core->CurrentColor(), p.core->ActiveColor()) << "after the 2 s fade";

    // Taken apart again: no sound, fully broken, the core locked.
    p.planet->SetIsAssembled(false, 0.0f);
    world.AdvanceSeconds(2.2f, 0.05f);
    EXPECT_EQ(count->plays, 1);
    EXPECT_EQ(p.core->CurrentColor(), p.core->InActiveColor());
    for (const auto& group : p.planet->Puzzles()[0]->PuzzleGrid()->FragmentGroups())
        EXPECT_EQ(group->CurrentBrokenState(), PuzzleGrid::BrokenStates::FullyBroken);

    // A completed planet assembles silently.
    store->RegisterPlanetCompleted("P");
    // The planet was taken apart above, so this is a real change of state and not a call ignored
    // as a repeat; the count stays at 1 because the planet is completed.
    p.planet->SetIsAssembled(true, 0.0f);
    world.StepFrames(3);
    EXPECT_EQ(count->plays, 1);
}

TEST_F(PlanetRules, AttentionPlaysTheParticlesAndPingsTheCoreOrWaitsForItsDelay) {
    PlanetParts p = MakeReadyPlanet("P");
    auto* particles = world.Create("Attention", p.planet->transform())->AddComponent<VisualEffect>();
    p.planet->attentionParticles = particles;
    particles->ClearHistory();
    // The whole effect waits for the delay, the core's flag included. Clearing with a delay of 0
    // further down acts at once, without a frame in between.
    p.planet->SetNeedsAttention(true, 1.0f);
    EXPECT_FALSE(p.core->NeedAttention());
    world.AdvanceSeconds(1.1f, 0.05f);
    EXPECT_TRUE(p.core->NeedAttention());
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(particles->EventCount("OnPlay"), 1);
    EXPECT_EQ(p.core->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f)) << "pinged";
    p.planet->SetNeedsAttention(false, 0.0f);
    EXPECT_FALSE(p.core->NeedAttention());
    EXPECT_FALSE(particles->isPlaying());

    // The first-puzzle particles are optional.
    p.planet->SetFirstPuzzleAttention(true);
    auto* first = world.Create("First", p.planet->transform())->AddComponent<VisualEffect>();
    p.planet->firstPuzzleAttentionParticles = first;
    // The call above already asked for attention while no particles were assigned. Asking again
    // must play them now, so a repeated true is not dropped as unchanged.
    p.planet->SetFirstPuzzleAttention(true);
    EXPECT_TRUE(first->isPlaying());
    p.planet->SetFirstPuzzleAttention(false);
    EXPECT_FALSE(first->isPlaying());
}

TEST_F(PlanetRules, LeavingAPlanetTellsWhetherMorePuzzlesReachedGold) {
    PlanetParts p = MakeWorldPlanet("P");
    PuzzleTest::PuzzleParts puzzle = MakePuzzle(p.planet, "Puzzle0");
    AddCell(puzzle, 0, 0);
    // The emitter has to be there during Init, so that the puzzle starts below gold and the count
    // is 0. Clearing its flag during the visit is what raises the score.
    PuzzleTest::GridCube* emitter = AddCell(puzzle, 1, 0, {.emitter = true});
    p.planet->Init(system);
    EXPECT_EQ(p.planet->GetFullyCompletedPuzzlesCount(), 0);

    p.planet->SetPlanetActive(true);
    // Without emitters left to pass, the puzzle scores gold.
    emitter->isSoundEmitter = false;
    EXPECT_EQ(puzzle.puzzle->GetPuzzleCompletionState(), PuzzleCompletionStates::Gold);
    p.planet->SetPlanetActive(false);
    EXPECT_TRUE(p.planet->PlanetScoreUpdated());

    // Each visit is compared with its own start: the first went from 0 gold puzzles to 1, the
    // second from 1 to 1. The flag is worked out again on leaving, so the earlier true does not
    // linger.
    p.planet->SetPlanetActive(true);
    p.planet->SetPlanetActive(false);
    EXPECT_FALSE(p.planet->PlanetScoreUpdated());
}

TEST_F(PlanetRules, PuzzlesAreFoundByIdAndIndex) {
    PlanetParts p = MakeReadyPlanet("P", 0, 3);
    const auto& puzzles = p.planet->Puzzles();
    puzzles[1]->puzzleID = "P-Puzzle1";
    EXPECT_EQ(p.planet->GetPuzzleFromID("P-Puzzle1"), puzzles[1].get());
    EXPECT_EQ(p.planet->GetPuzzleFromID("P-Nothing"), nullptr);
    EXPECT_EQ(p.planet->GetPuzzleIndex(puzzles[2].get()), 2);
    PlanetParts other = MakeReadyPlanet("Other", 1, 2);
    // The foreign puzzle has index 1 on its own planet, so 0 is the fallback and not its place
    // there. It is also the index of a real first puzzle, so the result alone does not tell the
    // two apart.
    EXPECT_EQ(p.planet->GetPuzzleIndex(other.planet->Puzzles()[1].get()), 0) << "not one of its puzzles";
}

}  // namespace
