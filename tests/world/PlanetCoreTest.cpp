// The planet core: its colours, its beat on the half notes or on a beat of its own, the attention
// pings with their ripple and halo, note pushes, the jam instrument model it hosts, and its
// placement late in each frame.
#include <gtest/gtest.h>

#include <cmath>

#include "PlanetFixture.h"
#include "engine/core/Time.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInstrumentFeedback.h"
#include "jam/JamModeObjectBase.h"

using namespace Engine;
using namespace WorldTest;
using Zephyn::JamMode::JamModeHandler;
using Zephyn::JamMode::JamModeInstrumentFeedback;

namespace {

// Drives a planet's core frame by frame and reads the outcome from scales, rendered colours,
// effect settings and sound counts. Each test starts with a ready planet that has already been
// through one frame, sets what the core depends on, such as the focused planet, the tempo or the
// style's colours, then calls the core and moves time on. BeatsOver and Sets turn the scale and
// the effect history into events that can be counted, and the expected counts follow from the sum
// of the steps taken.
class Core : public PlanetWorld {
protected:
    void SetUp() override {
        PlanetWorld::SetUp();
        p = MakeReadyPlanet("P");
        world.Step(0.01f);
    }
    // Frames in which a beat kicks the core up to 1.5 (it falls back to 1 within an eighth note).
    std::vector<float> BeatsOver(float seconds, float dt = 0.01f) {
        std::vector<float> at;
        float previous = p.core->transform()->localScale().x;
        for (float t = 0.0f; t < seconds; t += dt) {
            world.Step(dt);
            const float now = p.core->transform()->localScale().x;
            // Only the rise through 1.4 counts, so scales of 1.0, 1.5, 1.45 and 1.2 make one beat.
            // A frame length close to the fall time could step over a beat.
            if (now > 1.4f && previous <= 1.4f) at.push_back(Time::time());
            previous = now;
        }
        return at;
    }
    // Counts how often a property was set in the effect's recorded history. An empty value matches
    // every setting; otherwise the recorded text must be equal, so "1" leaves out the settings
    // back to 0.
    int Sets(const VisualEffect* effect, const std::string& name, const std::string& value = "") const {
        int n = 0;
        for (const auto& r : effect->history())
            if (r.kind == VisualEffectRecord::Kind::Set && r.name == name && (value.empty() || r.value == value)) ++n;
        return n;
    }
    PlanetParts p;
};

TEST_F(Core, ALockedCoreIsTheUnlockedColourLessEightTenthsUnclampedAndUnlockingFadesOverTwoSeconds) {
    // Set before the planet is built, so its core takes this grey. Locked, each channel is 0.5 -
    // 0.8 = -0.3, left below zero, while alpha stays 1.
    style->planetCoreUnlockedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    PlanetParts grey = MakeReadyPlanet("Grey", 1);
    EXPECT_EQ(grey.core->InActiveColor(), Color(-0.3f, -0.3f, -0.3f, 1.0f));
    const Color shown = grey.sphere->GetRenderedColor("_BaseColor");
    EXPECT_NEAR(shown.r, -0.3f, 1e-6f);
    EXPECT_NEAR(shown.g, -0.3f, 1e-6f);
    EXPECT_NEAR(shown.b, -0.3f, 1e-6f);
    EXPECT_EQ(shown.a, 1.0f);
    EXPECT_EQ(grey.halo->transform()->localScale(), Vector3::zero);

    // With false as the second argument the colour fades; with true, further down, it changes at
    // once.
    grey.core->SetUnlocked(true, false);
    world.AdvanceSeconds(1.0f, 0.05f);
    const Color half = grey.core->CurrentColor();
    EXPECT_GT(half.r, -0.3f);
    EXPECT_LT(half.r, 0.5f);
    world.AdvanceSeconds(1.1f, 0.05f);
    EXPECT_EQ(grey.core->CurrentColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    grey.core->SetUnlocked(false, true);
    EXPECT_EQ(grey.core->CurrentColor(), grey.core->InActiveColor());
}

TEST_F(Core, WithAPlanetInFocusTheCoreBeatsOncePerHalfNoteHoweverOftenItIsToldTo) {
    root->SetCurrentPlanet(p.planet);
    root->SetCurrentSunSystem(system);
    // At 240 beats a minute a quarter note lasts 0.25 s and a half note 0.5 s, the spacing checked
    // below.
    clock->SetTempo(240);
    int halves = 0;
    clock->OnTick2.Add([&] { ++halves; });
    p.core->SetIsPulsing(true);
    p.core->SetIsPulsing(true);
    EXPECT_EQ(clock->OnTick2.Count(), 2) << "the core's pulse once, and the counter";
    // A step of 1/128 s is exact in binary, so the loop's 384 steps add up to 3 s without rounding
    // drift.
    std::vector<float> beats = BeatsOver(3.0f, 1.0f / 128.0f);
    const int ticked = halves;
    // A beat shows in the frames after its tick: look a little further for the last one.
    for (float t : BeatsOver(0.05f, 1.0f / 128.0f)) beats.push_back(t);
    EXPECT_GE(ticked, 5);
    EXPECT_EQ(int(beats.size()), ticked);
    for (size_t i = 1; i < beats.size(); ++i) EXPECT_NEAR(beats[i] - beats[i - 1], 0.5f, 0.01f);

    p.core->SetIsPulsing(false);
    EXPECT_EQ(clock->OnTick2.Count(), 1);
    world.AdvanceSeconds(0.05f, 0.01f);
    EXPECT_TRUE(BeatsOver(1.0f).empty());
}

TEST_F(Core, WithoutAPlanetInFocusTheCoreKeepsOneBeatOfItsOwnEvenWhenSwitchedOffAndOnQuickly) {
    Random::InitState(11);
    p.core->SetIsPulsing(true);
    world.AdvanceSeconds(0.2f, 0.01f);
    // Off and on with no frame between: a first beat left running beside the new one would break
    // the even spacing checked below.
    p.core->SetIsPulsing(false);
    p.core->SetIsPulsing(true);
    const std::vector<float> beats = BeatsOver(8.0f);
    ASSERT_GE(beats.size(), 6u);
    // The rate is taken from the second gap, since the restart may disturb the first.
    const float rate = beats[2] - beats[1];
    EXPECT_TRUE(rate >= 0.5f - 0.02f && rate <= 1.0f + 0.02f) << rate;
    for (size_t i = 2; i < beats.size(); ++i) EXPECT_NEAR(beats[i] - beats[i - 1], rate, 0.025f) << i;

    // Switched off, or disabled, the beat ends.
    p.core->SetIsPulsing(false);
    world.AdvanceSeconds(0.05f, 0.01f);
    EXPECT_TRUE(BeatsOver(2.0f).empty());
    p.core->SetIsPulsing(true);
    p.core->gameObject()->SetActive(false);
    EXPECT_FALSE(p.core->IsBeating());
    p.core->gameObject()->SetActive(true);
    world.AdvanceSeconds(0.05f, 0.01f);
    EXPECT_TRUE(BeatsOver(2.0f).empty());
}

TEST_F(Core, AttentionPingsEveryThreeSecondsStartingAtOnceAndRipplesTheRingsForTwo) {
    root->SetCurrentSunSystem(system);
    CountingSound* pulse = nullptr;
    p.data->pulseSound = Sound(pulse);
    p.ring->Show();
    // One dot just beside the planet on screen, with a push that peaks halfway.
    Zephyn::OrbitDot* near = p.ring->OrbitDots()[0].get();
    const Vector3 beside = p.planet->transform()->position() + Vector3(1.0f, 0.0f, 0.0f);
    // The push is nothing at the start and the end and full at 0.5, so the dot is far out after
    // about 1 s and home again after 2.
    near->pushCurve = AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f)});
    near->SetupOriginalPosition(beside);
    // Original and orbit position are the same point, so any distance from it measured later comes
    // from the ripple alone.
    near->SetupOrbitPosition(beside, 0.0f);
    near->SetOrbitValue(0.0f);

    p.core->SetNeedAttention(true);
    world.Step(0.05f);
    EXPECT_EQ(pulse->plays, 1) << "the timer had run out: the first ping comes at once";
    EXPECT_EQ(p.core->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
    world.AdvanceSeconds(1.0f, 0.05f);
    EXPECT_GT(Vector3::Distance(near->transform()->localPosition(), beside), 1.0f) << "rippled away";
    world.AdvanceSeconds(1.1f, 0.05f);
    EXPECT_LT(Vector3::Distance(near->transform()->localPosition(), beside), 1e-3f) << "back after 2 s";
    // The steps now add up to 9.15 s, past the fourth ping and well short of the next at 12 s.
    world.AdvanceSeconds(7.0f, 0.05f);
    EXPECT_EQ(pulse->plays, 4) << "at 0, 3, 6 and 9 s";

    // The halo grows from 1 to 5 over 0.85 s and fades from the sun's colour.
    p.core->Ping(false);
    // False leaves out the sound, as the unchanged count shows. The next timed ping is almost 3 s
    // away, so the halo checked below is this ping's alone.
    EXPECT_EQ(pulse->plays, 4);
    world.AdvanceSeconds(1.0f, 0.05f);
    EXPECT_EQ(p.halo->transform()->localScale(), Vector3(5.0f, 5.0f, 5.0f));
    const Color faded = p.halo->GetRenderedColor("_BaseColor");
    EXPECT_EQ(faded, Color(1.0f, 0.5f, 0.0f, 0.0f));

    p.core->SetNeedAttention(false);
    world.AdvanceSeconds(4.0f, 0.05f);
    EXPECT_EQ(pulse->plays, 4);
}

TEST_F(Core, NotesPushTheBlobAtMostOncePerSixteenth) {
    auto* blob = world.Create("Blob", p.core->transform())->AddComponent<VisualEffect>();
    p.core->blobEffect = blob;
    clock->SetTempo(120);  // a sixteenth lasts 0.125 s
    const float dt = 1.0f / 100.0f;
    for (int frame = 0; frame < 100; ++frame) {
        // Called on all 100 frames, but one second holds only eight sixteenths, so eight calls get
        // through and the rest are dropped.
        p.core->SoundEmit(Vector3(0.0f, 1.0f, 0.0f));
        world.Step(dt);
    }
    EXPECT_EQ(Sets(blob, "PushDirection"), 8) << "one second of notes on every frame";
    EXPECT_EQ(Sets(blob, "Pulse", "1"), 8);
    world.AdvanceSeconds(0.2f, dt);
    EXPECT_EQ(blob->GetFloat("Pulse"), 0.0f) << "each push lasts 0.1 s";
}

TEST_F(Core, TheInstrumentModelIsSpawnedOnceRegisteredAndShownInItsHiddenLook) {
    GameObject* handlerObject = world.Create("JamModeHandler");
    JamModeHandler* handler = handlerObject->AddComponent<JamModeHandler>();
    root->SetCurrentPlanet(p.planet);
    // Pure blue for the sun and pure red for the core, so each one's share in the model's tint can
    // be read from its own channel: the tint below lies 0.00125 of the way from red to blue.
    style->sunColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    style->planetCoreUnlockedColor = Color(1.0f, 0.0f, 0.0f, 1.0f);

    // A template as content holds one: beneath a holder that is never active.
    GameObject* shelf = world.Create("Shelf");
    shelf->SetActive(false);
    GameObject* modelObject = world.Create("Model", shelf->transform());
    modelObject->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    auto* model = modelObject->AddComponent<JamModeInstrumentFeedback>();
    GameObject* active = world.Create("Instrument", modelObject->transform());
    active->AddComponent<MeshRenderer>()->sharedMaterials = {Ref<Material>(Material::Create("Lit", "wood")),
                                                              Ref<Material>(Material::Create("Lit", "brass"))};
    model->instrumentActive = active;
    model->hiddenMaterial = Material::Create("Unlit", "hidden");
    auto* jam = ScriptableObject::CreateInstance<Zephyn::JamMode::JamModeObjectChromatic>();

    EXPECT_EQ(p.core->SpawnJamModeInstrument(nullptr), nullptr);
    EXPECT_EQ(world.logs().Count("jammode object is null"), 1);
    EXPECT_EQ(p.core->SpawnJamModeInstrument(jam), nullptr);
    EXPECT_EQ(world.logs().Count("jammode instrument object is null"), 1);
    EXPECT_FALSE(p.sphere->gameObject()->activeSelf());

    jam->instrumentModel = model;
    // The failed calls left the sphere hidden. It is shown again so that the check after the spawn
    // proves something.
    p.sphere->gameObject()->SetActive(true);
    JamModeInstrumentFeedback* spawned = p.core->SpawnJamModeInstrument(jam);
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, model);
    EXPECT_EQ(spawned->transform()->parent(), p.core->modelHolder.get());
    EXPECT_EQ(handler->InstrumentFeedback(), spawned);
    EXPECT_FALSE(p.sphere->gameObject()->activeSelf());
    EXPECT_LT(Quaternion::Angle(spawned->InitialRotation(), Quaternion::Euler(0.0f, 30.0f, 0.0f)), 1e-3f);
    GameObject* hidden = spawned->InstrumentHidden();
    ASSERT_NE(hidden, nullptr);
    auto* hiddenRenderer = hidden->GetComponent<MeshRenderer>();
    ASSERT_EQ(hiddenRenderer->sharedMaterials.size(), 2u);
    for (const auto& m : hiddenRenderer->sharedMaterials) EXPECT_EQ(m.get(), model->hiddenMaterial.get());
    const Color tint = hiddenRenderer->GetRenderedColor("_BaseColor");
    EXPECT_NEAR(tint.r, 1.0f - 0.00125f, 1e-6f);
    EXPECT_NEAR(tint.b, 0.00125f, 1e-6f);

    spawned->SetHidden(true);
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(spawned->instrumentActive->activeSelf());

    // A second request answers the same model and hides the sphere again.
    p.sphere->gameObject()->SetActive(true);
    EXPECT_EQ(p.core->SpawnJamModeInstrument(jam), spawned);
    EXPECT_FALSE(p.sphere->gameObject()->activeSelf());
    EXPECT_EQ(p.core->SpawnedInstrument(), spawned);

    // Jam mode over: the core comes home and the model shows its hidden look.
    spawned->SetHidden(false);
    // The model was just put back to its active look and the core is now moved off, so the checks
    // after ResetCore see a change and not a state that was already there.
    p.core->SetModelCoreOffset(5.0f);
    p.core->transform()->SetLocalPosition(Vector3(3.0f, 0.0f, 0.0f));
    p.core->ResetCore();
    EXPECT_EQ(p.core->transform()->localPosition(), Vector3::zero);
    EXPECT_EQ(p.core->OffsetTarget(), 0.0f);
    EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(Core, LateInTheFrameTheHaloSitsBehindAndTheModelComesForwardAtOneUnitASecond) {
    p.core->SetModelCoreOffset(5.0f);
    world.AdvanceSeconds(2.0f, 0.1f);
    EXPECT_NEAR(p.core->CurrentOffset(), 2.0f, 1e-4f);
    const Vector3 center = p.core->transform()->position();
    // The camera looks along +z, so forward is away from it: the halo lies one unit behind the
    // core and the model two units in front.
    EXPECT_LT(Vector3::Distance(p.halo->transform()->position(), center + Vector3::forward), 1e-4f);
    EXPECT_LT(Vector3::Distance(p.core->modelHolder->position(), center - Vector3::forward * 2.0f), 1e-4f);
    const float t = Time::time();
    const Quaternion sway = Quaternion::Euler(45.0f + 5.0f * std::sin(0.25f * t), 0.0f, 5.0f * std::sin(0.15f * t));
    EXPECT_LT(Quaternion::Angle(p.core->modelHolder->localRotation(), sway), 1e-2f);
    // Four more seconds would carry the offset to 6, so it must stop on its target of 5 exactly.
    world.AdvanceSeconds(4.0f, 0.1f);
    EXPECT_EQ(p.core->CurrentOffset(), 5.0f);
}

TEST_F(Core, TheRevealSplashSweepsTheBlobRoundInBurstsAndTheBumpSettles) {
    root->SetCurrentPlanet(p.planet);
    style->planetCoreUnlockedColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    auto* blob = world.Create("Blob", p.core->transform())->AddComponent<VisualEffect>();
    auto* splash = world.Create("Splash", p.core->transform())->AddComponent<VisualEffect>();
    p.core->blobEffect = blob;
    p.core->instrumentRevealSplash = splash;
    blob->ClearHistory();
    p.core->DoSplash();
    EXPECT_TRUE(splash->isPlaying());
    EXPECT_EQ(splash->GetVector4("Color1"), Vector4(0.2f, 0.4f, 0.6f, 1.0f));
    world.AdvanceSeconds(1.7f, 1.0f / 60.0f);
    const int bursts = Sets(blob, "PushDirection");
    EXPECT_GE(bursts, 13);
    EXPECT_LE(bursts, 15);
    EXPECT_EQ(blob->GetFloat("Pulse"), 0.0f);

    p.core->Bump();
    // Two frames, 0.1 s in, catch the swell on its way; a second later both scales must be back at
    // one.
    world.StepFrames(2, 0.05f);
    EXPECT_GT(p.sphere->transform()->localScale().x, 1.1f);
    world.AdvanceSeconds(1.0f, 0.05f);
    EXPECT_EQ(p.sphere->transform()->localScale(), Vector3::one);
    EXPECT_EQ(p.core->modelHolder->localScale(), Vector3::one);
}

}  // namespace
