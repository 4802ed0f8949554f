// Harmony: scale degrees to semitones, the pattern walked once per bar, planets, overrides, the
// scale control, the effect control, note names and the note-event record.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "audio/Conductor.h"
#include "audio/Metronome.h"
#include "audio/PatternObject.h"
#include "audio/RecorderEvent.h"
#include "audio/ScalePlayer.h"
#include "audio/SettingsObjectEffect.h"
#include "audio/SettingsObjectScale.h"
#include "foundation/UniqueId.h"
#include "world/Planet.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
using namespace Zephyn::AudioSystem;
using Zephyn::Planet;
using Zephyn::Recorder;

namespace {

// Exercises the Conductor, which holds a root note and a scale, and the controls and records
// around it. The fixture runs a Metronome beside the Conductor and notes the harmony in force at
// each bar, so most checks load a planet or set an override, step some bars and compare the list.
// A scale can change at once, while a pattern's roots arrive with the bar. Overrides pin either
// part until a new planet is loaded. The remaining tests need no clock: they check screen
// positions, curve values, note names, event constructors and planet ids.
ScaleObject* MakeScale(std::vector<int> notes, const char* name = "scale") {
    auto* s = ScriptableObject::CreateInstance<ScaleObject>();
    s->SetName(name);
    s->notes = std::move(notes);
    return s;
}

// Steps are taken in the order given, each a root and its scale; an empty list gives a pattern
// that the conductor refuses.
PatternObject* MakePattern(const std::vector<std::pair<int, ScaleObject*>>& steps) {
    auto* p = ScriptableObject::CreateInstance<PatternObject>();
    for (auto& [root, scale] : steps) p->patternSteps.push_back({root, scale});
    return p;
}

// Keeps one clock and one conductor, both already started, and a record of the harmony at each bar
// since the last clear.
class HarmonyTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        clock = world.Create("Metronome")->AddComponent<Metronome>();
        conductor = world.Create("Conductor")->AddComponent<Conductor>();
        world.Step(0.0625f);  // both start; the clock raises step 0
        // Added only after the first frame, so step 0 isn't recorded. The conductor has started by
        // then and updates on the same bar before this runs, so an entry shows the harmony of the
        // new bar and not of the one that just ended.
        clock->OnNextBar.Add([this] { bars.push_back({conductor->rootNote(), conductor->scale()}); });
    }
    // One bar at tempo 120 is 32 frames of a thirty-second.
    void StepBars(int count) {
        // The target is a bar number, not a length of time: called five frames into a bar,
        // StepBars(1) stops at the next bar line after 27 frames, not 32.
        const int target = clock->CurrentBar() + count;
        while (clock->CurrentBar() < target) world.Step(0.0625f);
    }
    // A null pattern is allowed and gives a planet that the conductor refuses to load.
    Planet* MakePlanet(PatternObject* pattern) {
        auto* planet = world.Create("Planet")->AddComponent<Planet>();
        planet->patternObject = pattern;
        return planet;
    }

    Metronome* clock = nullptr;
    Conductor* conductor = nullptr;
    // Tests clear this after loading or overriding, so that the first entry is the first bar under
    // the new harmony.
    std::vector<std::pair<int, ScaleObject*>> bars;
};

TEST_F(HarmonyTest, ScaledNotesWrapTheIndexDownAndTruncateTheOctave) {
    EXPECT_EQ(conductor->GetScaledNote(5), 0) << "no scale yet";
    // A scale without notes has no length to divide the step by, so it must answer 0 before any
    // index is computed.
    conductor->OverrideScale(MakeScale({}));
    EXPECT_EQ(conductor->GetScaledNote(5), 0) << "an empty scale";

    conductor->OverrideScale(MakeScale({0, 2, 4, 5, 7, 9, 11}));
    struct Case {
        int root, step, expected;
    };
    // The note is root + notes[index] + 12 * octave, where the index wraps downwards and the
    // octave is cut towards zero. With seven notes, step -8 has index -8 + 14 = 6 and octave -1,
    // so 11 - 12 = -1. Step -1 has the same index 6 but octave 0, so it gives 11.
    const Case cases[] = {
        {0, 0, 0},    {0, 7, 12},   {0, -1, 11},  {0, -8, -1},  {0, -7, -12},  {0, -14, -24},
        {0, 13, 23},  {0, 15, 26},  {3, 0, 3},    {3, 6, 14},   {3, 7, 15},  {3, -1, 14},
        {3, -8, 2},   {3, 21, 39},  {-5, 2, -1},
    };
    for (const Case& c : cases) {
        // Only the root changes from case to case; the scale set before the loop stays pinned.
        conductor->OverrideRootNote(c.root);
        EXPECT_EQ(conductor->GetScaledNote(c.step), c.expected) << "root " << c.root << " step " << c.step;
    }
    conductor->OverrideScale(MakeScale({0, 3, 7}));
    conductor->OverrideRootNote(0);
    // Three notes in place of seven show that the wrap follows the length of the scale: 7 - 12 =
    // -5.
    EXPECT_EQ(conductor->GetScaledNote(-4), -5) << "index -4 - floor(-4/3)*3 = 2, octave -4/3 = -1";
}

TEST_F(HarmonyTest, APlanetsPatternIsTakenOncePerBar) {
    ScaleObject* scales[4] = {MakeScale({0}, "a"), MakeScale({1}, "b"), MakeScale({2}, "c"), MakeScale({3}, "d")};
    Planet* planet = MakePlanet(MakePattern({{10, scales[0]}, {11, scales[1]}, {12, scales[2]}, {13, scales[3]}}));

    StepBars(1);
    ASSERT_EQ(bars.size(), 1u);
    // The cast gives the pair the same type as the recorded entries; a bare nullptr would make a
    // pair of another type.
    EXPECT_EQ(bars[0], std::make_pair(0, static_cast<ScaleObject*>(nullptr))) << "no planet: bars change nothing";

    // Loading away from a bar line separates what changes at once from what waits for the bar.
    world.StepFrames(5, 0.0625f);  // load mid-bar
    conductor->LoadNewPlanet(planet);
    EXPECT_EQ(conductor->scale(), scales[0]) << "the first step's scale at once";
    EXPECT_EQ(conductor->rootNote(), 0) << "the root waits for the bar";
    bars.clear();
    // Five bars over four steps. The first bar takes step 0, although loading already applied that
    // step's scale, and the fifth wraps back to it.
    StepBars(5);
    const std::vector<std::pair<int, ScaleObject*>> expected = {
        {10, scales[0]}, {11, scales[1]}, {12, scales[2]}, {13, scales[3]}, {10, scales[0]}};
    EXPECT_EQ(bars, expected);
}

TEST_F(HarmonyTest, OneStepPatternAppliesEveryBar) {
    ScaleObject* only = MakeScale({0, 2});
    conductor->LoadNewPlanet(MakePlanet(MakePattern({{7, only}})));
    bars.clear();
    StepBars(3);
    // The only step follows itself. The parentheses select the constructor that repeats one entry
    // three times.
    EXPECT_EQ(bars, (std::vector<std::pair<int, ScaleObject*>>(3, {7, only})));
}

TEST_F(HarmonyTest, OverridesHoldUntilTheNextPlanet) {
    ScaleObject* a = MakeScale({0}, "a");
    ScaleObject* b = MakeScale({1}, "b");
    ScaleObject* sun = MakeScale({5}, "sun");
    Planet* planet = MakePlanet(MakePattern({{1, a}, {2, b}}));
    conductor->LoadNewPlanet(planet);

    // The sun-system view: its scale pinned, its pattern followed from step 0, flags kept.
    conductor->OverrideScale(sun);
    conductor->OverridePattern(MakePattern({{20, a}, {21, b}}));
    EXPECT_TRUE(conductor->scaleOverridden());
    EXPECT_FALSE(conductor->rootOverridden());
    // A new pattern starts from its first step, wherever the planet's own pattern had got to.
    EXPECT_EQ(conductor->currentPatternStep(), 0);
    bars.clear();
    StepBars(2);
    EXPECT_EQ(bars, (std::vector<std::pair<int, ScaleObject*>>{{20, sun}, {21, sun}})) << "roots follow, scale stays";

    // Now both parts are pinned: the pattern's root no longer shows at the bar, only -3 with the
    // sun scale.
    conductor->OverrideRootNote(-3);
    bars.clear();
    StepBars(1);
    EXPECT_EQ(bars, (std::vector<std::pair<int, ScaleObject*>>{{-3, sun}}));

    // Loading the same planet again still counts as a new load: it drops both overrides and starts
    // at step 0, hence root 1 with scale a.
    conductor->LoadNewPlanet(planet);
    EXPECT_FALSE(conductor->scaleOverridden());
    EXPECT_FALSE(conductor->rootOverridden());
    bars.clear();
    StepBars(1);
    EXPECT_EQ(bars, (std::vector<std::pair<int, ScaleObject*>>{{1, a}}));
}

TEST_F(HarmonyTest, OverridePatternBeforeAnyPlanetChangesNothingAtTheBar) {
    ScaleObject* a = MakeScale({0}, "a");
    // The pattern is valid, but without a loaded planet the bar leaves the root at 0 and the scale
    // null.
    conductor->OverridePattern(MakePattern({{4, a}}));
    bars.clear();
    StepBars(1);
    EXPECT_EQ(bars, (std::vector<std::pair<int, ScaleObject*>>{{0, nullptr}}));
}

TEST(ConductorStart, ClearsOnlyTheScaleOverride) {
    // Needs a world of its own, because the fixture has already stepped a frame and its conductor
    // has started before a test begins.
    Testing::TestWorld world;
    world.Create("Metronome")->AddComponent<Metronome>();
    auto* conductor = world.Create("Conductor")->AddComponent<Conductor>();
    EXPECT_EQ(Conductor::Instance(), conductor);
    conductor->OverrideScale(MakeScale({0}));
    conductor->OverrideRootNote(4);
    // The first frame starts the conductor, which clears the scale flag set a moment ago but keeps
    // the root flag and its value 4.
    world.Step(0.0625f);
    EXPECT_FALSE(conductor->scaleOverridden());
    EXPECT_TRUE(conductor->rootOverridden());
    EXPECT_EQ(conductor->rootNote(), 4);
}

TEST_F(HarmonyTest, PatternsWithoutStepsAreRefusedAndTheHarmonyStays) {
    ScaleObject* a = MakeScale({0, 4}, "a");
    Planet* good = MakePlanet(MakePattern({{2, a}}));
    conductor->LoadNewPlanet(good);
    StepBars(1);
    ASSERT_EQ(conductor->rootNote(), 2);
    // Cleared so that the count below covers just the four refused calls.
    world.logs().Clear();

    // Covers each way to have no steps: an empty pattern, a planet without a pattern, no planet,
    // and an empty override. Each must be turned away before anything is changed, so the good
    // planet's pattern goes on at the bar.
    conductor->LoadNewPlanet(MakePlanet(MakePattern({})));
    conductor->LoadNewPlanet(MakePlanet(nullptr));
    conductor->LoadNewPlanet(nullptr);
    conductor->OverridePattern(MakePattern({}));
    EXPECT_EQ(world.logs().CountContaining("the harmony stays as it was"), 4);
    EXPECT_EQ(conductor->scale(), a);
    EXPECT_EQ(conductor->currentPattern(), good->patternObject.get());
    bars.clear();
    StepBars(2);
    EXPECT_EQ(bars, (std::vector<std::pair<int, ScaleObject*>>(2, {2, a})));
}

TEST_F(HarmonyTest, ScaleControlPicksColumnsOfScalesAndRowsOfRoots) {
    Screen::SetSize(1920, 1080);
    auto* player = world.Create("ScalePlayer")->AddComponent<ScalePlayer>();
    EXPECT_EQ(ScalePlayer::Instance(), player);
    auto* settings = ScriptableObject::CreateInstance<SettingsObjectScale>();
    for (int i = 0; i < 4; ++i) settings->scales.emplace_back(MakeScale({i}));
    // Three roots against four scales, so a mix-up of the two axes would show in the picks.
    settings->rootNotes = {0, 5, 7};

    struct Case {
        float x, y;
        int scale, root;
    };
    // Columns are 1920 / 4 = 480 pixels wide and rows 1080 / 3 = 360 high, rounded down: 960 is
    // column 2, 756 is row 2, while 479 and 359 are the last pixels of column 0 and row 0. The
    // order matters, because the last case leaves scale 0 and root 5 for the check after the loop.
    const Case cases[] = {{960, 756, 2, 2}, {0, 0, 0, 0}, {1919, 359, 3, 0}, {479, 400, 0, 1}};
    for (const Case& c : cases) {
        Recorder::Event e(0, 0, 0.0, 0.0, c.x, c.y, 1.0f, Recorder::Event::EventTypes::NoteOn);
        player->HandleEvent(e, settings);
        EXPECT_EQ(conductor->scale(), settings->scales[size_t(c.scale)].get()) << c.x;
        EXPECT_EQ(conductor->rootNote(), settings->rootNotes[size_t(c.root)]) << c.y;
        EXPECT_TRUE(conductor->scaleOverridden());
        EXPECT_TRUE(conductor->rootOverridden());
    }
    // Off the screen the axis keeps what it had.
    Recorder::Event off(0, 0, 0.0, 0.0, 1920.0f, -1.0f, 1.0f, Recorder::Event::EventTypes::NoteOn);
    player->HandleEvent(off, settings);
    EXPECT_EQ(conductor->scale(), settings->scales[0].get());
    EXPECT_EQ(conductor->rootNote(), 5);

    // 480 / 1920 and 270 / 1080 are both a quarter. The scaled value is zero at the same point, so
    // the choice of scale and root can't be read from it.
    const Vector2 fraction = settings->GetUnscaledValue({480.0f, 270.0f});
    EXPECT_FLOAT_EQ(fraction.x, 0.25f);
    EXPECT_FLOAT_EQ(fraction.y, 0.25f);
    EXPECT_EQ(settings->GetScaledValue({480.0f, 270.0f}), Vector2(0.0f, 0.0f));
}

TEST(EffectControl, ShapesTheHorizontalPositionBetweenMinAndMax) {
    Testing::TestWorld world;
    auto* effect = ScriptableObject::CreateInstance<SettingsObjectEffect>();
    effect->effectMinValue = 200.0f;
    effect->effectMaxValue = 1000.0f;
    // The line runs from -0.5 to 1.5, so it leaves the range 0 to 1 on both sides and shows the
    // clamping. At 0.625 the curve gives 0.75, and 200 + 0.75 * 800 = 800; below 0.25 and above
    // 0.75 the result stays at the minimum or maximum.
    effect->effectCurve = AnimationCurve::Linear(0.0f, -0.5f, 1.0f, 1.5f);
    const std::pair<float, float> cases[] = {{0.0f, 200.0f}, {0.25f, 200.0f}, {0.5f, 600.0f}, {0.625f, 800.0f},
                                             {0.75f, 1000.0f}, {1.0f, 1000.0f}};
    for (auto [x, value] : cases) {
        const Vector2 v = effect->GetScaledValue({x, 0.9f});
        EXPECT_NEAR(v.x, value, 1e-3f) << x;
        EXPECT_EQ(v.y, 0.0f);
    }
    // The vertical position is dropped here too; only x passes through.
    EXPECT_EQ(effect->GetUnscaledValue({0.3f, 0.8f}), Vector2(0.3f, 0.0f));
}

TEST(NoteNames, TwelveNamesWithHForTheSeventh) {
    const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "H"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ScalePlayer::GetNoteName(i), names[i]);
        EXPECT_EQ(ScalePlayer::GetNoteName(i + 24), names[i]);
        // In C++ the remainder of a negative number is negative, so notes below 0 must be brought
        // back into 0 to 11; -1 has to reach index 11.
        EXPECT_EQ(ScalePlayer::GetNoteName(i - 36), names[i]);
    }
    EXPECT_EQ(ScalePlayer::GetNoteName(14), "D");
    EXPECT_EQ(ScalePlayer::GetNoteName(-1), "H");
    EXPECT_EQ(ScalePlayer::GetNoteName(-12), "C");
}

TEST(NoteEvent, ConstructorsFillTheRecord) {
    using Types = Recorder::Event::EventTypes;
    // A single note is stored as a list of one with a strum offset of 0, so readers can treat it
    // like a chord.
    const Recorder::Event one(3, 5, 1.5, 0.01, 10.0f, 20.0f, 0.8f, Types::NoteDown);
    EXPECT_EQ(one.step, 3);
    EXPECT_EQ(one.state, Types::NoteDown);
    EXPECT_EQ(one.notes, std::vector<int>{5});
    EXPECT_EQ(one.ScheduledPlaytime, 1.5);
    EXPECT_EQ(one.drift, 0.01);
    EXPECT_EQ(one.chordStrum, std::vector<double>{0.0});
    EXPECT_EQ(one.position.GetPosition(), Vector2(10.0f, 20.0f));
    EXPECT_EQ(one.value, 0.0f);
    EXPECT_EQ(one.volume, 0.8f);

    const Recorder::Event chord(-1, {0, 2, 4}, 2.0, 0.0, {0.0, 0.02, 0.04}, 1.0f, 2.0f, 0.5f, Types::NoteOn);
    EXPECT_EQ(chord.notes, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(chord.chordStrum, (std::vector<double>{0.0, 0.02, 0.04}));
    // This constructor sets the value to -1, where the other two leave it at 0.
    EXPECT_EQ(chord.value, -1.0f);

    // The short form takes neither position nor strum: it fills in the origin and a single offset
    // of 0 to match its one note.
    const Recorder::Event bare(0, 4.0, 0.0, 1.0f, Types::NoteOff);
    EXPECT_EQ(bare.notes, std::vector<int>{0});
    EXPECT_EQ(bare.chordStrum, std::vector<double>{0.0});
    EXPECT_EQ(bare.position.GetPosition(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(bare.value, 0.0f);
    // The numbers are pinned as well as the names, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(Types::NoteOn), 0);
    EXPECT_EQ(static_cast<int>(Types::NoteOff), 1);
    EXPECT_EQ(static_cast<int>(Types::NoteDown), 2);
}

}  // namespace

namespace {

// Adds nothing to the base; it gives the test below a suite name and a fresh world.
class PlanetIdTest : public Engine::Testing::WorldTest {};

TEST_F(PlanetIdTest, ThePlanetIdIsTheUniqueIdOfItsObject) {
    auto* go = world.Create("Planet_Kalimba");
    auto* planet = go->AddComponent<Zephyn::Planet>();
    // Without the id component the answer is an empty string, not an error. Asking before it is
    // added also shows that the empty answer isn't kept.
    EXPECT_EQ(planet->PlanetID(), "");
    go->AddComponent<UniqueId>()->uniqueId = "Planet_Kalimba_0d1e2f3a-4b5c-6d7e-8f90-a1b2c3d4e5f6";
    EXPECT_EQ(planet->PlanetID(), "Planet_Kalimba_0d1e2f3a-4b5c-6d7e-8f90-a1b2c3d4e5f6");
}

}  // namespace
