// Frame cost of the engine core: a frame with many idle behaviours, copying a template, loading a
// large scene from JSON.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

// Carries one plain number and one object reference, so copying and loading meet both kinds of
// field. The type string must stay the same as the "type" that BM_LoadSceneJson writes into its
// text.
struct Idle : Behaviour {
    ZE_OBJECT(Idle, "Bench.Idle", Behaviour)
public:
    float speed = 1;
    Ref<Transform> target;
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("speed", speed);
        v("target", target);
    }
    void Update() override {}
};
ZE_REGISTER(Idle)

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    Testing::TestWorld world;
    for (int i = 0; i < state.range(0); ++i) world.Create("b")->AddComponent<Idle>();
    // One untimed step comes first, so whatever fresh components do on their first frame stays out
    // of the measured loop.
    world.Step();
    for (auto _ : state) Runtime::Step(1.0f / 30.0f);
    state.SetLabel("behaviours: " + std::to_string(state.range(0)));
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    Testing::TestWorld world;
    GameObject* root = world.Create("root");
    root->SetActive(false);
    // 99 children and the root make 100 objects, and 99 x 3 + 3 = 300 components. The children's
    // 297 references all point to the root's transform, inside the copied tree; the root's own
    // three have no target.
    for (int i = 0; i < 99; ++i) {
        GameObject* child = world.Create("child", root->transform());
        for (int c = 0; c < 3; ++c) child->AddComponent<Idle>()->target = root->transform();
    }
    for (int c = 0; c < 3; ++c) root->AddComponent<Idle>();
    for (auto _ : state) {
        GameObject* copy = Instantiate(root);
        benchmark::DoNotOptimize(copy);
        // Each copy is destroyed off the clock, so copies neither pile up in the world nor add
        // their destruction to the figure.
        state.PauseTiming();
        Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetLabel("100 objects x 3 components");
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneJson(benchmark::State& state) {
    Testing::TestWorld world;
    std::string text = "{\"objects\": [";
    for (int i = 0; i < 1000; ++i) {
        if (i) text += ",";
        // Objects take odd ids and components even ones, so none clash: i = 0 gives 1 and 2, i =
        // 999 gives 1999 and 2000. Every target refers to id 1, the first object.
        text += "{\"id\": " + std::to_string(i * 2 + 1) + ", \"name\": \"o" + std::to_string(i) +
                "\", \"position\": [1, 2, 3], \"components\": [{\"type\": \"Bench.Idle\", \"id\": " +
                std::to_string(i * 2 + 2) + ", \"speed\": 2, \"target\": {\"ref\": 1}}]}";
    }
    text += "]}";
    for (auto _ : state) {
        SceneData* scene = Scenes::Create("Bench", SceneKind::Normal);
        ContentLoader::ReadSceneJson(text, "bench.scene.json", scene);
        // Creating the scene is timed together with reading it; only the removal is not. Removing
        // it lets every iteration create "Bench" anew.
        state.PauseTiming();
        scene->roots.clear();
        Scenes::Remove(scene);
        state.ResumeTiming();
    }
    state.SetLabel("1,000 objects");
}
BENCHMARK(BM_LoadSceneJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
