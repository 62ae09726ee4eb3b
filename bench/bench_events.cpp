// The cost of one trigger on the event bus and one SDK dispatch, each with ten listeners.
#include <benchmark/benchmark.h>

#include <any>
#include <string>

#include "bench_support.h"
#include "frame/event_center.h"
#include "frame/event_name.h"
#include "frame/sdk_event_dispatcher.h"

namespace {

constexpr int kListeners = 10;

// Each benchmark run gets its own engine: the singletons are reset when it shuts down, so
// listeners from an earlier run do not pile up.
void BM_EventTrigger(benchmark::State& state) {
    bench_support::BenchEngine bench;
    bench.Start();
    auto& events = EventCenter::Instance();
    int calls = 0;
    for (int i = 0; i < kListeners; ++i) {
        events.AddEventListener(EventName::GameStart, engine::Action([&calls] { ++calls; }));
    }
    for (auto _ : state) {
        events.EventTrigger(EventName::GameStart);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_EventTrigger);

void BM_EventTriggerFloat(benchmark::State& state) {
    bench_support::BenchEngine bench;
    bench.Start();
    auto& events = EventCenter::Instance();
    float sum = 0;
    for (int i = 0; i < kListeners; ++i) {
        events.AddEventListener<float>(EventName::LoadProgressUpdate,
                                       engine::ActionOf<float>([&sum](float v) { sum += v; }));
    }
    for (auto _ : state) {
        events.EventTrigger<float>(EventName::LoadProgressUpdate, 0.5f);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_EventTriggerFloat);

void BM_SDKDispatch(benchmark::State& state) {
    bench_support::BenchEngine bench;
    bench.Start();
    auto& sdk = SDKEventDispatcher::Instance();
    const std::string key = SDKEventDispatcher::AdShow;
    int calls = 0;
    for (int i = 0; i < kListeners; ++i) {
        sdk.AddEventListener(
            key, SDKEventDispatcher::OnActionHandler([&calls](const std::any&) { ++calls; }));
    }
    for (auto _ : state) {
        sdk.Dispatch(key, std::any{});
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_SDKDispatch);

}  // namespace

BENCHMARK_MAIN();
