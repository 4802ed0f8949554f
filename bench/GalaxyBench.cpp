// The galaxy view and a sun-system load on the demo pack.
//
// GalaxyFrame: one frame of the galaxy view with every sun and its ring, the first system completed
// so that its sun orbits through its victory lap while its ring gathers. The target is at most
// 0.66 ms of game logic per frame; the benchmark steps 150 frames (5 s at 30 fps, the whole lap)
// and reports the mean and the slowest frame.
//
// SunSystemLoad: the root's load of the first system from its template, from the request to its
// done callback. The target is at most 100 ms of main-thread work in all (the 0.5 s wait before the
// instantiation passes on simulated time and costs only its frames) and no frame above 33 ms. Each
// run starts cold: a fresh world whose asset store must read the templates again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasScaler.h"
#include "flow/GameHandler.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/GalaxyObject.h"
#include "world/OrbitSun.h"
#include "world/SunSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time in seconds: on a shared machine the slowest frame by the wall clock
// also counts the time the scheduler gave to others.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
constexpr float kFrame = 1.0f / 30.0f;

// The game scene's pieces the galaxy view needs, on the demo pack.
struct GalaxyScene {
    Engine::Testing::TestWorld world;
    Zephyn::GameHandler* root = nullptr;
    Zephyn::ProgressHandler* progress = nullptr;
    Zephyn::GalaxyManager* galaxy = nullptr;
    Zephyn::GalaxyObject* main = nullptr;

    GalaxyScene() {
        Engine::Debug::SetEcho(false);
        Heddlow::SaveGameHandler::ClearCache();
        Engine::Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        Engine::Screen::SetSize(1920, 1080);
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        progress = world.Create("Progress")->AddComponent<Zephyn::ProgressHandler>();
        Engine::GameObject* rootObject = world.Create("GameHandler");
        world.Create("StateSunSelect", rootObject->transform())->AddComponent<Zephyn::StateSunSelect>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        Engine::GameObject* rig = world.Create("CameraRig");
        rig->AddComponent<Zephyn::CameraController>()->SetOrthoSize(110.0f);
        Engine::GameObject* eye = world.Create("Camera", rig->transform());
        auto* camera = eye->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 110.0f;
        eye->transform()->SetPosition({0, 0, -100});
        Engine::GameObject* ui = world.Create("UI");
        ui->SetActive(false);
        Engine::GameObject* group = world.Create("Landscape", ui->transform());
        auto* scaler = group->AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = 0.5f;
        auto* handler = ui->AddComponent<Zephyn::UI::UIHandler>();
        handler->uiLandscape = group->AddComponent<Zephyn::UI::UIGroupBase>();
        ui->SetActive(true);
        Engine::GameObject* manager =
            Engine::Instantiate(Engine::Assets::Load<Engine::GameObject>("world/galaxy/GalaxyManager.prefab.json"));
        galaxy = manager ? manager->GetComponent<Zephyn::GalaxyManager>() : nullptr;
        main = Engine::Assets::Load<Zephyn::GalaxyObject>("world/galaxy/MainGalaxy.asset.json");
        world.Step(kFrame);
        if (root && main) root->SetCurrentGalaxy(main);
    }
    ~GalaxyScene() { Heddlow::SaveGameHandler::ClearCache(); }
    bool ok() const { return galaxy && main && main->sunSystems.size() == 4; }
};

void ReportFrames(benchmark::State& state, double totalSeconds, double slowestSeconds, double slowestCpu, int frames) {
    state.counters["mean_ms"] = frames ? totalSeconds * 1000.0 / frames : 0.0;
    state.counters["max_ms"] = slowestSeconds * 1000.0;
    state.counters["max_cpu_ms"] = slowestCpu * 1000.0;
}

void BM_GalaxyFrame(benchmark::State& state) {
    GalaxyScene scene;
    if (!scene.ok()) {
        state.SkipWithError("the demo pack's galaxy did not load");
        return;
    }
    scene.progress->RegisterSunSystemCompleted(scene.main->sunSystems[0].sunSystemDataObject->systemID);
    scene.galaxy->Show();
    scene.root->ChangeState<Zephyn::StateSunSelect>();
    scene.galaxy->UpdateSunCompleted();
    scene.galaxy->EnterGalaxy();
    scene.galaxy->UpdateSunsUnlocked();
    // The fly-in; the lap and the gathering start as it ends.
    for (int i = 0; i < 36; ++i) scene.world.Step(kFrame);
    double total = 0.0, slowest = 0.0, slowestCpu = 0.0;
    int frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = ThreadSeconds();
        scene.world.Step(kFrame);
        slowestCpu = std::max(slowestCpu, ThreadSeconds() - cpuStart);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        slowest = std::max(slowest, seconds);
        ++frames;
    }
    ReportFrames(state, total, slowest, slowestCpu, frames);
    // The first sun orbited, and its ring gathered its dots onto the circle within the frames.
    Zephyn::SunObject* first = scene.galaxy->suns[0].get();
    state.counters["orbiting"] = first->IsInOrbit() ? 1 : 0;
    state.counters["gathered"] = first->orbitSun && first->orbitSun->CircleComplete() ? 1 : 0;
    size_t dots = 0;
    for (const auto& sun : scene.galaxy->suns)
        if (sun && sun->orbitSun) dots += sun->orbitSun->orbitDots.size();
    state.counters["dots"] = double(dots);
}
BENCHMARK(BM_GalaxyFrame)->UseManualTime()->Iterations(150)->Unit(benchmark::kMicrosecond);

void BM_SunSystemLoad(benchmark::State& state) {
    double worstTotal = 0.0, worstFrame = 0.0, worstCpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<GalaxyScene>();
        if (!scene->ok()) {
            state.ResumeTiming();
            state.SkipWithError("the demo pack's galaxy did not load");
            return;
        }
        Zephyn::SunSystem* templ = scene->main->sunSystems[0].sunSystem.get();
        state.ResumeTiming();
        bool done = false;
        double total = 0.0, slowest = 0.0;
        const double cpuStart = ThreadSeconds();
        auto start = Clock::now();
        scene->root->ActivateSunSystem(templ, true, false, false, [&] { done = true; });
        total += std::chrono::duration<double>(Clock::now() - start).count();
        for (int frame = 0; !done && frame < 300; ++frame) {
            start = Clock::now();
            scene->world.Step(kFrame);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            total += seconds;
            slowest = std::max(slowest, seconds);
        }
        state.SetIterationTime(total);
        worstCpu = std::max(worstCpu, ThreadSeconds() - cpuStart);
        worstTotal = std::max(worstTotal, total);
        worstFrame = std::max(worstFrame, slowest);
        if (!done) state.SkipWithError("the load did not finish");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["worst_total_ms"] = worstTotal * 1000.0;
    state.counters["worst_frame_ms"] = worstFrame * 1000.0;
    state.counters["worst_total_cpu_ms"] = worstCpu * 1000.0;
}
BENCHMARK(BM_SunSystemLoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
