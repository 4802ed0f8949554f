// The close of a sun system (planets racing, the sun swelling, the camera pulling back, the system
// registered when the sequence is left) and the outro with its skips, on simulated time.
#include <gtest/gtest.h>

#include "FlowStatesWorld.h"
#include "engine/content/CrossSceneRef.h"
#include "engine/content/SceneManager.h"
#include "engine/render/Mesh.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/OutroHandler.h"
#include "foundation/UniqueId.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"

using namespace Engine;
using namespace FlowStatesTest;
using Sequence = Zephyn::StateAllPlanetsInOrbit::SequenceStates;

namespace {

// Frames of 1/8 s, exact in binary, so that phase times land on frames.
constexpr float kDt = 0.125f;

// Adds to the flow world what the closing sequence acts on: a glow layer on the camera, and a
// loaded sun system with three planets in orbit. It ends in planet selection, so the sequence is
// entered from there and returns through it.
class SystemCompletion : public FlowStatesWorld {
protected:
    void SetUp() override {
        FlowStatesWorld::SetUp();
        // The glow lives on the sun-system background layer.
        GameObject* layer = world.Create("Sun system layer", camera->transform());
        layer->AddComponent<MeshFilter>()->SetMesh(Mesh::GetBuiltin(PrimitiveType::Quad));
        sunLayer = layer->AddComponent<MeshRenderer>();
        // The base set-up has already run a frame without this layer, so Init is called again once
        // the renderer is assigned.
        cameraController->backgroundSunSystem = sunLayer;
        cameraController->Init();

        // A length of 2 s and a straight curve make the moving phase linear, so the expected
        // values further down can be worked out by hand.
        allPlanets->moveToCenterDuration = 2.0f;
        allPlanets->zoomInCurve = AnimationCurve::Linear(0, 0, 1, 1);
        allPlanets->explosionAudio = MakeCue("Explosion");
        systems[0].data->systemCompleteAudio = MakeCue("SystemComplete");

        GameObject* systemObject = world.Create("Kalimba system");
        systemObject->AddComponent<UniqueId>()->uniqueId = systems[0].data->systemID;
        system = systemObject->AddComponent<Zephyn::SunSystem>();
        system->sunSystemData = systems[0].data;
        system->sunObject = world.Create("Kalimba sun");
        // A start scale other than 1 separates a multiplied scale from one that is simply set:
        // halfway through the move the test wants 2 x 6.5 = 13, not 6.5.
        system->sunObject->transform()->SetLocalScale(Vector3(2, 2, 2));
        // Three different start speeds, so the test can show them meeting: after 1 s of circling
        // they would be 165, 180 and 210, and after 2 s all are 300.
        const float speeds[3] = {30, 60, 120};
        std::vector<Ref<Zephyn::Planet>> planets;
        for (int i = 0; i < 3; ++i) {
            GameObject* ring = world.Create("Ring " + std::to_string(i));
            auto* orbit = ring->AddComponent<Zephyn::OrbitPlanet>();
            orbit->planetHolder = world.Create("Holder", ring->transform());
            auto* planet = world.Create("Planet " + std::to_string(i), orbit->planetHolder->transform())
                               ->AddComponent<Zephyn::Planet>();
            planet->SetPlanetOrbit(orbit);
            planet->SetOrbitSpeed(speeds[i]);
            planets.emplace_back(planet);
        }
        system->SetLoadedPlanets(planets);
        root->SetCurrentSunSystem(system);
        root->ChangeState<Zephyn::GameStates::StatePlanetSelect>();
        // Set after the state change, so a size chosen on entry does not stay. The camera itself
        // gets the same 40 after the frame, and the expected sizes are multiples of it.
        cameraController->SetOrthoSize(40.0f);
        world.Step(kDt);
        camera->orthographicSize = 40.0f;
    }
    Zephyn::Planet* PlanetAt(int i) const { return system->LoadedPlanets()[size_t(i)].get(); }
    // The glow is set per renderer and not on a material, so it is read back through the
    // renderer's property block.
    float Glow(int id) const {
        MaterialPropertyBlock block;
        sunLayer->GetPropertyBlock(block);
        return block.GetFloat(id);
    }

    MeshRenderer* sunLayer = nullptr;
    Zephyn::SunSystem* system = nullptr;
};

// Follows one run from entry to exit, comparing sampled moments with the formulas below, then
// checks what leaving did: the system is registered, the speeds are restored and the galaxy view
// is current.
TEST_F(SystemCompletion, ThePhasesRunOnTheirClockAndTheSystemCountsAsCompletedWhenLeft) {
    root->ChangeState<Zephyn::StateAllPlanetsInOrbit>();
    const std::string id = systems[0].data->systemID;
    EXPECT_TRUE(progress->GetIsCutSceneUnlocked(id)) << "the system's cut scene is unlocked on entry";
    // Completion is still false here and true at the end, which pins the registration to leaving
    // the sequence and not to entering it.
    EXPECT_FALSE(progress->GetSunSystemCompleted(id));
    EXPECT_EQ(Plays("SystemComplete"), 1);
    EXPECT_EQ(allPlanets->SequenceState(), Sequence::Circle);

    struct Row {
        float at;        // seconds since entry
        float speed0;    // the planet that started at 30
        float sunScale;  // times the start scale
        float size;      // times the start size
        // A negative power marks a row without a glow check, since the glow is compared only while
        // the system moves to the centre.
        float power, adjust;
    };
    // Circle: speed = initial + (300 - initial) x clamp01(t / 2). Then 2 s of moving to the centre
    // on a straight curve: c = t / 2, speed 300 + 200 c, sun x (1 + 11 c), size x (1 + 5 c), glow
    // 0.2 + 0.6 c and 0.11 - 0.22 c.
    const Row rows[] = {
        {1.0f, 165.0f, 1.0f, 1.0f, -1, -1},
        {2.0f, 300.0f, 1.0f, 1.0f, -1, -1},
        {3.125f, 400.0f, 6.5f, 3.5f, 0.5f, 0.0f},
    };
    // The third row sits at 3.125 s because circling ends on the first frame past 2 s, at 2.125 s.
    // One second of moving then gives c = 0.5, so speed 300 + 100 = 400, sun 1 + 5.5 = 6.5 and
    // size 1 + 2.5 = 3.5.
    float elapsed = 0.0f;
    for (const Row& row : rows) {
        // Sums of 1/8 are exact in a float, so elapsed meets each row's time precisely and needs
        // no tolerance.
        while (elapsed < row.at) {
            world.Step(kDt);
            elapsed += kDt;
        }
        SCOPED_TRACE(row.at);
        EXPECT_NEAR(PlanetAt(0)->CurrentOrbitSpeed(), row.speed0, 0.01f);
        EXPECT_NEAR(system->sunObject->transform()->localScale().x, 2.0f * row.sunScale, 1e-3f);
        EXPECT_NEAR(cameraController->OrthoNormal(), 40.0f * row.size, 1e-3f);
        if (row.power >= 0) {
            EXPECT_NEAR(Glow(Zephyn::CameraController::GlowPowerID), row.power, 1e-4f);
            EXPECT_NEAR(Glow(Zephyn::CameraController::GlowSizeAdjustID), row.adjust, 1e-4f);
        }
    }
    // This planet started at 120 and the first at 30, yet both read 400 at the same moment.
    EXPECT_NEAR(PlanetAt(2)->CurrentOrbitSpeed(), 400.0f, 0.01f) << "every planet races alike once moving";

    // The time limit ends the loop if the sequence never leaves; the checks after it then fail
    // instead of the test hanging.
    while (Current() == allPlanets && elapsed < 10.0f) {
        world.Step(kDt);
        elapsed += kDt;
    }
    EXPECT_EQ(world.logs().Count("DONE"), 1);
    EXPECT_EQ(Plays("Explosion"), 1);
    // Each phase ends on the first frame past its length.
    EXPECT_NEAR(elapsed, (2.0f + kDt) + (2.0f + kDt), 1e-4f);
    EXPECT_EQ(Current(), sunSelect) << "through the planet selection's way back to the galaxy";
    EXPECT_TRUE(progress->GetSunSystemCompleted(id));
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(PlanetAt(i)->CurrentOrbitSpeed(), PlanetAt(i)->InitialOrbitSpeed());
}

TEST_F(SystemCompletion, TheLastSystemIsRegisteredBeforeTheGalaxyLooksSoTheOutroFollows) {
    // Starts at 1: system 0 is the one being played, and the sequence has to register it itself.
    for (size_t i = 1; i < systems.size(); ++i) Complete(systems[i]);
    // The way to the outro needs a current galaxy and an initialised manager, which the shared
    // set-up leaves to the test.
    root->SetCurrentGalaxy(mainGalaxy);
    galaxy->Init();
    root->ChangeState<Zephyn::StateAllPlanetsInOrbit>();
    for (int i = 0; i < 100 && Current() == allPlanets; ++i) world.Step(kDt);
    // Reached only if system 0 was registered before the check for a finished galaxy ran; with the
    // order reversed, one system would still count as open.
    EXPECT_EQ(Current(), allSuns);
    EXPECT_TRUE(progress->GetIsCutSceneUnlocked("GameComplete"));
}

TEST_F(SystemCompletion, APhaseOutsideTheSequenceIsRefusedByName) {
    try {
        // The cast makes a value that names no phase. The refusal has to come as an exception
        // whose text contains the parameter name.
        allPlanets->ChangeSequenceState(static_cast<Sequence>(7));
        FAIL() << "no exception";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("newState"), std::string::npos) << e.what();
    }
}

// The outro in a scene of its own: its objects (the black panel among them) off until played.
class Outro : public FlowStatesWorld {
protected:
    void SetUp() override {
        FlowStatesWorld::SetUp();
        // Ids tie the scene together: 1 is the handler's object, 2 its component, 3 the pictures
        // it switches and 5 the canvas group used as black panel. The panel lies under the
        // pictures, so switching those off hides it too. Its authored alpha of 1 lets a test see
        // playing set it to 0.
        world.WriteContent("scenes/Outro.scene.json", R"({"objects": [{"id": 1, "name": "OutroHandler",
            "components": [{"type": "Zephyn.OutroHandler", "id": 2, "gameObjects": [{"ref": 3}], "blackPanel": {"ref": 5}}],
            "children": [{"id": 3, "name": "Pictures", "components": [], "children": [
                {"id": 4, "name": "Black", "components": [{"type": "Engine.CanvasGroup", "id": 5, "alpha": 1}]}]}]}]})");
        // The scene is loaded by its short name, so its path has to be in the build list first.
        world.SetBuildList({"scenes/Outro.scene.json"});
        SceneManager::LoadScene("Outro", LoadSceneMode::Additive);
        world.Step();
        handler = CrossSceneRef<Zephyn::OutroHandler>("Outro", 2).get();
        ASSERT_NE(handler, nullptr);
        pictures = handler->gameObjects.at(0).get();
        // The scene file does not mark the pictures inactive, so finding them off shows that the
        // handler's start-up did it.
        ASSERT_FALSE(pictures->activeSelf());
        // Id 1 is the object, while the handler lookup above used id 2, the component on it.
        allSuns->outroHandlerRef = CrossSceneRef<GameObject>("Outro", 1);
        root->SetCurrentGalaxy(mainGalaxy);
        galaxy->Init();
        root->ChangeState<Zephyn::StateAllSunsInOrbit>();
        // One frame inside the outro, so the tests begin with it already playing.
        world.Step(kDt);
    }
    // Takes two frames, 0.25 s: the key is down for one and up for the next, so a later call
    // counts as a new press.
    void Escape() {
        HeadlessInput::KeyDown(KeyCode::Escape);
        world.Step(kDt);
        HeadlessInput::KeyUp(KeyCode::Escape);
        world.Step(kDt);
    }
    // Steps until the title is back; the seconds it took.
    float UntilTitle() {
        // Gives up after 10 s and returns about that much, so a title that never comes shows as a
        // wrong duration.
        float t = 0.0f;
        while (Current() != title && t < 10.0f) {
            world.Step(kDt);
            t += kDt;
        }
        return t;
    }
    Zephyn::OutroHandler* handler = nullptr;
    GameObject* pictures = nullptr;
};

TEST_F(Outro, PlaysOnceAndItsEndFadesToBlackIntoTheTitle) {
    EXPECT_TRUE(pictures->activeSelf());
    EXPECT_FLOAT_EQ(handler->blackPanel->alpha, 0.0f);
    EXPECT_TRUE(progress->GetIsCutSceneUnlocked("GameComplete"));
    // The end can arrive as a signal or as a direct call. Both are made here: each is logged, but
    // together they start a single fade.
    handler->OnSignal("OutroDone");
    EXPECT_EQ(world.logs().Count("handle outro done"), 1);
    EXPECT_FALSE(pictures->activeSelf()) << "the outro's end switches its objects, the panel among them, off";
    handler->OutroDone();
    EXPECT_EQ(world.logs().Count("handle outro done"), 2);
    EXPECT_NEAR(UntilTitle(), 2.0f, kDt + 1e-4f) << "one fade, whatever asked twice";
    // One entry comes from the start of the game and one from the end of the outro; a doubled end
    // would make three.
    EXPECT_EQ(world.logs().Count("#StateMachineBase#change state Zephyn.StateGameTitle"), 2);

    // Back in the galaxy with every system completed, the outro does not play again.
    for (const System& s : systems) Complete(s);
    root->SetCurrentSunSystem(Engine::Assets::Load<Zephyn::SunSystem>("world/systems/Kalimba.prefab.json"));
    root->ChangeState<Zephyn::StateSunSelect>();
    EXPECT_EQ(Current(), sunSelect);
}

TEST_F(Outro, EscapeSkipsAfterFiveSecondsAndBackAfterTen) {
    Escape();
    Press(XPlatButton::Back, kDt);
    EXPECT_FALSE(allSuns->FadingOut()) << "too early for either";
    // One frame beyond 5 s, so Escape is allowed while Back is still refused.
    StepToStateTime(5.0f + kDt, kDt);
    Press(XPlatButton::Back, kDt);
    EXPECT_FALSE(allSuns->FadingOut()) << "Back waits for 10 s";
    Escape();
    EXPECT_TRUE(allSuns->FadingOut());
    const float fade = UntilTitle();
    // The fade starts in the key-down frame, and the key-up frame already uses 1/8 s of it, which
    // leaves about 1.875 s.
    EXPECT_NEAR(fade, 2.0f - kDt, kDt + 1e-4f);
    EXPECT_NEAR(handler->blackPanel->alpha, 1.0f, 1e-4f);
    EXPECT_FALSE(pictures->activeSelf());
}

TEST_F(Outro, BackSkipsOnceTheStateTimeReachesTen) {
    StepToStateTime(10.0f, kDt);
    Press(XPlatButton::Back, kDt);
    EXPECT_TRUE(allSuns->FadingOut());
    // A second press during the fade is harmless. The two press frames are part of the 2 s, so
    // about 1.75 s remain, and the title is still entered just once more.
    Press(XPlatButton::Back, kDt);
    EXPECT_NEAR(UntilTitle(), 2.0f - 2 * kDt, kDt + 1e-4f);
    EXPECT_EQ(world.logs().Count("#StateMachineBase#change state Zephyn.StateGameTitle"), 2);
}

}  // namespace
