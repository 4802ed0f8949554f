// The tween scheduler's per-frame pass with many running tweens: the target is at most 50 ns per
// running tween per frame. The tweens ease with sine in-out and write their value into a field, as
// owners do; the tracker variant adds the stop check every tracker tick carries.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"

namespace {

using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween ends while the benchmark runs.
constexpr float kForever = 1.0e9f;

void Report(benchmark::State& state, int tweens) {
    state.counters["tweens"] = tweens;
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(tweens), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_TickerStep(benchmark::State& state) {
    Engine::Debug::SetEcho(false);
    Engine::Testing::TestWorld world;
    auto* ticker = world.Create("Ticker")->AddComponent<Ticker>();
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* slot = &values[static_cast<size_t>(i)];
        Ticker::Tween(kForever, Easing::SineEaseInOut, [slot](float v) { *slot = v; });
    }
    ticker->Step(kFrame);  // place them
    for (auto _ : state) {
        ticker->Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, count);
}
BENCHMARK(BM_TickerStep)->Arg(1000)->Arg(10000);

void BM_TickerStepTracked(benchmark::State& state) {
    Engine::Debug::SetEcho(false);
    Engine::Testing::TestWorld world;
    auto* ticker = world.Create("Ticker")->AddComponent<Ticker>();
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count));
    std::vector<Ticker::Tracker> trackers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* slot = &values[static_cast<size_t>(i)];
        trackers[static_cast<size_t>(i)].Tween(kForever, Easing::SineEaseInOut, [slot](float v) { *slot = v; });
    }
    ticker->Step(kFrame);
    for (auto _ : state) {
        ticker->Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, count);
}
BENCHMARK(BM_TickerStepTracked)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
