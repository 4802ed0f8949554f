// Sound emitters: which touches and taps sound the puzzle's next note, the note animation and wave
// timed to the scheduled note, and how the pipe finds its cell.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/PuzzleAudioPlayerSequence.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/render/VisualEffect.h"
#include "puzzle/blocks/SoundEmitter.h"
#include "puzzle/path/PathFixture.h"
#include "world/CameraController.h"

using namespace PathTest;
using Engine::HapticPattern;
using Rate = Zephyn::AudioSystem::Metronome::TickRate;
using Zephyn::PuzzleBlocks::SoundEmitter;

namespace {

// Compares each component within 1e-4, because positions that went through parent transforms and
// animation rarely match to the last bit. The checks are EXPECTs, so one call can report x, y and
// z together.
void ExpectNearV(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class Emitters : public PathWorld {
protected:
    // The order matters: the base world comes first, then the camera, then the puzzles. The
    // emitter gets its animator, wave and audio player before SetUpPuzzles runs, and Play makes p
    // the active puzzle last, so each test starts from a live pipe.
    void SetUp() override {
        PathWorld::SetUp();
        // The game camera: orthographic, half height 5, looking along +z from (0, 0, -10).
        GameObject* rig = world.Create("Camera rig");
        auto* controller = rig->AddComponent<Zephyn::CameraController>();
        GameObject* cam = world.Create("Game camera", rig->transform());
        cam->transform()->SetPosition(Vector3(0, 0, -10));
        auto* camera = cam->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        controller->Init();
        gameCamera = camera;

        planet = MakePlanet();
        // The letter's index in the row is its column, so the E of "S.E." gives the cell (2, 0)
        // that the tests look up.
        p = MakePathPuzzle(planet, "Puzzle", {"S.E."});
        other = MakePathPuzzle(planet, "Other", {"S..."});
        emitter = p.Cell({2, 0})->GetComponentInChildren<SoundEmitter>(true);
        animatorController = Engine::AnimatorController::Create("Pipe");
        // The states carry the names of instrument types plus Idle. The emitter picks its state by
        // the instrument's type, so OneShotLong below must have a state of the same name here.
        for (const char* state : {"Idle", "OneShotShort", "OneShotLong", "Sustained"}) animatorController->AddState(state, nullptr);
        emitter->animator = emitter->gameObject()->AddComponent<Engine::Animator>();
        emitter->animator->runtimeAnimatorController = animatorController;
        emitter->soundWaveEfx = emitter->gameObject()->AddComponent<Engine::VisualEffect>();
        instrument = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::InstrumentObject>();
        instrument->instrumentType = Zephyn::AudioSystem::InstrumentObject::InstrumentType::OneShotLong;
        player = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::PuzzleAudioPlayerSequence>();
        player->instrumentObject = instrument;
        player->playbackRate = Rate::Sub8;
        p.audio->audioPlayer = player;
        SetUpPuzzles(planet);
        Play(planet, p);
        // Drops whatever setting up and starting the puzzle may have played, so the haptic counts
        // in the tests begin at zero.
        Engine::Haptics::ClearPlayed();
    }

    // Searches the whole history for a "Play" event, so once the wave has played this stays true
    // for the rest of the test. It tells that the wave fired, not when.
    bool WavePlayed() const {
        const auto& h = emitter->soundWaveEfx->history();
        return std::any_of(h.begin(), h.end(), [](const Engine::VisualEffectRecord& r) {
            return r.kind == Engine::VisualEffectRecord::Kind::Event && r.name == "Play";
        });
    }
    // Walks the history in order and keeps the last match, so a later set of the same name wins.
    // The answer is an empty string if the name was never set.
    std::string WaveValue(const std::string& name) const {
        std::string value;
        for (const auto& r : emitter->soundWaveEfx->history())
            if (r.kind == Engine::VisualEffectRecord::Kind::Set && r.name == name) value = r.value;
        return value;
    }
    // The pipe's place on the screen, and a tap that far to its right.
    Vector2 PipeOnScreen() const {
        const Vector3 s = gameCamera->WorldToScreenPoint(emitter->transform()->position());
        return {s.x, s.y};
    }

    Engine::Camera* gameCamera = nullptr;
    Zephyn::Planet* planet = nullptr;
    PathPuzzle p, other;
    SoundEmitter* emitter = nullptr;
    Engine::AnimatorController* animatorController = nullptr;
    Zephyn::AudioSystem::InstrumentObject* instrument = nullptr;
    Zephyn::AudioSystem::PuzzleAudioPlayerSequence* player = nullptr;
};

// Checks what set-up alone leaves behind, before any touch: the pipe is sunk to -1.1, wears the
// style's shared material, listens for input and is listed among the occupiers of its cell.
TEST_F(Emitters, SetUpRegistersOnTheCellSinksThePipeAndTakesThePipeMaterial) {
    ExpectNearV(emitter->transform()->localPosition(), {0, -1.1f, 0});
    EXPECT_EQ(emitter->emitterRenderer->sharedMaterial(), style->pipeMaterial.get());
    EXPECT_TRUE(emitter->InputActive()) << "the unlocked puzzle's grid attached it";
    const auto occupiers = p.Cell({2, 0})->Occupiers();
    EXPECT_NE(std::find(occupiers.begin(), occupiers.end(), emitter), occupiers.end());
}

// The sequence step stands in for a sounded note: it goes up by one for each note and stays put
// when a touch is ignored. The expected values build on one another (step + 1, + 2, + 3), so
// moving a block changes the numbers after it.
TEST_F(Emitters, PathTouchesSoundOnlyOnTheActivePuzzlePlayheadTouchesAlways) {
    const int step = p.audio->sequenceStep;
    emitter->PathTouch(false);
    EXPECT_EQ(p.audio->sequenceStep, step) << "the path leaving does nothing";

    emitter->PathTouch(true);
    EXPECT_EQ(p.audio->sequenceStep, step + 1);
    EXPECT_EQ(Engine::Haptics::PlayedCount(HapticPattern::LightImpact), 1);
    EXPECT_EQ(emitter->animator->currentStateName(), "OneShotLong") << "named after the instrument type";
    EXPECT_FLOAT_EQ(emitter->animator->speed, 0.25f);

    // The cell hands its touches on: the playhead's sounds without a haptic.
    p.Cell({2, 0})->CursorTouch({1, 0});
    EXPECT_EQ(p.audio->sequenceStep, step + 2);
    EXPECT_EQ(Engine::Haptics::PlayedCount(HapticPattern::LightImpact), 1);

    // Activating the other puzzle deactivates p. The path touch must then be silent while the
    // cursor touch still advances the sequence, which is the whole difference between the two
    // entry points.
    planet->ActivatePuzzle(other.puzzle);
    ASSERT_FALSE(p.puzzle->IsActive());
    emitter->PathTouch(true);
    EXPECT_EQ(p.audio->sequenceStep, step + 2) << "not the active puzzle";
    emitter->CursorTouch({0, 1});
    EXPECT_EQ(p.audio->sequenceStep, step + 3) << "the playhead plays on a puzzle not being played";

    planet->ActivatePuzzle(p.puzzle);
    p.audio->audioPlayer = nullptr;
    // Cleared so that the message can only come from the touch that follows. That touch must stop
    // before it advances the step or plays a haptic, so both counts keep their earlier values.
    world.logs().Clear();
    emitter->PathTouch(true);
    EXPECT_TRUE(world.logs().Contains("Pipe: Puzzle audioplayer is missing"));
    EXPECT_EQ(p.audio->sequenceStep, step + 3);
    EXPECT_EQ(Engine::Haptics::PlayedCount(HapticPattern::LightImpact), 1);
}

// The radius includes its edge: 100.5 px to the right is ignored and exactly 100 px sounds. Unlike
// a path touch, a tap that sounds leaves the haptic count at 0.
TEST_F(Emitters, ATapWithin100PixelsOfThePipeSoundsAtTouchDown) {
    const Vector2 pipe = PipeOnScreen();
    const int step = p.audio->sequenceStep;
    emitter->TapStart(pipe + Vector2(100.5f, 0));
    EXPECT_EQ(p.audio->sequenceStep, step) << "100.5 px away";
    emitter->TapStart(pipe + Vector2(100.0f, 0));
    EXPECT_EQ(p.audio->sequenceStep, step + 1) << "100 px away";
    // Ends right on the pipe, so distance cannot be the reason that nothing sounds.
    emitter->TapEnd(pipe);
    EXPECT_EQ(p.audio->sequenceStep, step + 1) << "the end of a tap is ignored";
    EXPECT_EQ(Engine::Haptics::PlayedCount(HapticPattern::LightImpact), 0);

    planet->ActivatePuzzle(other.puzzle);
    emitter->TapStart(pipe);
    EXPECT_EQ(p.audio->sequenceStep, step + 1) << "a puzzle not being played";

    // Activating twice and deactivating once must leave the input off. The switch is a state, not
    // a count of requests.
    emitter->SetInputActive(true);
    EXPECT_TRUE(emitter->InputActive());
    emitter->SetInputActive(true);
    emitter->SetInputActive(false);
    EXPECT_FALSE(emitter->InputActive());
}

TEST_F(Emitters, TheNoteEffectStartsSlowAndPlaysInFullWhenTheScheduledNoteSounds) {
    // Ask just after an eighth, so the scheduled note lies most of a tick ahead.
    bool ticked = false;
    const int token = clock->OnTick8.Add([&ticked] { ticked = true; });
    // At 1/32 s a frame, 40 frames are 1.25 s. The limit keeps the test from hanging if the clock
    // never ticks.
    for (int i = 0; i < 40 && !ticked; ++i) world.Step(kDt);
    // The listener captures a local by reference, so it has to come off the clock before the test
    // returns.
    clock->OnTick8.Remove(token);
    // Read before the touch, with no frame in between, so the emitter schedules against the same
    // tick as the one compared below.
    const double scheduled = clock->GetScheduledPlaytime(Rate::Sub8);
    emitter->PathTouch(true);
    EXPECT_FLOAT_EQ(emitter->animator->speed, 0.25f);
    EXPECT_FALSE(WavePlayed());
    // A negative value means the wave has not fired yet. If the loop runs out, the value is still
    // -1 and the assertion after the loop stops the test before the timing checks.
    double firedAt = -1.0;
    for (int i = 0; i < 40 && firedAt < 0; ++i) {
        world.Step(kDt);
        if (WavePlayed()) firedAt = Engine::AudioSettings::dspTime();
    }
    ASSERT_GE(firedAt, 0.0);
    EXPECT_GE(firedAt, scheduled) << "not before the note sounds";
    // The time is read after the step in which the wave fired, so it may lie past the scheduled
    // moment. Two frames of slack cover that.
    EXPECT_LE(firedAt, scheduled + 2 * kDt) << "within the frame it sounds";
    EXPECT_FLOAT_EQ(emitter->animator->speed, 1.0f);
    EXPECT_EQ(emitter->animator->currentStateName(), "OneShotLong");
    EXPECT_EQ(WaveValue("Intensity"), "1");
    EXPECT_EQ(WaveValue("InstrumentSoundType"), "1");
}

using EmitterCells = PathWorld;

// Three puzzles go through one set-up: q needs rounding, r holds an emitter whose position matches
// no cell, and n has an emitter without a renderer. Only the first may end up on a cell, and the
// other two must be logged and left out.
TEST_F(EmitterCells, AnEmitterWithoutItsCellFindsItByRoundingOrIsLeftOut) {
    Zephyn::Planet* planet = MakePlanet();
    PathPuzzle q = MakePathPuzzle(planet, "Rounded", {"...E"});
    // The cell stands a hair short of column 3, as a moved object's position often does.
    q.Cell({3, 0})->transform()->SetLocalPosition(Vector3(2.9999998f, 0, 0));
    auto* pipe = q.Cell({3, 0})->GetComponentInChildren<SoundEmitter>(true);
    PathPuzzle r = MakePathPuzzle(planet, "Lost", {"..."});
    GameObject* stray = world.Create("Stray holder", r.object()->transform());
    stray->transform()->SetLocalPosition(Vector3(7, 0, 0));
    auto* lost = AddEmitter(r.Cell({0, 0}));
    // Passing false keeps the holder's local position, so it moves along with the stray parent to
    // x = 7. Puzzle "Lost" has only columns 0 to 2, so rounding gives (7, 0) and finds no cell.
    lost->transform()->parent()->SetParent(stray->transform(), false);
    PathPuzzle n = MakePathPuzzle(planet, "NoModel", {".E"});
    auto* bare = n.Cell({1, 0})->GetComponentInChildren<SoundEmitter>(true);
    bare->emitterRenderer = nullptr;
    world.logs().Clear();
    SetUpPuzzles(planet);

    const auto occupiers = q.Cell({3, 0})->Occupiers();
    EXPECT_NE(std::find(occupiers.begin(), occupiers.end(), pipe), occupiers.end()) << "2.9999998 is column 3";
    EXPECT_TRUE(world.logs().Contains("sound emitter block is null at, (7, 0)"));
    EXPECT_TRUE(world.logs().Contains("emitter is null"));
    EXPECT_TRUE(n.Cell({1, 0})->Occupiers().empty());
    EXPECT_FALSE(pipe->InputActive()) << "set-up detaches it";

    // The rise: sunk at first, out of the cell after at most 0.3 s and the one-second bounce.
    ExpectNearV(pipe->transform()->localPosition(), {0, -1.1f, 0});
    pipe->AnimateIn();
    // At 0.25 s the pipe is still below its final height. Another 1.1 s makes 1.35 s, just past
    // the longest rise of 0.3 + 1 = 1.3 s.
    world.AdvanceSeconds(0.25f, kDt);
    EXPECT_LT(pipe->transform()->localPosition().y, 0.5f);
    world.AdvanceSeconds(1.1f, kDt);
    ExpectNearV(pipe->transform()->localPosition(), {0, 0.5f, 0});
}

}  // namespace
