/*
 * Builds the fixture that the camera tests derive from, with helpers for writing compositions and
 * comparing vectors. SetUp assembles the scene in dependency order: the camera before the layers
 * parented to it, the style before MakePlanet hands it to a planet, and the controller's Init
 * last. A test then changes the mode on the controller, steps the world and compares transforms
 * through Near. The fixture's pointers are the shared state: SetUp fills them, and tests alter the
 * objects behind them, such as the style or the loaded planets.
 */
#pragma once
// A small world scene for the camera and the visuals: the scheduler, the root with a current sun
// system and planet, and the camera rig with its game camera, three background layers and the
// transition overlay. The planet stands on its orbit ring's holder and has a header, a core and a
// style with distinct compositions for the two orientations. Frames are 1/8 s, exact in binary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow/QuietPlanetStates.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetInfo.h"
#include "foundation/UniqueId.h"
#include "foundation/utilities/Ticker.h"
#include "world/CameraController.h"
#include "world/FastSM.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/PlanetStyle.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace CameraTest {

// Eight of these steps add up to exactly one second, so a view with a duration of 1 reaches its
// end on a frame instead of stepping over it by a rounding error.
constexpr float kDt = 0.125f;

// The size ends up as a uniform local scale: the tests expect a planet composed with size 3 to
// reach (3, 3, 3).
inline Zephyn::CompositionSettings Composition(float x, float y, float depth, float size) {
    Zephyn::CompositionSettings c;
    c.screenPosition = Engine::Vector2(x, y);
    c.depth = depth;
    c.size = size;
    return c;
}

// Compares component by component with an inclusive tolerance, not by distance. A NaN component
// makes its comparison false and so ends in the failure, which prints both vectors.
inline ::testing::AssertionResult Near(const Engine::Vector3& actual, const Engine::Vector3& expected,
                                       float tolerance = 1e-3f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

inline ::testing::AssertionResult Near(const Engine::Vector4& actual, const Engine::Vector4& expected,
                                       float tolerance = 1e-3f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance && std::fabs(actual.w - expected.w) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

class CameraWorld : public Engine::Testing::WorldTest {
protected:
    void SetUp() override {
        using namespace Engine;
        // A wide screen is the starting point, so tests get the wide groups unless they change the
        // size themselves.
        Screen::SetSize(1280, 720);
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        GameObject* rootObject = world.Create("GameHandler");
        planetInfo = world.Create("StatePlanetInfo", rootObject->transform())
                         ->AddComponent<QuietPlanetStates::PlanetInfo>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();

        GameObject* rig = world.Create("Camera rig");
        controller = rig->AddComponent<Zephyn::CameraController>();
        GameObject* cameraObject = world.Create("Game camera", rig->transform());
        // With no rotation the camera looks along +z, so the planet at z 5 and the sun at z 10 lie
        // in front of it.
        cameraObject->transform()->SetPosition(Vector3(0, 0, -50));
        camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        // Layer parents its object to the camera, so these calls must come after camera is
        // assigned.
        galaxyLayer = Layer("Galaxy layer");
        sunSystemLayer = Layer("Sun system layer");
        planetLayer = Layer("Planet layer");
        overlay = Layer("Transition overlay");
        controller->backgroundGalaxy = galaxyLayer;
        controller->backgroundSunSystem = sunSystemLayer;
        controller->backgroundPlanet = planetLayer;
        controller->transitionRenderer = overlay;

        style = ScriptableObject::CreateInstance<Zephyn::PlanetStyleObject>();
        // The order in each group is header, planet, sun. Here the planet gets size 3, the middle
        // entry. The sizes differ within a group, so a mix-up of two objects shows in their
        // scales.
        style->compositionSettingsWide.compositionGroupOrbit = {Composition(0.3f, 0.7f, 40, 2), Composition(0.5f, 0.5f, 45, 3),
                                                                Composition(0.8f, 0.2f, 60, 4)};
        style->compositionSettingsWide.compositionGroupPuzzle = {Composition(0.2f, 0.8f, 40, 1.5f),
                                                                 Composition(0.6f, 0.4f, 30, 5),
                                                                 Composition(0.9f, 0.1f, 70, 2.5f)};
        style->compositionSettingsPortrait.compositionGroupOrbit = {Composition(0.5f, 0.9f, 40, 1),
                                                                    Composition(0.5f, 0.45f, 45, 2),
                                                                    Composition(0.5f, 0.1f, 60, 3)};
        // Orbit and puzzle hold equal values in portrait, so a portrait check tells the
        // orientation apart but not the view.
        style->compositionSettingsPortrait.compositionGroupPuzzle = style->compositionSettingsPortrait.compositionGroupOrbit;
        backgroundMaterial = Material::Create("Background", "PlanetSky");
        style->backGroundMaterial = backgroundMaterial;

        systemData = ScriptableObject::CreateInstance<Zephyn::SunSystemDataObject>();
        // The two colours differ in red, green and blue, so exchanging them would be visible in a
        // comparison.
        systemData->defaultBackgroundColor.color1 = Color(0.1f, 0.2f, 0.3f, 1);
        systemData->defaultBackgroundColor.color2 = Color(0.9f, 0.8f, 0.7f, 1);
        GameObject* systemObject = world.Create("Sun system");
        system = systemObject->AddComponent<Zephyn::SunSystem>();
        system->sunSystemData = systemData;
        systemObject->AddComponent<UniqueId>()->uniqueId = "System-1";
        sun = world.Create("Sun", systemObject->transform());
        sun->transform()->SetPosition(Vector3(-6, -3, 10));

        // MakePlanet reads the style member, so the style must exist by now.
        planet = MakePlanet("Planet", Vector3(4, 2, 5));
        system->SetLoadedPlanets({Ref<Zephyn::Planet>(planet)});
        system->sunObject = sun;
        root->SetCurrentSunSystem(system);
        root->SetCurrentPlanet(planet);

        // Runs once the renderers are assigned and the root knows its current sun system and
        // planet; keep additions to the scene above it.
        controller->Init();
    }

    // The screen size is static and would otherwise carry over into the next test of the same
    // process.
    void TearDown() override { Engine::Screen::Reset(); }

    // A planet on an orbit ring's holder at world position, with a header and a core.
    Zephyn::Planet* MakePlanet(const std::string& name, Engine::Vector3 position) {
        using namespace Engine;
        GameObject* ring = world.Create(name + " ring");
        auto* orbit = ring->AddComponent<Zephyn::OrbitPlanet>();
        GameObject* holder = world.Create(name + " holder", ring->transform());
        holder->transform()->SetPosition(position);
        orbit->planetHolder = holder;
        // The planet is a child of the holder, so moving or scaling the holder takes the planet
        // and its core along.
        GameObject* planetObject = world.Create(name, holder->transform());
        auto* p = planetObject->AddComponent<Zephyn::Planet>();
        auto* styleHolder = planetObject->AddComponent<Zephyn::PlanetStyle>();
        // Planets made here share one style object, so a change to it reaches all of them.
        styleHolder->currentStyle = style;
        p->planetStyle = styleHolder;
        p->SetPlanetOrbit(orbit);
        // The header has no parent and does not follow the holder; a view has to place it
        // separately. For the planet at (4, 2, 5) it starts at (4, 5, 5).
        GameObject* header = world.Create(name + " header");
        header->transform()->SetPosition(position + Vector3(0, 3, 0));
        p->Header = header;
        p->planetCore = world.Create(name + " core", planetObject->transform())->AddComponent<Zephyn::PlanetCore>();
        return p;
    }

    Engine::MeshRenderer* Layer(const std::string& name) {
        Engine::GameObject* go = world.Create(name, camera->transform());
        go->AddComponent<Engine::MeshFilter>()->SetMesh(Engine::Mesh::GetBuiltin(Engine::PrimitiveType::Quad));
        return go->AddComponent<Engine::MeshRenderer>();
    }

    // Reads the renderer's properties into a fresh block, so a test can inspect them without
    // touching the renderer.
    static Engine::MaterialPropertyBlock Block(const Engine::Renderer* r) {
        Engine::MaterialPropertyBlock b;
        r->GetPropertyBlock(b);
        return b;
    }

    // Tests measure and disturb this transform, because the views move the holder and not the
    // planet object itself.
    Engine::Transform* Holder(Zephyn::Planet* p) const { return p->GetPlanetHolderTransform(); }

    // Plain pointers to objects created through the world or as assets; the fixture deletes none
    // of them.
    Zephyn::GameHandler* root = nullptr;
    Zephyn::GameStates::StatePlanetInfo* planetInfo = nullptr;
    Zephyn::CameraController* controller = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::MeshRenderer* galaxyLayer = nullptr;
    Engine::MeshRenderer* sunSystemLayer = nullptr;
    Engine::MeshRenderer* planetLayer = nullptr;
    Engine::MeshRenderer* overlay = nullptr;
    Zephyn::PlanetStyleObject* style = nullptr;
    Engine::Material* backgroundMaterial = nullptr;
    Zephyn::SunSystemDataObject* systemData = nullptr;
    Zephyn::SunSystem* system = nullptr;
    Engine::GameObject* sun = nullptr;
    Zephyn::Planet* planet = nullptr;
};

}  // namespace CameraTest
