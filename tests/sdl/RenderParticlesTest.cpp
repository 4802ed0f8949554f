// Particles: the simulation on its own (bursts, rates gated by properties, lifetimes, limits,
// bad content, determinism) and in the window, where a burst's dot appears at the effect and fades
// on simulated time. Without a window nothing is simulated and the effect counts no particles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/content/Assets.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/VisualEffect.h"
#include "engine/render/VisualEffectAsset.h"
#include "engine/testing/CallCounter.h"
#include "engine/testing/TestWorld.h"
#include "WindowShot.h"

using namespace Engine;

namespace {

// Checks particles at two levels. The first tests step a ParticleSimulation by hand: settings come
// from a ParticleSettings value, while plays, events and properties are set on a VisualEffect that
// the simulation reads in each Step, so a change on the effect shows only after the next step. The
// later tests let a stepped world drive the effect in an SDL window and read the dot's colour from
// captured frames. Expected numbers follow from age, which is 0 on the step of birth and grows by
// the step's length after that.
class ParticleSimulationTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        effect = world.Create("Effect")->AddComponent<VisualEffect>();
        effect->initialEventName = "";
        asset.lifetime = 1.0f;
        asset.speed = 2.0f;
        // Without spread each particle flies exactly along the direction, so positions can be
        // worked out by hand.
        asset.spread = 0.0f;
        asset.direction = Vector3(1, 0, 0);
    }
    // Steps the simulation n times by dt.
    void Run(ParticleSimulation& sim, int n, float dt = 0.1f) {
        // Only the simulation advances here, the world does not. At the default step of 0.1, ten
        // steps make one second.
        for (int i = 0; i < n; ++i) sim.Step(*effect, asset, Vector3(0, 0, 0), dt);
    }

    VisualEffect* effect = nullptr;
    ParticleSettings asset;
};

// With a lifetime of 1 s, the five steps after birth bring the burst to age 0.5: position 0.5 * 2
// = 1, size and alpha halfway. The second burst is born while the first turns 0.6; five steps
// later they are 0.5 and 1.1 old, so only the second is left.
TEST_F(ParticleSimulationTest, BurstsComeOnPlayAndOnTheirEventThenAgeMoveFadeAndDie) {
    asset.burstCount = 5;
    asset.burstOnPlay = true;
    asset.burstEvent = "Boom";
    asset.sizeStart = 1.0f;
    asset.sizeEnd = 0.0f;
    asset.colorStart = Color(1, 0, 0, 1);
    asset.colorEnd = Color(0, 0, 1, 0);
    ParticleSimulation sim;
    Run(sim, 1);
    EXPECT_EQ(sim.aliveCount(), 0) << "nothing before a play";

    effect->Play();
    Run(sim, 1);
    ASSERT_EQ(sim.aliveCount(), 5) << "newborns show on the frame of their burst";
    EXPECT_FLOAT_EQ(sim.particles()[0].age, 0.0f);
    Run(sim, 5);
    const Particle& p = sim.particles()[0];
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f) << "0.5 s at 2 units a second along the direction";
    EXPECT_NEAR(sim.SizeOf(p), 0.5f, 1e-4f);
    EXPECT_NEAR(sim.ColorOf(p).r, 0.5f, 1e-4f);
    EXPECT_NEAR(sim.ColorOf(p).a, 0.5f, 1e-4f);

    // If this event burst as well, the count below would be 15 rather than 10.
    effect->SendEvent("Other");
    effect->SendEvent("Boom");
    Run(sim, 1);
    EXPECT_EQ(sim.aliveCount(), 10) << "only the burst's own event bursts";
    Run(sim, 5);
    EXPECT_EQ(sim.aliveCount(), 5) << "the first burst has lived its second";
    Run(sim, 10);
    EXPECT_EQ(sim.aliveCount(), 0);
}

TEST_F(ParticleSimulationTest, TheRateRunsWhileItsPropertySaysAndStopAndReinitEndIt) {
    asset.rate = 10.0f;
    asset.emitWhileBool = "IsSelected";
    // Far longer than the test runs, so a change in the count comes from emission or clearing and
    // not from old age.
    asset.lifetime = 100.0f;
    ParticleSimulation sim;
    effect->Play();
    Run(sim, 10);
    EXPECT_EQ(sim.aliveCount(), 0) << "the gate is closed";
    effect->SetBool("IsSelected", true);
    // Each step adds 10 * 0.1 = 1 particle. The second that passed with the gate closed must not
    // be made up for, or there would be 20.
    Run(sim, 10);
    EXPECT_EQ(sim.aliveCount(), 10) << "10 a second for 1 s, fractions carried between steps";
    effect->Stop();
    Run(sim, 10);
    EXPECT_EQ(sim.aliveCount(), 10) << "a stopped effect emits no more; what lives lives on";
    // The simulation learns of the reinit from the effect in its next step, hence the single step
    // before the count.
    effect->Reinit();
    Run(sim, 1);
    EXPECT_EQ(sim.aliveCount(), 0) << "a reinit clears";

    asset.emitWhileBool.clear();
    asset.emitWhileFloat = "Pulse";
    // A fresh simulation has no particles and no carried fraction from the part above.
    ParticleSimulation pulsed;
    effect->Play();
    effect->SetFloat("Pulse", 1.0f);
    Run(pulsed, 5);
    // Five steps at one particle each came before this; zero closes the gate and the five live on.
    effect->SetFloat("Pulse", 0.0f);
    Run(pulsed, 5);
    EXPECT_EQ(pulsed.aliveCount(), 5);
}

TEST_F(ParticleSimulationTest, PropertiesSteerAndColourAndTheLimitHolds) {
    asset.burstCount = 50;
    asset.burstOnPlay = true;
    asset.maxParticles = 8;
    asset.directionProperty = "PushDirection";
    asset.colorProperty = "Color1";
    asset.colorStart = Color(1, 1, 1, 1);
    asset.colorEnd = Color(1, 1, 1, 0);
    // The vector is 3 long on purpose: only its direction counts, so the velocity is -2 from the
    // asset's speed and not -6.
    effect->SetVector3("PushDirection", Vector3(0, -3, 0));
    effect->SetColor("Color1", Color(0, 1, 0, 1));
    effect->Play();
    ParticleSimulation sim;
    // The first step gives birth at age 0 and the second ages to 0.1, which puts the fading alpha
    // at 1 - 0.1 = 0.9.
    Run(sim, 2);
    ASSERT_EQ(sim.aliveCount(), 8) << "the rest of the burst is dropped";
    const Particle& p = sim.particles()[0];
    EXPECT_NEAR(p.velocity.y, -2.0f, 1e-4f) << "the property's direction at the asset's speed";
    EXPECT_NEAR(sim.ColorOf(p).r, 0.0f, 1e-4f);
    EXPECT_NEAR(sim.ColorOf(p).g, 1.0f, 1e-4f);
    EXPECT_NEAR(sim.ColorOf(p).a, 0.9f, 1e-4f) << "the asset's alpha over life stays";
}

TEST_F(ParticleSimulationTest, BadNumbersAreTamedAndTheSameInputGivesTheSameParticles) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    asset.burstCount = -3;
    asset.rate = nan;
    asset.lifetime = -1.0f;
    asset.maxParticles = 1 << 30;
    // The corrected settings come back as a separate value, which is what the checks look at.
    const ParticleSettings checked = asset.Checked();
    EXPECT_EQ(checked.burstCount, 0);
    EXPECT_EQ(checked.rate, 0.0f);
    EXPECT_GT(checked.lifetime, 0.0f);
    EXPECT_EQ(checked.maxParticles, ParticleSettings::kMaxParticles);

    // Drops the bad numbers, and with them the fixture's own speed, spread and direction.
    asset = ParticleSettings();
    asset.burstCount = 20;
    asset.burstOnPlay = true;
    asset.spread = 1.0f;
    asset.speedRandom = 3.0f;
    effect->Play();
    // Both simulations read the same effect one after the other, and both must burst from its
    // single Play. So a simulation has to track for itself which plays it has taken, and its
    // random numbers must not depend on what another one drew.
    ParticleSimulation a, b;
    Run(a, 4);
    Run(b, 4, 0.1f);
    ASSERT_EQ(a.aliveCount(), b.aliveCount());
    for (size_t i = 0; i < a.particles().size(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position) << i;
    // A NaN that reached the position would fail the comparison below, since NaN equals nothing,
    // itself included.
    a.Step(*effect, asset, Vector3(), nan);
    EXPECT_EQ(a.particles()[0].position, b.particles()[0].position) << "a non-finite step does not move anything";
}

// At 30 steps a second the rate gives 120 / 30 = 4 births a step, and a life of 0.5 s holds about
// 60 alive. The counted two seconds therefore include deaths as well as births, and the extra 30
// of the burst are gone by the end.
TEST_F(ParticleSimulationTest, ARunningEffectAllocatesNothingFrameToFrame) {
    asset.rate = 120.0f;
    asset.lifetime = 0.5f;
    asset.burstCount = 30;
    asset.burstEvent = "Boom";
    asset.spread = 1.0f;
    asset.directionProperty = "PushDirection";
    asset.colorProperty = "Color1";
    effect->SetVector3("PushDirection", Vector3(1, 1, 0));
    effect->SetColor("Color1", Color(0, 1, 0, 1));
    effect->Play();
    ParticleSimulation sim;
    Run(sim, 3, 1.0f / 30.0f);  // the first steps take the settings and reserve the particles
    // Sent before the counter starts, so only the work of the steps is counted.
    effect->SendEvent("Boom");
    int64_t allocations = 0;
    {
        Testing::CallCounter counter;
        // Births, bursts and deaths every frame for two seconds.
        Run(sim, 60, 1.0f / 30.0f);
        // Read before the checks, so that nothing they allocate is included.
        allocations = counter.allocations();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(sim.aliveCount(), 40);
}

TEST_F(ParticleSimulationTest, WithoutAWindowNothingIsSimulated) {
    // Names an effect and plays it, so a count of zero is not due to a missing play.
    effect->visualEffectAsset = "PlanetAttention";
    effect->Play();
    effect->SendEvent("OnPlay");
    world.StepFrames(10);
    EXPECT_EQ(effect->aliveParticleCount(), 0);
    EXPECT_TRUE(effect->isPlaying());
}

constexpr int kWidth = 160, kHeight = 120;

class RenderParticlesTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("sdl_tests", kWidth, kHeight); !why.empty())
            GTEST_SKIP() << why;
        camera = WindowShot::BlueCamera(world);
        camera->orthographic = true;
        camera->orthographicSize = 6;
        camera->transform()->SetPosition(Vector3(0, 0, -10));
        // One red dot, two units across, that stays where it is born and fades over 1 s.
        auto burst = std::make_unique<VisualEffectAsset>();
        burst->settings.burstCount = 1;
        burst->settings.burstOnPlay = true;
        burst->settings.burstEvent = "";
        burst->settings.speed = 0.0f;
        burst->settings.spread = 0.0f;
        burst->settings.lifetime = 1.0f;
        // A constant size keeps the dot's centre covered for its whole life, so only alpha changes
        // the probed pixel.
        burst->settings.sizeStart = burst->settings.sizeEnd = 2.0f;
        burst->settings.colorStart = Color(1, 0, 0, 1);
        burst->settings.colorEnd = Color(1, 0, 0, 0);
        // Registered in memory under the path that the short name TestDot resolves to. The asset
        // moves in, so burst is empty afterwards.
        Assets::Add("render/effects/TestDot.asset.json", std::move(burst));
        effect = world.Create("Effect")->AddComponent<VisualEffect>();
        effect->initialEventName = "";
        effect->visualEffectAsset = "TestDot";
        // Off the centre, so a dot drawn at the origin by mistake would miss the probe.
        effect->transform()->SetPosition(Vector3(2, 1, 0));
    }
    void TearDown() override { Sdl::Shutdown(); }

    // The capture is requested before the step that draws. The caller picks dt because it is also
    // the time by which the particles age.
    Sdl::GlRenderer& Frame(float dt) {
        Sdl::GlRenderer& renderer = *Sdl::Renderer();
        renderer.CaptureNextFrame();
        Sdl::PumpEvents();
        world.Step(dt);
        return renderer;
    }
    // Looks up the effect's present position in the latest capture, so call it before moving the
    // effect.
    Color32 AtEffect(Sdl::GlRenderer& r) const {
        const Vector3 p = camera->WorldToScreenPoint(effect->transform()->position());
        return r.CapturedPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    Camera* camera = nullptr;
    VisualEffect* effect = nullptr;
};

TEST_F(RenderParticlesTest, ABurstAppearsAtTheEffectAndFadesOnSimulatedTime) {
    Sdl::GlRenderer& before = Frame(0.125f);
    EXPECT_LT(AtEffect(before).r, 30) << "nothing before the play";
    EXPECT_EQ(effect->aliveParticleCount(), 0);

    effect->Play();
    // Red over blue by the dot's alpha: 1 at birth, 1 - age after.
    struct Expect {
        float dt;
        int red;
    };
    // The first frame shows the birth at age 0 whatever its dt. The next ones reach ages 0.25, 0.5
    // and 0.75, so red is 255 * 0.75 = 191, then 128, then 64, and blue is the remainder.
    for (const Expect& e : {Expect{0.125f, 255}, Expect{0.25f, 191}, Expect{0.25f, 128}, Expect{0.25f, 64}}) {
        Sdl::GlRenderer& r = Frame(e.dt);
        const Color32 c = AtEffect(r);
        EXPECT_NEAR(c.r, e.red, 16) << "after " << e.dt;
        EXPECT_NEAR(c.b, 255 - e.red, 16);
        EXPECT_EQ(effect->aliveParticleCount(), 1);
    }
    // The dot is 0.875 old here and still alive, so the far pixel is checked while there is
    // something to draw.
    Sdl::GlRenderer& far = Frame(0.125f);
    const Vector3 away = camera->WorldToScreenPoint(Vector3(-3, -3, 0));
    EXPECT_LT(far.CapturedPixel(int(away.x), int(away.y)).r, 30) << "only at the effect";

    Sdl::GlRenderer& gone = Frame(0.25f);
    EXPECT_LT(AtEffect(gone).r, 30) << "more than a second has passed";
    EXPECT_EQ(effect->aliveParticleCount(), 0);
}

TEST_F(RenderParticlesTest, PausedOrHiddenEffectsHoldTheirParticlesUnseen) {
    effect->Play();
    Frame(0.125f);
    effect->pause = true;
    // These frames add up to 2.5 s, well past the dot's life of 1 s, so it would be gone if the
    // pause did not hold its age.
    for (int i = 0; i < 10; ++i) Frame(0.25f);
    EXPECT_GT(AtEffect(Frame(0.25f)).r, 215) << "paused: the dot neither ages nor fades";
    effect->gameObject()->SetActive(false);
    Sdl::GlRenderer& hidden = Frame(0.125f);
    EXPECT_LT(AtEffect(hidden).r, 30);
    EXPECT_EQ(effect->aliveParticleCount(), 0);
    // The pause is still on and there is no new Play, so the dot has to come back at full
    // strength.
    effect->gameObject()->SetActive(true);
    EXPECT_GT(AtEffect(Frame(0.125f)).r, 215) << "back, with the records it had already taken";
}

TEST_F(RenderParticlesTest, TheGamesRevealSplashBurstsInTheColourItIsGiven) {
    Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    effect->visualEffectAsset = "InstrumentRevealSplash";
    // The colour goes in as a plain vector here, and the splash has to take it as its colour all
    // the same.
    effect->SetVector4("Color1", Vector4(0, 1, 0, 1));
    effect->Play();
    Sdl::GlRenderer& r = Frame(1.0f / 30.0f);
    EXPECT_GT(effect->aliveParticleCount(), 50) << "the content's burst";
    const Color32 c = AtEffect(r);
    EXPECT_GT(c.g, 200);
    EXPECT_LT(c.r, 40);
    for (int i = 0; i < 12; ++i) Frame(0.25f);
    EXPECT_EQ(effect->aliveParticleCount(), 0) << "all gone after three seconds";
    EXPECT_EQ(world.logs().CountContaining("InstrumentRevealSplash"), 0);
}

}  // namespace
