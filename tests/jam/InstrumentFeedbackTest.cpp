// The instrument model's answers to notes: which note part a pitch picks, the general parts, the
// effect parts that follow the held pad, the replay of recorded steps, and the part kinds.
#include "JamModeFixture.h"
#include "audio/Conductor.h"
#include "audio/ScaleObject.h"
#include "engine/core/Exceptions.h"
#include "engine/render/VisualEffect.h"
#include "jam/feedback/JamModeInstrumentFeedbackKinds.h"

namespace {

using namespace JamTest;
using Zephyn::JamMode::JamModeInstrumentFeedbackBase;
using Zephyn::JamMode::JamModeInstrumentMaterialFeedback;
using Zephyn::JamMode::JamModeInstrumentNoteFeedback;
using Zephyn::JamMode::JamModeInstrumentRotationFeedback;
using Zephyn::JamMode::JamModeInstrumentVfxFeedback;
using Zephyn::JamMode::JamModeObjectEffect;

// Stands in for a visible part: it counts pings and keeps the values in the order they came, so a
// test can check both how often the model called and what it sent last.
class PingCounter : public JamModeInstrumentFeedbackBase {
    ZE_OBJECT(PingCounter, "JamTest.PingCounter", JamModeInstrumentFeedbackBase)

public:
    int pings = 0;
    std::vector<float> values;
    void Ping() override { ++pings; }
    void SetValue(float value) override { values.push_back(value); }
};

class InstrumentFeedback : public JamModeWorld {
protected:
    // A model with n note parts and one general part, not yet in a jam.
    JamModeInstrumentFeedback* Model(int n) {
        Engine::GameObject* go = world.Create("Model");
        auto* model = go->AddComponent<JamModeInstrumentFeedback>();
        AddParts(model, n);
        return model;
    }
    // Appends to the model's lists but clears notes first, so notes[i] matches feedbackNotes[i]
    // only when the model had no note parts before. A second call on the same model would leave
    // the older parts in front.
    void AddParts(JamModeInstrumentFeedback* model, int n) {
        notes.clear();
        for (int i = 0; i < n; ++i) {
            notes.push_back(world.Create("Note Part " + std::to_string(i), model->transform())->AddComponent<PingCounter>());
            model->feedbackNotes.emplace_back(notes.back());
        }
        general = world.Create("General Part", model->transform())->AddComponent<PingCounter>();
        model->generalFeedbacks.emplace_back(general);
    }
    // Gives the counts in slot order, so one comparison shows both the part that was hit and that
    // no other was.
    std::vector<int> Pings() const {
        std::vector<int> out;
        for (const PingCounter* p : notes) out.push_back(p->pings);
        return out;
    }
    // Needs AddParts to have run, since general is null until then.
    void ClearPings() {
        for (PingCounter* p : notes) p->pings = 0;
        general->pings = 0;
    }
    // Only the pitches and the state vary. The three strum offsets are fixed, which is enough for
    // the largest chord played here, three notes.
    static Event Note(std::vector<int> ns, EventTypes state = EventTypes::NoteOn) {
        return Event(0, std::move(ns), 0.0, 0.0, {0.0, 0.0, 0.0}, 0.0f, 0.0f, 1.0f, state);
    }

    std::vector<PingCounter*> notes;
    PingCounter* general = nullptr;
};

TEST_F(InstrumentFeedback, UnscaledNotesPickTheirPartByFloorModuloAndAChordPingsTheGeneralPartsOnce) {
    JamModeInstrumentFeedback* model = Model(7);
    model->useScaledNotes = false;
    // C++ gives -1 % 7 as -1 and -8 % 7 as -1, which are no valid slots. Floor modulo moves both
    // to 6, while -7 lands on 0 and 9 on 2. A plain % in the model would fail on the negative
    // rows.
    const struct {
        int note;
        int part;
    } cases[] = {{9, 2}, {-1, 6}, {0, 0}, {7, 0}, {-7, 0}, {-8, 6}, {13, 6}};
    for (const auto& c : cases) {
        ClearPings();
        model->HandleNote(Note({c.note}), keys);
        std::vector<int> expected(7, 0);
        expected[size_t(c.part)] = 1;
        EXPECT_EQ(Pings(), expected) << "note " << c.note;
        EXPECT_EQ(general->pings, 1);
    }

    ClearPings();
    model->HandleNote(Note({0, 1, 8}), keys);
    EXPECT_EQ(Pings(), (std::vector<int>{1, 2, 0, 0, 0, 0, 0})) << "8 wraps onto part 1";
    EXPECT_EQ(general->pings, 1) << "once per event, not per note";

    // An empty entry is passed over; no note parts at all still pings the general ones.
    model->feedbackNotes[2] = nullptr;
    // 9 modulo 7 is 2, the slot just emptied, so the call only has to get through without touching
    // a part.
    model->HandleNote(Note({9}), keys);
    // This empties the model's list alone. The fixture's notes still point at the parts, so
    // ClearPings can go on resetting them.
    model->feedbackNotes.clear();
    ClearPings();
    model->HandleNote(Note({9}), keys);
    EXPECT_EQ(general->pings, 1);
}

TEST_F(InstrumentFeedback, ScaledNotesFollowTheConductorsScaleAndRoot) {
    auto* conductor = world.Create("Conductor")->AddComponent<Zephyn::AudioSystem::Conductor>();
    auto* major = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::ScaleObject>();
    // Semitones above the root for the seven degrees, so degree 2 (counted from 0) is 4.
    major->notes = {0, 2, 4, 5, 7, 9, 11};
    conductor->OverrideScale(major);
    conductor->OverrideRootNote(0);
    JamModeInstrumentFeedback* model = Model(7);
    // The offset is added to the note before the scale is looked up. useScaledNotes stays at its
    // default here, and the parts expected below come out only with scaling on.
    model->rootNoteOffset = 1;

    // Degree 1 + 1 = 2 is pitch 4 in the major scale: part 4.
    model->HandleNote(Note({1}), keys);
    EXPECT_EQ(notes[4]->pings, 1);
    ClearPings();
    // The model is not set up again after the root changes, so it has to read the root for each
    // note. Pitch 4 moves up by 2 to 6, and 6 modulo 7 parts is part 6.
    conductor->OverrideRootNote(2);
    model->HandleNote(Note({1}), keys);
    EXPECT_EQ(notes[6]->pings, 1) << "pitch 6 under the new root";
}

TEST_F(InstrumentFeedback, EffectPartsTakeThePresetOfThePadHeldAndRestAgainOnRelease) {
    auto* effect = MakeJam<JamModeObjectEffect>("Sweep");
    effect->effectParameterNames = {"Cutoff", "Drive"};
    effect->effectParameterRestValues = {0.0f, 10.0f};
    effect->effectPresetSettings.resize(4);
    // Preset p holds p * 0.25 for Cutoff and p * 5 for Drive, so pad 1 must give 0.25 and 5. The
    // rest values, 0 and 10, differ from these, which lets the release be told from the press.
    for (int p = 0; p < 4; ++p) effect->effectPresetSettings[size_t(p)].effectValues = {float(p) * 0.25f, float(p) * 5.0f};
    JamModeInstrumentFeedback* model = Model(0);
    auto* cutoff = world.Create("Cutoff Part", model->transform())->AddComponent<PingCounter>();
    auto* drive = world.Create("Drive Part", model->transform())->AddComponent<PingCounter>();
    // The parameter index picks the value inside a preset. Cutoff keeps the default index and gets
    // the first value, Drive takes the second.
    drive->parameterIndex = 1;
    model->effectValueFeedbacks = {cutoff, drive};

    // The note number picks the preset, here the second of four.
    model->HandleNote(Note({1}), effect);
    EXPECT_EQ(cutoff->values, (std::vector<float>{0.25f}));
    EXPECT_EQ(drive->values, (std::vector<float>{5.0f}));
    model->HandleNote(Note({1}, EventTypes::NoteDown), effect);
    EXPECT_EQ(cutoff->values.size(), 1u) << "a held pad moves nothing";
    // Release sends each part the rest value at its own parameter index, 0 for Cutoff and 10 for
    // Drive, not the values of another preset.
    model->HandleNote(Note({1}, EventTypes::NoteOff), effect);
    EXPECT_EQ(cutoff->values.back(), 0.0f);
    EXPECT_EQ(drive->values.back(), 10.0f);

    // Keys are no effect: the value parts are left alone.
    model->HandleNote(Note({1}), keys);
    EXPECT_EQ(cutoff->values.size(), 2u);

    // Indexes past the asset: said once, the parts stay as they are.
    world.logs().Clear();
    // Pad 7 is past the four presets, so neither part gets a value. Index 5 is then past the two
    // parameters, so Drive misses both the press and the release while Cutoff takes both, going
    // from 2 values to 4. These three misses together may log a single warning.
    model->HandleNote(Note({7}), effect);
    drive->parameterIndex = 5;
    model->HandleNote(Note({1}), effect);
    model->HandleNote(Note({1}, EventTypes::NoteOff), effect);
    EXPECT_EQ(drive->values.size(), 2u);
    EXPECT_EQ(cutoff->values.size(), 4u) << "the part with a good index still follows";
    EXPECT_EQ(world.logs().CountOf(Engine::LogType::Warning), 1);

    Event odd = Note({1});
    // No event type has this value, and the model has to throw instead of taking it for a press or
    // a release.
    odd.state = static_cast<EventTypes>(7);
    EXPECT_THROW(model->HandleNote(odd, effect), Engine::ArgumentOutOfRangeException);
}

TEST_F(InstrumentFeedback, OnlyTheFirstEventOfAReplayedStepReachesTheModelAndASecondSetUpListensOnce) {
    EnterFromCrate();
    StepToStateTime(1.05f);
    // This is the model the handler set up itself on entering the jam, so it already listens to
    // the clock. The parts are added to it afterwards.
    JamModeInstrumentFeedback* model = handler->InstrumentFeedback();
    ASSERT_NE(model, nullptr);
    AddParts(model, 7);
    model->useScaledNotes = false;
    // Counts are compared with this starting value, not with fixed numbers, because the model need
    // not be the only listener on the tick.
    const int listeners = clock->OnTick16.Count();
    model->Init(handler, keys);
    EXPECT_EQ(clock->OnTick16.Count(), listeners) << "set up again without a Disable";

    auto recording = handler->CurrentRecording();
    // Both events share step 3 but pick different parts, 1 and 4, so the counts show which of them
    // reached the model.
    recording->events.push_back(Event(3, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    recording->events.push_back(Event(3, 4, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    // A recording's bar and step start at -1, so the wait asks for a running recorder and a begun
    // bar as well as the step itself.
    StepUntil([&] { return !recorder->IsStopped() && recording->GetCurrentBar() >= 0 && recording->InternalStep() == 3; });
    EXPECT_EQ(notes[1]->pings, 1);
    EXPECT_EQ(notes[4]->pings, 0) << "the second event of the step";
    EXPECT_EQ(general->pings, 1);

    // One Disable has to take off the one listener left by the two set-ups. Had the second Init
    // added another, the count would not end one below the start.
    model->Disable();
    EXPECT_EQ(clock->OnTick16.Count(), listeners - 1);
}

TEST_F(InstrumentFeedback, PartKindsJumpTurnShadeAndFire) {
    JamModeInstrumentFeedback* model = Model(0);
    // A jump: up by its height, back on its place within 0.5 s; a second jump first ends the first.
    auto* jump = world.Create("Jump", model->transform())->AddComponent<JamModeInstrumentNoteFeedback>();
    jump->transform()->SetLocalPosition(Engine::Vector3(1.0f, 2.0f, 0.0f));
    jump->jumpHeight = 3.0f;
    world.Step(kDt);
    jump->Ping();
    world.StepFrames(3, kDt);
    // The part rests at y 2 and peaks at 5, so above 2.5 shows that it is well off its place when
    // the second jump starts.
    EXPECT_GT(jump->transform()->localPosition().y, 2.5f);
    // Pinged in mid-air on purpose. If the second jump took the current height as its resting
    // place, the part would come down above y 2 and drift higher with each quick note.
    jump->Ping();
    world.AdvanceSeconds(0.6f, kDt);
    EXPECT_EQ(jump->transform()->localPosition(), Engine::Vector3(1.0f, 2.0f, 0.0f));

    // A turn: to the value's angle within a thirty-second, x and z dropped; one-point range: the low end.
    auto* turn = world.Create("Turn", model->transform())->AddComponent<JamModeInstrumentRotationFeedback>();
    turn->transform()->SetLocalEulerAngles(Engine::Vector3(10.0f, 0.0f, 20.0f));
    turn->valueMin = 0.0f;
    turn->valueMax = 2.0f;
    turn->rotationMin = 30.0f;
    turn->rotationMax = 90.0f;
    // 1 is halfway through the range 0 to 2, so the angle is 30 + 0.5 * (90 - 30) = 60.
    turn->SetValue(1.0f);
    // Three frames beyond the thirty-second leave room for the turn to end between two frames.
    world.AdvanceSeconds(float(clock->GetLength(Metronome::TickRate::Sub32)) + 3 * kDt, kDt);
    const Engine::Vector3 e = turn->transform()->localEulerAngles();
    EXPECT_NEAR(e.y, 60.0f, 1e-3f);
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // With both ends at 0 the range has no width, and finding the value's place in it would divide
    // by zero. The part has to settle on rotationMin, 30, whatever the value.
    turn->valueMax = 0.0f;
    turn->SetValue(5.0f);
    world.AdvanceSeconds(0.2f, kDt);
    EXPECT_NEAR(turn->transform()->localEulerAngles().y, 30.0f, 1e-3f);

    // A shade: the value's place in the range, clamped.
    auto* shade = world.Create("Shade", model->transform())->AddComponent<JamModeInstrumentMaterialFeedback>();
    shade->thisRenderer = shade->gameObject()->AddComponent<Engine::MeshRenderer>();
    shade->propertyName = "_Glow";
    shade->valueMin = 2.0f;
    shade->valueMax = 4.0f;
    world.Step(kDt);
    Engine::MaterialPropertyBlock block;
    // In the range 2 to 4, 3 gives (3 - 2) / 2 = 0.5. 9 would give 3.5 and is clamped to 1, and 0
    // would give -1 and is clamped to 0.
    for (const auto& [value, expected] : std::vector<std::pair<float, float>>{{3.0f, 0.5f}, {9.0f, 1.0f}, {0.0f, 0.0f}}) {
        shade->SetValue(value);
        // Read back from the renderer, so the check covers what was really set on it and not a
        // field of the part.
        shade->thisRenderer->GetPropertyBlock(block);
        EXPECT_FLOAT_EQ(block.GetFloat("_Glow"), expected) << value;
    }

    // A spark: its event, or a message without its effect.
    auto* spark = world.Create("Spark", model->transform())->AddComponent<JamModeInstrumentVfxFeedback>();
    // Nothing is assigned yet, so this ping must end in a log message and not in a null access.
    spark->Ping();
    EXPECT_TRUE(world.logs().Contains("no visual effect set"));
    spark->visualEffect = spark->gameObject()->AddComponent<Engine::VisualEffect>();
    spark->eventName = "OnHit";
    spark->Ping();
    EXPECT_EQ(spark->visualEffect->EventCount("OnHit"), 1);
}

}  // namespace
