// One frame of the sun-system view on the demo pack: the first system's three planets on their
// rings (480 dots from the pack's pool), idling and spinning, the first one completed and orbiting
// with its ring gathering and its rhythm playing, the second core beating on the half notes, and
// the rings' dots always in the middle of a zoom move. The target is at most 0.66 ms per frame.
// The frame is the whole headless frame: game logic plus the offline mix of its samples.
#include <benchmark/benchmark.h>

#include <string>

#include "audio/EventFunnel.h"
#include "audio/Metronome.h"
#include "audio/SamplePlayer.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetOrbitDotPool.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

constexpr float kFrame = 1.0f / 30.0f;

// The view's state as the planets see it, without the rest of its entry.
class BenchPlanetSelect : public Zephyn::GameStates::StatePlanetSelect {
    ZE_OBJECT(BenchPlanetSelect, "Bench.BenchPlanetSelect", Zephyn::GameStates::StatePlanetSelect)

public:
    void OnEnterState() override {}
    void OnExitState() override {}
    void OnStateUpdate(float) override {}
};

void BM_PlanetSelectFrame(benchmark::State& state) {
    Engine::Debug::SetEcho(false);
    Heddlow::SaveGameHandler::ClearCache();
    Engine::Testing::TestWorld world;
    Engine::Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);

    GameObject* systems = world.Create("Systems");
    systems->AddComponent<Heddlow::Utilities::Ticker>();
    systems->AddComponent<Zephyn::AudioSystem::Metronome>()->Init();
    systems->AddComponent<Zephyn::AudioSystem::SamplePlayer>();
    systems->AddComponent<Zephyn::EventFunnel>();
    GameObject* progress = world.Create("Progress");
    progress->SetActive(false);
    Zephyn::ProgressHandler* store = progress->AddComponent<Zephyn::ProgressHandler>();
    progress->SetActive(true);

    GameObject* rig = world.Create("CameraRig");
    auto* camera = world.Create("Camera", rig->transform())->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 30.0f;
    rig->transform()->SetPosition(Vector3(0.0f, 0.0f, -150.0f));
    rig->AddComponent<Zephyn::CameraController>()->Init();

    GameObject* rootObject = world.Create("GameHandler");
    world.Create("StatePlanetSelect", rootObject->transform())->AddComponent<BenchPlanetSelect>();
    auto* root = rootObject->AddComponent<Zephyn::GameHandler>();
    root->ChangeState<BenchPlanetSelect>();

    auto* poolTemplate = Engine::Assets::Load<Zephyn::PlanetOrbitDotPool>("world/planets/PlanetOrbitDotPool.prefab.json");
    auto* ringTemplate = Engine::Assets::Load<Zephyn::OrbitPlanet>("world/planets/OrbitPlanet.prefab.json");
    if (!poolTemplate || !ringTemplate) {
        state.SkipWithError("the demo pack is missing from the build tree");
        return;
    }
    Engine::Instantiate(poolTemplate);

    auto* data = Engine::ScriptableObject::CreateInstance<Zephyn::SunSystemDataObject>();
    data->defaultSunColor = Engine::Color(1.0f, 0.78f, 0.36f, 1.0f);
    auto* system = world.Create("Kalimba")->AddComponent<Zephyn::SunSystem>();
    system->sunSystemData = data;
    root->SetCurrentSunSystem(system);

    const char* names[] = {"Tinewood", "Hollowlog", "Reedsong"};
    std::vector<Engine::Ref<Zephyn::Planet>> planets;
    for (int i = 0; i < 3; ++i) {
        auto* planetTemplate = Engine::Assets::Load<Zephyn::Planet>(std::string("world/planets/") + names[i] + ".prefab.json");
        if (!planetTemplate) {
            state.SkipWithError("a planet of the demo pack is missing");
            return;
        }
        if (i == 0) {
            const std::string id = planetTemplate->PlanetID();
            store->RegisterPlanetCompleted(id);
            store->RegisterPlanetCompletedFully(id);
        }
        Zephyn::OrbitPlanet* ring = Engine::Instantiate(ringTemplate, system->transform());
        Zephyn::Planet* planet = Engine::Instantiate(planetTemplate, ring->transform());
        planet->SetPlanetOrbit(ring);
        planet->indexInSunSystem = i;
        planet->Init(system);
        planet->SetOrbitDistance(8.0f * float(i + 1) + 5.0f);
        // Slow enough that the first ring is still gathering when the run ends.
        planet->SetOrbitSpeed(i == 0 ? 0.5f : 20.0f);
        planet->SetLocalPosition(Vector3(0.0f, float(i + 1) * 5.0f + 10.0f, 0.0f));
        planet->SetIsRendering(true);
        planet->Show();
        planets.emplace_back(planet);
    }
    system->SetLoadedPlanets(planets);
    planets[0]->OrbitPlanet()->BeginOrbit();
    planets[0]->PlayOrbitAudio();
    planets[1]->SetCoreBeating(true);
    world.StepFrames(3, kFrame);

    int frame = 0;
    for (auto _ : state) {
        // The dots are always part way through a move, as in the view's transitions.
        if (frame++ % 45 == 0)
            for (const auto& planet : planets) planet->OrbitPlanet()->ZoomFromPlanet();
        world.Step(kFrame);
    }
    int dots = 0;
    for (const auto& planet : planets) dots += int(planet->OrbitPlanet()->OrbitDots().size());
    state.counters["dots"] = dots;
    state.counters["gathering"] = planets[0]->OrbitPlanet()->IsDrawingOrbitPath() ? 1 : 0;
    Heddlow::SaveGameHandler::ClearCache();
}
BENCHMARK(BM_PlanetSelectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
