// The playhead: solved loops walked on the beat. Puzzles are solved with the path controller's own
// slides on the fixture's clock (120 bpm: an eighth is 0.25 s, eight frames of 1/32 s), then the
// playhead is followed tick by tick through the cells it touches, its pose and the notes it sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "audio/EventFunnel.h"
#include "audio/PuzzleAudioPlayerSequence.h"
#include "audio/SamplePlayer.h"
#include "engine/audio/Audio.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSolving.h"
#include "puzzle/path/PathFixture.h"

using namespace PathTest;
using Engine::Quaternion;
using Rate = Zephyn::AudioSystem::Metronome::TickRate;
using Zephyn::PuzzleCursorController;

namespace {

// Compares each axis on its own with a fixed tolerance. EXPECT rather than ASSERT lets one call
// report all the axes that are off.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& why = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << why;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << why;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << why;
}

// Grid directions. Grid y becomes z in the local space of a puzzle, so kUp is not the up axis of
// the scene.
const V kRight(1, 0), kLeft(-1, 0), kUp(0, 1), kDown(0, -1);
// Used to build the clips and to turn clock seconds into sample positions. The sample-exact
// comparisons below hold only if the output runs at this rate too.
constexpr int kSampleRate = 48000;

// The usual course of a test is MakePathPuzzle, SetUpPuzzles, Play, GivePlayer and Solve.
// Completing the puzzle starts the playhead, which waits for its place in the bar and then takes
// one point per tick. The note player has to be given before Solve, because without one no wait
// begins.
class Playhead : public PathWorld {
protected:
    void SetUp() override {
        PathWorld::SetUp();
        instrument = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::InstrumentObject>();
        instrument->scaleNotes = false;
        planet = MakePlanet();
    }

    // Puts a new note player on the puzzle and returns it, so that a test can change its rate
    // later. A second call replaces the first player. The sequence of four is what the music tests
    // rely on when they take the sequence step modulo 4.
    Zephyn::AudioSystem::PuzzleAudioPlayerSequence* GivePlayer(const PathPuzzle& p, Rate rate) {
        auto* player = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::PuzzleAudioPlayerSequence>();
        player->instrumentObject = instrument;
        player->playbackRate = rate;
        player->noteSequence = {0, 1, 2, 3};
        p.audio->audioPlayer = player;
        return player;
    }

    // Slides in order and waits for the completion 0.2 s after the closing one.
    void Solve(const PathPuzzle& p, std::initializer_list<V> slides) {
        for (V d : slides) Slide(p, d);
        // Eight frames of 1/32 s, just over the 0.2 s that completion takes.
        world.AdvanceSeconds(0.25f, kDt);
        // A failed ASSERT leaves this helper only; the calling test runs on and may fail again
        // further down.
        ASSERT_TRUE(p.puzzle->IsCompleted());
    }

    // A recording feature on every cell, registered after the solve so the slides never meet them.
    void TraceTouches(const PathPuzzle& p) {
        for (const auto& [at, cell] : p.cells) {
            PuzzleTest::TraceFeature* f = AddFeature(p, at.ToString(), cell, touches);
            // The grid's own set-up is already over, so a feature added now has to be initialised
            // by hand.
            f->Init(p.puzzle);
        }
        // Init writes a line to the trace as well, so the list is emptied after all the features
        // are in.
        touches->clear();
    }
    std::vector<std::string> CursorTouches() const {
        std::vector<std::string> out;
        for (const std::string& line : *touches)
            if (line.find(" cursor ") != std::string::npos) out.push_back(line);
        return out;
    }

    // Steps until pred holds; answers whether it did within the limit.
    bool StepUntil(const std::function<bool()>& pred, int limit = 400) {
        // The condition is tested before each step, so nothing advances if it holds already. The
        // default limit of 400 frames is 12.5 s, more than six bars at 120 bpm.
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            world.Step(kDt);
        }
        return pred();
    }

    Zephyn::AudioSystem::InstrumentObject* instrument = nullptr;
    Zephyn::Planet* planet = nullptr;
    // One list shared by the fixture and all the features, which keeps touches of different cells
    // in the order they happened.
    std::shared_ptr<std::vector<std::string>> touches = std::make_shared<std::vector<std::string>>();
};

// ---- the start wait ---------------------------------------------------------------------------

TEST_F(Playhead, TheWaitEndsAtTheBarPlaceOfTheGridAndTheFirstStepFollowsAtTheNextTick) {
    // The strings list the top row first, so S stands at (0, 0). The four slides run along the
    // bottom, up, back along the top and down again, giving a loop of eight cells.
    PathPuzzle p = MakePathPuzzle(planet, "Square", {"....", "S..."});
    SetUpPuzzles(planet);
    Play(planet, p);
    auto* player = GivePlayer(p, Rate::Sub8);
    Solve(p, {kRight, kUp, kLeft, kDown});

    struct Case {
        Rate rate;
        int startOffset;
        int expectedStart;  // the counter of the grid at the tick where the wait ends
    };
    // Without an offset the wait ends at 2, 7, 14 or 30 for the four grids. The offset is added on
    // eighths and sixteenths and wraps both ways: 7 + 3 = 10 gives 2 of 8, and 7 - 10 = -3 gives
    // 5. Quarters and thirty-seconds ignore it: quarters with offset 5 would otherwise end at 3,
    // not 2.
    const std::vector<Case> cases{
        {Rate::Sub4, 0, 2},    {Rate::Sub4, 5, 2},   {Rate::Sub8, 0, 7},   {Rate::Sub8, 3, 2},
        {Rate::Sub8, -10, 5},  {Rate::Sub16, 0, 14}, {Rate::Sub16, 3, 1},  {Rate::Sub16, -3, 11},
        {Rate::Sub32, 0, 30},  {Rate::Sub32, 9, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(int(c.rate)) + " offset " + std::to_string(c.startOffset));
        // The playhead is stopped while rate and offset change, so that the next start begins a
        // new wait with the new values.
        p.puzzle->SetIsPlaying(false);
        player->playbackRate = c.rate;
        p.cursor->startOffset = c.startOffset;
        p.puzzle->SetIsPlaying(true);
        ASSERT_TRUE(p.cursor->IsWaiting());
        // The number of ticks after which each counter starts again from zero.
        const int size = c.rate == Rate::Sub4 ? 4 : c.rate == Rate::Sub8 ? 8 : c.rate == Rate::Sub16 ? 16 : 32;
        auto counter = [&] {
            switch (c.rate) {
                case Rate::Sub4: return clock->sub4;
                case Rate::Sub8: return clock->sub8;
                case Rate::Sub16: return clock->Sub16;
                default: return clock->Sub32;
            }
        };
        // The counters move on right after their event, and no grid ticks twice in a frame.
        ASSERT_TRUE(StepUntil([&] { return !p.cursor->IsWaiting(); }));
        // The counter is read after the frame, when it has already moved on. A wait that ends at 7
        // on the eighth grid is therefore seen as (7 + 1) % 8 = 0.
        EXPECT_EQ(counter(), (c.expectedStart + 1) % size);
        EXPECT_EQ(p.cursor->CurrentPointIndex(), 0) << "Move joined during the tick waits for the next one";
        const int at = counter();
        ASSERT_TRUE(StepUntil([&] { return p.cursor->CurrentPointIndex() == 1; }));
        EXPECT_EQ(counter(), (at + 1) % size) << "the first step is the next tick of the grid";
    }

    // The half-note grid has no place in the bar: the wait never ends.
    p.puzzle->SetIsPlaying(false);
    // Read after the stop, so it is the index of a playhead at rest and not one from the last
    // case.
    const int before = p.cursor->CurrentPointIndex();
    player->playbackRate = Rate::Sub2;
    p.puzzle->SetIsPlaying(true);
    // Four seconds are two whole bars at 120 bpm, so any place in the bar would have come by
    // twice.
    world.AdvanceSeconds(4.0f, kDt);
    EXPECT_TRUE(p.cursor->IsWaiting());
    EXPECT_EQ(p.cursor->CurrentPointIndex(), before);

    // A stop during the wait: it never starts.
    p.puzzle->SetIsPlaying(false);
    player->playbackRate = Rate::Sub16;
    p.puzzle->SetIsPlaying(true);
    // Lets the wait run for a frame before the stop, so that what is stopped is a wait under way.
    world.Step(kDt);
    p.puzzle->SetIsPlaying(false);
    EXPECT_FALSE(p.cursor->IsWaiting());
    world.AdvanceSeconds(4.0f, kDt);
    EXPECT_EQ(p.cursor->CurrentPointIndex(), before);
    EXPECT_FALSE(p.cursor->cursorObject->activeSelf());
}

TEST_F(Playhead, OnlyACompletedPuzzleWithALoopAndANotePlayerStarts) {
    PathPuzzle p = MakePathPuzzle(planet, "Square", {"....", "S..."});
    SetUpPuzzles(planet);
    Play(planet, p);
    p.puzzle->SetIsPlaying(true);
    EXPECT_FALSE(p.cursor->IsPlaying()) << "not completed";
    p.puzzle->SetIsPlaying(false);
    EXPECT_FALSE(p.cursor->IsPlaying());

    // Solved on purpose without GivePlayer: the puzzle completes and the cursor object appears,
    // but the index stays on the first point.
    Solve(p, {kRight, kUp, kLeft, kDown});
    EXPECT_TRUE(p.cursor->cursorObject->activeSelf());
    EXPECT_FALSE(p.cursor->IsWaiting()) << "no note player: no wait begins";
    world.AdvanceSeconds(2.0f, kDt);
    EXPECT_EQ(p.cursor->CurrentPointIndex(), 0);

    // Joining the step event names what is missing.
    world.logs().Clear();
    // Called directly, since no wait begins that would lead to it. Without a player the message
    // names the puzzle; with a player of unknown rate it names the player.
    p.cursor->UpdateTickRate();
    EXPECT_TRUE(world.logs().Contains("no AudioPlayer in: Square"));
    // A value outside the rates the clock offers, so there is no tick event to join.
    auto* player = GivePlayer(p, static_cast<Rate>(100));
    player->SetName("Odd grid");
    p.cursor->UpdateTickRate();
    EXPECT_TRUE(world.logs().Contains("no playback rate set for: Odd grid"));
    world.AdvanceSeconds(2.0f, kDt);
    EXPECT_EQ(p.cursor->CurrentPointIndex(), 0) << "it does not step";
}

// ---- stepping ---------------------------------------------------------------------------------

TEST_F(Playhead, ALoopOfNPointsIsWalkedOnePointPerTickTouchingEachCellOnce) {
    PathPuzzle p = MakePathPuzzle(planet, "Square", {"....", "S..."});
    SetUpPuzzles(planet);
    Play(planet, p);
    GivePlayer(p, Rate::Sub8);
    Solve(p, {kRight, kUp, kLeft, kDown});
    ASSERT_EQ(p.cursor->PathPoints().size(), 8u) << "the closing point is dropped";
    // The path controller lists the start again as its ninth point. The playhead drops it from its
    // own copy, otherwise (0, 0) would be played twice in a row on each round.
    EXPECT_EQ(p.path->GetPathPoints().size(), 9u) << "the path controller's list is left alone";
    // Placed before the end of the wait, so that the very first step is recorded too.
    TraceTouches(p);
    ASSERT_TRUE(StepUntil([&] { return !p.cursor->IsWaiting(); }));

    int eighths = 0;
    const int token = clock->OnTick8.Add([&eighths] { ++eighths; });
    ASSERT_TRUE(StepUntil([&] { return CursorTouches().size() == 8; }));
    // An eighth lasts eight frames, so one extra frame cannot bring a ninth tick.
    world.Step(kDt);
    EXPECT_EQ(eighths, 8) << "one point per tick";
    clock->OnTick8.Remove(token);
    // A touch is sounded on leaving a cell, and its direction points to the next one. That is why
    // the corner (3, 0) reports up and (0, 1) reports down.
    EXPECT_EQ(CursorTouches(), (std::vector<std::string>{
                                   "(0, 0) cursor (1.00, 0.00)", "(1, 0) cursor (1.00, 0.00)", "(2, 0) cursor (1.00, 0.00)",
                                   "(3, 0) cursor (0.00, 1.00)", "(3, 1) cursor (-1.00, 0.00)", "(2, 1) cursor (-1.00, 0.00)",
                                   "(1, 1) cursor (-1.00, 0.00)", "(0, 1) cursor (0.00, -1.00)"}))
        << "the cell left, toward the point entered";
    EXPECT_EQ(p.cursor->CurrentPointIndex(), 0) << "back on the first point";
    // Together with the frame above these make eight, the length of one eighth, so the glide has
    // had its full time.
    world.StepFrames(7, kDt);
    ExpectNear(p.cursor->cursorObject->transform()->localPosition(), {0, 0, 0}, "the glide ends on the point");
}

TEST_F(Playhead, ATeleportShrinksInAndTheGlideAfterItsExitStartsHalfACellOn) {
    // 60 bpm: an eighth is 0.5 s, sixteen frames.
    clock->SetTempo(60);
    // T marks the teleports at (1, 0) and (3, 0) with a blocked cell between them. The path holds
    // (0, 0), (1, 0), (3, 0) and (4, 0), so point 1 is the entry and point 2 the exit.
    PathPuzzle p = MakePathPuzzle(planet, "Teleport", {".....", "ST#T."});
    SetUpPuzzles(planet);
    Play(planet, p);
    GivePlayer(p, Rate::Sub8);
    Solve(p, {kRight, kUp, kLeft, kDown});
    TraceTouches(p);
    Engine::Transform* pose = p.cursor->cursorObject->transform();
    ASSERT_TRUE(StepUntil([&] { return p.cursor->CurrentPointIndex() == 1; }));
    // Into the entry at (1, 0): over 0.9 of the tick it shrinks, tips over and moves 0.35 in.
    world.Step(kDt);
    // The part of the shrink done after one frame: 0.9 of a 0.5 s tick is 0.45 s, so 0.03125 /
    // 0.45 is about 0.069.
    const float t = 0.03125f / 0.45f;
    EXPECT_NEAR(pose->localScale().x, 1.0f - t, 1e-4f);
    // The move runs six times as fast as the shrink. After one frame it is at 0.35 * 0.417, about
    // 0.146, and from a sixth of the shrink on it rests at 0.35.
    EXPECT_NEAR(pose->localPosition().x, 0.35f * std::min(1.0f, 6.0f * t), 1e-4f);
    EXPECT_LT(Quaternion::Angle(pose->localRotation(),
                                Quaternion::LookRotation(Vector3::right) * Quaternion::AngleAxis(90.0f * t, Vector3::right)),
              0.01f);
    // Fifteen frames in all are 0.469 s: past the 0.45 s of the shrink but before the next tick at
    // 0.5 s.
    world.StepFrames(14, kDt);
    EXPECT_FALSE(p.cursor->cursorObject->activeSelf()) << "gone into the hole before the next tick";
    EXPECT_EQ(p.cursor->CurrentPointIndex(), 1);

    ASSERT_TRUE(StepUntil([&] { return p.cursor->CurrentPointIndex() == 2; }));
    EXPECT_TRUE(p.cursor->cursorObject->activeSelf());
    ExpectNear(pose->localPosition(), {3.5f, 0, 0}, "half a cell past the exit");
    EXPECT_LT(Quaternion::Angle(pose->localRotation(),
                                Quaternion::LookRotation(Vector3::right) * Quaternion::AngleAxis(-90.0f, Vector3::right)),
              0.01f);
    // Eight of the sixteen frames of the tick, so the scale is half way. Growing takes the whole
    // tick, unlike the shrink with its 0.9.
    world.StepFrames(8, kDt);
    EXPECT_NEAR(pose->localScale().x, 0.5f, 1e-4f) << "grows out over the tick";
    ExpectNear(pose->localPosition(), {3.5f, 0, 0}, "in place while it grows");

    ASSERT_TRUE(StepUntil([&] { return p.cursor->CurrentPointIndex() == 3; }));
    EXPECT_NEAR(pose->localScale().x, 1.0f, 1e-5f);
    // Starts above any x on this field, so the first frame replaces it.
    float lowest = 10.0f;
    for (int i = 0; i < 8; ++i) {
        world.Step(kDt);
        // The lowest x over the frames would reveal a glide that starts from the exit cell at 3
        // and not from 3.5, even if its later positions looked right.
        lowest = std::min(lowest, pose->localPosition().x);
    }
    EXPECT_GE(lowest, 3.5f) << "the glide to (4, 0) starts from the half-way point";
    EXPECT_NEAR(pose->localPosition().x, 3.75f, 1e-4f) << "half of the half cell after half the tick";
    EXPECT_LT(Quaternion::Angle(pose->localRotation(), Quaternion::identity), 0.01f);
    const std::vector<std::string> all = CursorTouches();
    ASSERT_GE(all.size(), 3u);
    const std::vector<std::string> first3(all.begin(), all.begin() + 3);
    // The blocked cell (2, 0) is not on the path and gets no touch. From (1, 0) the next point is
    // two cells away, yet the direction handed on still has length one.
    EXPECT_EQ(first3, (std::vector<std::string>{"(0, 0) cursor (1.00, 0.00)", "(1, 0) cursor (1.00, 0.00)",
                                                "(3, 0) cursor (1.00, 0.00)"}));
}

TEST_F(Playhead, AMissingCellEndsTheStepAndAnEmptyCopyNeverSteps) {
    PathPuzzle p = MakePathPuzzle(planet, "Square", {"....", "S..."});
    SetUpPuzzles(planet);
    Play(planet, p);
    GivePlayer(p, Rate::Sub8);
    Solve(p, {kRight, kUp, kLeft, kDown});
    ASSERT_TRUE(StepUntil([&] { return p.cursor->CurrentPointIndex() == 2; }));
    // The cell the playhead is about to leave goes missing.
    p.grid->RemoveFromGrid(p.Cell({2, 0}));
    world.logs().Clear();
    ASSERT_TRUE(StepUntil([&] { return world.logs().Contains("cant find block at (2, 0)"); }));
    EXPECT_EQ(p.cursor->PrevPointIndex(), 2) << "not updated";
    // The index has moved on to 3 although the step found no cell to leave, so a failed lookup
    // does not hold the playhead in place.
    EXPECT_EQ(p.cursor->CurrentPointIndex(), 3);

    // A cleared path leaves the copy empty; a step then does nothing.
    p.cursor->Restart();
    // Taking the saved actions away empties the path. The playhead works on a copy, so
    // FetchPathPoints has to run before the change shows.
    p.path->SolutionSave()->puzzleSolutionActions.reset();
    world.Step(kDt);
    p.cursor->FetchPathPoints();
    EXPECT_TRUE(p.cursor->PathPoints().empty());
    // There is no point to go to and no count to wrap the index by, so Move has to return without
    // touching the index.
    p.cursor->Move();
    EXPECT_EQ(p.cursor->CurrentPointIndex(), 0);
}

TEST_F(Playhead, RotationsForTheFourDirections) {
    const std::vector<std::pair<V, float>> cases{{kUp, -180}, {kDown, 0}, {kLeft, 90}, {kRight, -90}};
    // Compared by the angle between the rotations and not by their numbers, since a yaw of -180
    // and one of 180 are the same pose.
    for (const auto& [d, yaw] : cases)
        EXPECT_LT(Quaternion::Angle(PuzzleCursorController::GetRotationForDirection(d), Quaternion::Euler(0, yaw, 0)), 0.01f)
            << d.ToString();
    // A diagonal is none of the four directions and falls back to no rotation, the same result as
    // for down.
    EXPECT_EQ(PuzzleCursorController::GetRotationForDirection({1, 1}), Quaternion::identity);
    // Index 2 is the last of three, so one increment wraps to 0 and does not reach 3.
    PuzzleCursorController::PathHoleObject hole{2, 3};
    hole.IncrementIndex();
    EXPECT_EQ(hole._currentPathIndex, 0);
}

// ---- the loop as music, in an offline render --------------------------------------------------

class PlayheadMusic : public Playhead {
protected:
    void SetUp() override {
        Playhead::SetUp();
        // Recording is a static setting of the audio runtime and outlives a world, which is why
        // TearDown switches it off again.
        Engine::AudioRuntime::SetRecording(true);
        GameObject* audio = world.Create("Audio");
        audio->AddComponent<Zephyn::AudioSystem::SamplePlayer>();
        world.Create("Router")->AddComponent<Zephyn::EventFunnel>();
        // Degree n sounds a click whose first sample is 0.6 + 0.1 n, so the render tells them apart.
        for (int n = 0; n < 4; ++n) {
            // 2400 samples, or 50 ms, silent except for the first one. Each note thus leaves a
            // single peak whose sample position is exactly its start.
            std::vector<float> data(size_t(kSampleRate / 20), 0.0f);
            data[0] = 0.6f + 0.1f * float(n);
            // The clips are appended in order, so the place in the list equals the degree.
            instrument->audioClips.emplace_back(
                Engine::AudioClip::Create("d" + std::to_string(n), int(data.size()), 1, kSampleRate, data));
        }
        instrument->stopDuration = 0.01f;
    }
    void TearDown() override {
        Engine::AudioRuntime::SetRecording(false);
        Playhead::TearDown();
    }
};

TEST_F(PlayheadMusic, EachEmitterOnTheLoopSoundsTheNextNoteAtTheScheduledTimeOfItsTick) {
    // Emitters stand at (3, 0), (3, 1) and (0, 1), in the order the loop meets them; the other
    // five cells make no sound.
    PathPuzzle p = MakePathPuzzle(planet, "Square", {"E..E", "S..E"});
    SetUpPuzzles(planet);
    Play(planet, p);
    GivePlayer(p, Rate::Sub8);
    Solve(p, {kRight, kUp, kLeft, kDown});
    ASSERT_TRUE(StepUntil([&] { return !p.cursor->IsWaiting(); }));
    // The playhead has to be on the eighth grid before the listener below is added.
    world.Step(kDt);

    // Heard from the playhead's tick: the cell it left, and the scheduled time of an eighth then.
    struct Heard {
        V cell;
        int step;
        double at;
    };
    std::vector<Heard> heard;
    int lastStep = p.audio->sequenceStep;
    // The listener has to run after the playhead's own step within the same raise. Run before it,
    // it would notice the new sequence step one tick late and note down the wrong scheduled time.
    const int token = clock->OnTick8.Add([&] {
        if (p.audio->sequenceStep == lastStep) return;
        lastStep = p.audio->sequenceStep;
        const auto& points = p.cursor->PathPoints();
        const int n = int(points.size());
        // The index already points at the cell entered, so the cell left is one before it. Adding
        // n first keeps the value from going negative: index 0 of 8 gives 7.
        heard.push_back({points[size_t((p.cursor->CurrentPointIndex() - 1 + n) % n)]->GetPosition(), lastStep,
                         clock->GetScheduledPlaytime(Rate::Sub8)});
    });
    Engine::AudioRuntime::ClearRecording();
    // The clock position, in samples, of the first recorded frame. Adding it to a place in the
    // recording gives a time that can be compared with the scheduled ones.
    const int64_t recordStart = int64_t(std::llround(Engine::AudioSettings::dspTime() * kSampleRate));
    world.AdvanceSeconds(4.0f, kDt);  // two rounds of eight eighths
    clock->OnTick8.Remove(token);
    // Stopped first, so no further notes are asked for while those already scheduled play out.
    p.puzzle->SetIsPlaying(false);
    world.AdvanceSeconds(0.5f, kDt);  // the last scheduled notes sound

    // Three emitters on each of two rounds.
    ASSERT_EQ(heard.size(), 6u);
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].cell, (std::vector<V>{{3, 0}, {3, 1}, {0, 1}})[i % 3]) << "in loop order";
        if (i > 0) {
            EXPECT_EQ(heard[i].step, heard[i - 1].step + 1) << "one sequence step per touch";
        }
    }
    const std::vector<float>& out = Engine::AudioRuntime::recorded();
    std::vector<std::pair<int64_t, float>> onsets;
    // The recording alternates left and right, so frame i has its left sample at 2 * i. A note
    // begins where that sample rises above 0.05 after a quiet frame.
    for (size_t i = 0; i < out.size() / 2; ++i)
        if (out[2 * i] > 0.05f && (i == 0 || out[2 * (i - 1)] <= 0.05f)) onsets.emplace_back(int64_t(i) + recordStart, out[2 * i]);
    ASSERT_EQ(onsets.size(), heard.size());
    // The output stage scales every voice alike; the first note gives the scale.
    const float gain = onsets[0].second / (0.6f + 0.1f * float(heard[0].step % 4));
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(onsets[i].first, std::llround(heard[i].at * kSampleRate)) << "note " << i;
        // The sequence has four notes, so the step modulo 4 is the degree: step 5 plays degree 1
        // with a peak of 0.7. The first note fits by construction, as the gain comes from it; the
        // others are the real check.
        EXPECT_NEAR(onsets[i].second / gain, 0.6f + 0.1f * float(heard[i].step % 4), 1e-3f) << "the sequence's note " << i;
    }
}

// ---- hand-over through connections ------------------------------------------------------------

// A leaves through (3, 0) into B at (0, 0), B leaves through (0, 1) back into A at (3, 1), and A
// closes its loop at (0, 0). A has an emitter at (1, 0), B one at (2, 1).
class PlayheadHandOver : public PlayheadMusic {
protected:
    void SetUp() override {
        PlayheadMusic::SetUp();
        GameObject* rootObject = world.Create("GameHandler");
        // The states are placed under the root before the handler is added, and ChangeState
        // further down needs the solving state to exist.
        world.Create("Solving", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSolving>();
        world.Create("Complete", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleComplete>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        a = MakePathPuzzle(planet, "A", {"...C", "SE.C"});
        b = MakePathPuzzle(planet, "B", {"C.E.", "C..."});
        // Moves B clear of A in the scene. Poses in the tests are local to their puzzle, so B's
        // cell (0, 0) is still at the origin there.
        b.object()->transform()->SetLocalPosition(Vector3(10, 0, 0));
        // One join for the way out and one for the way back. Both have to be made before
        // SetUpPuzzles.
        Join(a.connections[{3, 0}], b.connections[{0, 0}], kLeft, kRight);
        Join(b.connections[{0, 1}], a.connections[{3, 1}], kRight, kLeft);
        a.puzzle->connectedPuzzleControllers = {b.puzzle};
        b.puzzle->connectedPuzzleControllers = {a.puzzle};
        SetUpPuzzles(planet);
        root->SetCurrentPlanet(planet);
        root->SetCurrentPuzzle(a.puzzle);
        root->ChangeState<Zephyn::GameStates::StatePuzzleSolving>();
        Play(planet, a);
    }
    void SolveBoth() {
        Slide(a, kRight);
        // Time for the path to cross over. B then carries the slide on by itself from (0, 0) to
        // (3, 0), which is why the next slide given is up.
        world.AdvanceSeconds(0.35f, kDt);
        StepUntilIdle(b);
        Slide(b, kUp);
        Slide(b, kLeft);
        // The same on the way back: A runs from its entry at (3, 1) to (0, 1), and one slide down
        // closes the loop.
        world.AdvanceSeconds(0.35f, kDt);
        StepUntilIdle(a);
        Slide(a, kDown);
        world.AdvanceSeconds(0.25f, kDt);
        ASSERT_TRUE(a.puzzle->IsCompleted());
        ASSERT_TRUE(b.puzzle->IsCompleted());
        ASSERT_EQ(Path(b.path), "(0, 0)n | (1, 0) (2, 0) (3, 0)t | (3, 1)t | (2, 1) (1, 1) (0, 1)tc");
    }
    int Touches(const std::string& prefix) const {
        int n = 0;
        // The rfind from position 0 is a test for the start of the line, so "A" counts all touches
        // in A and "A(0, 0)" those of one cell.
        for (const std::string& line : *touches)
            if (line.rfind(prefix, 0) == 0 && line.find(" cursor ") != std::string::npos) ++n;
        return n;
    }
    Zephyn::GameHandler* root = nullptr;
    PathPuzzle a, b;
};

TEST_F(PlayheadHandOver, PlayGoesToTheConnectedPuzzleAndBackEachAtItsOwnGrid) {
    GivePlayer(a, Rate::Sub8);
    GivePlayer(b, Rate::Sub16);
    SolveBoth();
    for (const PathPuzzle* p : {&a, &b})
        for (const auto& [at, cell] : p->cells)
            AddFeature(*p, (p == &a ? "A" : "B") + at.ToString(), cell, touches)->Init(p->puzzle);
    touches->clear();

    // Per frame: whether each grid ticked, and how many cells each playhead touched.
    bool eighth = false, sixteenth = false;
    const int t8 = clock->OnTick8.Add([&eighth] { eighth = true; });
    const int t16 = clock->OnTick16.Add([&sixteenth] { sixteenth = true; });
    auto frame = [&] {
        // The flags belong to a single frame. A tick left over from an earlier one would let a
        // step off the grid pass.
        eighth = sixteenth = false;
        const int ta = Touches("A"), tb = Touches("B");
        // The pause is read before and after the step, and silence is demanded only if it held at
        // both ends. In the frame of a hand-over one playhead may still touch a cell before it
        // pauses, or after it wakes.
        const bool aPaused = a.cursor->IsPaused(), bPaused = b.cursor->IsPaused();
        world.Step(kDt);
        const int da = Touches("A") - ta, db = Touches("B") - tb;
        EXPECT_LE(da, 1);
        EXPECT_LE(db, 1);
        if (da > 0) {
            EXPECT_TRUE(eighth) << "A steps on eighths";
        }
        if (db > 0) {
            EXPECT_TRUE(sixteenth) << "B steps on sixteenths";
        }
        if (aPaused && a.cursor->IsPaused()) {
            EXPECT_EQ(da, 0) << "a paused playhead is silent";
        }
        if (bPaused && b.cursor->IsPaused()) {
            EXPECT_EQ(db, 0) << "a paused playhead is silent";
        }
    };
    auto until = [&](const std::function<bool()>& pred) {
        // Steps through frame and not through StepUntil, so the checks on grid and silence apply
        // to every frame on the way.
        for (int i = 0; i < 400 && !pred(); ++i) frame();
        return pred();
    };

    // A walks (0, 0) to (2, 0) and glides onto its connection; B takes over at its entry.
    ASSERT_TRUE(until([&] { return a.cursor->IsPaused(); }));
    // The cells (0, 0), (1, 0) and (2, 0). Point 3 is the connection itself, which is reached but
    // not left by a step.
    EXPECT_EQ(Touches("A"), 3);
    EXPECT_TRUE(b.cursor->IsPlaying());
    EXPECT_FALSE(b.cursor->IsPaused());
    EXPECT_EQ(b.cursor->CurrentPointIndex(), 0);
    EXPECT_EQ(b.cursor->PathPoints().size(), 8u) << "B's copy keeps its connection point";
    EXPECT_FALSE(a.cursor->cursorObject->activeSelf());
    EXPECT_TRUE(b.cursor->cursorObject->activeSelf());
    EXPECT_EQ(b.cursor->CurrentTickRate(), Rate::Sub16);
    // Tipped over on the partner cell, turning upright along its direction of arrival.
    const Quaternion upright = PuzzleCursorController::GetRotationForDirection(kRight);
    Engine::Transform* bPose = b.cursor->cursorObject->transform();
    // The pose starts tipped by the full 90 degrees. Two frames later the angle has to be smaller,
    // which shows that the turn upright is running.
    EXPECT_LT(Quaternion::Angle(bPose->localRotation(), upright * Quaternion::AngleAxis(90, Vector3::right)), 0.01f);
    ExpectNear(bPose->localPosition(), {0, 0, 0});
    frame();
    frame();
    EXPECT_LT(Quaternion::Angle(bPose->localRotation(), upright), 89.0f);

    // B walks to (1, 1), glides onto its exit and hands back to A's entry at (3, 1); A goes on from
    // there on its own grid and round its loop.
    ASSERT_TRUE(until([&] { return b.cursor->IsPaused(); }));
    EXPECT_FALSE(a.cursor->IsPaused());
    // The second touch of (0, 0) means that A has come all the way round and has begun its loop
    // again.
    ASSERT_TRUE(until([&] { return Touches("A(0, 0)") == 2; }));
    EXPECT_TRUE(b.cursor->IsPaused());
    std::vector<std::string> byA, byB;
    // The first character tells the puzzle and the next six are the cell, as in "(0, 0)". This
    // holds while both coordinates have one digit.
    for (const std::string& line : CursorTouches()) (line[0] == 'A' ? byA : byB).push_back(line.substr(1, 6));
    EXPECT_EQ(byA, (std::vector<std::string>{"(0, 0)", "(1, 0)", "(2, 0)", "(3, 1)", "(2, 1)", "(1, 1)", "(0, 1)", "(0, 0)"}))
        << "the connection cell (3, 0) is left by the hand-over, not by a step";
    // Seven of B's eight points: its exit (0, 1) is left by the hand-over, like (3, 0) in A.
    EXPECT_EQ(byB, (std::vector<std::string>{"(0, 0)", "(1, 0)", "(2, 0)", "(3, 0)", "(3, 1)", "(2, 1)", "(1, 1)"}));
    clock->OnTick8.Remove(t8);
    clock->OnTick16.Remove(t16);
}

TEST_F(PlayheadHandOver, InTheRenderEachPuzzleSoundsOnItsOwnGridAndThePausedOneIsSilent) {
    GivePlayer(a, Rate::Sub8);
    GivePlayer(b, Rate::Sub16);
    SolveBoth();
    ASSERT_TRUE(StepUntil([&] { return !a.cursor->IsWaiting(); }));
    world.StepFrames(4, kDt);

    struct Heard {
        char puzzle;
        int step;
        double at;
    };
    std::vector<Heard> heard;
    // Starting values, so that only steps taken from here on count as heard.
    int lastA = a.audio->sequenceStep, lastB = b.audio->sequenceStep;
    Engine::AudioRuntime::ClearRecording();
    const int64_t recordStart = int64_t(std::llround(Engine::AudioSettings::dspTime() * kSampleRate));
    // What a note asked during a grid's tick is scheduled at; it holds for the whole raise, and the
    // clock raises at most one tick of each grid a frame.
    double asked8 = 0.0, asked16 = 0.0;
    const int t8 = clock->OnTick8.Add([&] { asked8 = clock->GetScheduledPlaytime(Rate::Sub8); });
    const int t16 = clock->OnTick16.Add([&] { asked16 = clock->GetScheduledPlaytime(Rate::Sub16); });
    std::string order;
    // 256 frames are 8 s, enough for both puzzles to sound at least twice.
    for (int i = 0; i < 256; ++i) {
        world.Step(kDt);
        if (a.audio->sequenceStep != lastA) {
            lastA = a.audio->sequenceStep;
            heard.push_back({'A', lastA, asked8});
            order += 'A';
        }
        if (b.audio->sequenceStep != lastB) {
            lastB = b.audio->sequenceStep;
            heard.push_back({'B', lastB, asked16});
            order += 'B';
        }
    }
    clock->OnTick8.Remove(t8);
    clock->OnTick16.Remove(t16);
    // Both are stopped because either of them may hold the playhead at this moment. The half
    // second after that lets the scheduled notes reach the recording.
    a.puzzle->SetIsPlaying(false);
    b.puzzle->SetIsPlaying(false);
    world.AdvanceSeconds(0.5f, kDt);

    ASSERT_GE(heard.size(), 4u);
    // A's emitter, then B's after the hand-over, then A's again on the next round.
    EXPECT_EQ(order.substr(0, 4), "ABAB");
    std::vector<int64_t> expected;
    for (const Heard& h : heard) expected.push_back(std::llround(h.at * kSampleRate));
    // A is looked at before B in each frame, so the list need not be in order of time, whereas the
    // recording is.
    std::sort(expected.begin(), expected.end());
    std::vector<int64_t> onsets;
    const std::vector<float>& out = Engine::AudioRuntime::recorded();
    for (size_t i = 0; i < out.size() / 2; ++i)
        if (out[2 * i] > 0.05f && (i == 0 || out[2 * (i - 1)] <= 0.05f)) onsets.push_back(int64_t(i) + recordStart);
    EXPECT_EQ(onsets, expected) << "every note on the scheduled time of its own puzzle's grid";
}

TEST_F(PlayheadHandOver, APartnerThatCannotPlayLeavesThisPlayheadOnItsOwnLoop) {
    GivePlayer(a, Rate::Sub8);
    SolveBoth();
    for (const auto& [at, cell] : a.cells) AddFeature(a, "A" + at.ToString(), cell, touches)->Init(a.puzzle);
    touches->clear();
    // B has no note player: it never could step.
    ASSERT_TRUE(StepUntil([&] { return Touches("A(0, 0)") == 2; }, 600));
    EXPECT_FALSE(a.cursor->IsPaused());
    EXPECT_FALSE(b.cursor->IsPlaying());
    EXPECT_FALSE(b.cursor->CanTakeOver({0, 0}));

    // The player is the one thing that changes between the two answers, so it alone decided the
    // refusal.
    GivePlayer(b, Rate::Sub16);
    EXPECT_TRUE(b.cursor->CanTakeOver({0, 0}));
    EXPECT_FALSE(b.cursor->CanTakeOver({3, 3})) << "a cell off B's path";
    b.puzzle->SetPuzzleIsComplete(false);
    EXPECT_FALSE(b.cursor->CanTakeOver({0, 0})) << "B not completed";
    // Both grounds for a refusal hold here: B is not completed and the cell is off its path. The
    // failed start must not leave B marked as playing.
    EXPECT_FALSE(b.cursor->StartFromPosition({3, 3}));
    EXPECT_FALSE(b.cursor->IsPlaying());
}

TEST_F(PlayheadHandOver, AStopDuringTheGlideOntoAConnectionStartsNoPartner) {
    GivePlayer(a, Rate::Sub8);
    GivePlayer(b, Rate::Sub16);
    SolveBoth();
    // Point 3 is A's connection at (3, 0). The glide onto it has begun, and the hand-over would
    // follow at its end.
    ASSERT_TRUE(StepUntil([&] { return a.cursor->CurrentPointIndex() == 3; }));
    a.puzzle->SetIsPlaying(false);
    b.puzzle->SetIsPlaying(false);
    // Eight eighths at 120 bpm, far beyond the tick at which B would have taken over.
    world.AdvanceSeconds(2.0f, kDt);
    EXPECT_FALSE(b.cursor->IsPlaying());
    // Pausing belongs to a hand-over that took place; a playhead that was stopped is not paused.
    EXPECT_FALSE(a.cursor->IsPaused());
    EXPECT_FALSE(b.cursor->cursorObject->activeSelf());
}

}  // namespace
