// The cost of one engine frame, empty and with many components that update.
#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace {

constexpr int kComponents = 1000;

// An Update that does nothing, so the frame's own per-component overhead is what is timed.
class IdleUpdate : public engine::Component {
  protected:
    void Update() override {}
};

// The frame with nothing in it: subtract it from the loaded frame to get the component cost.
void BM_FrameEmpty(benchmark::State& state) {
    bench_support::BenchEngine bench;
    engine::Engine& engine = bench.Start();
    for (auto _ : state) {
        engine.Step();
    }
}
BENCHMARK(BM_FrameEmpty);

void BM_FrameIdleComponents(benchmark::State& state) {
    bench_support::BenchEngine bench;
    engine::Engine& engine = bench.Start();
    for (int i = 0; i < kComponents; ++i) {
        engine.world().CreateObject("Idle").AddComponent<IdleUpdate>();
    }
    // The first frame runs Start; only steady frames are timed.
    engine.Step();
    for (auto _ : state) {
        engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
    // Whole frame time shared out over the components (inverted rate: seconds per component).
    state.counters["per_component"] = benchmark::Counter(
        kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameIdleComponents);

}  // namespace

BENCHMARK_MAIN();
