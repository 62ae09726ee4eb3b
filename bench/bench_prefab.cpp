// The cost of making (and of tearing down) a live copy of a 50-object prefab.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "frame/res_mgr.h"

namespace {

constexpr int kBranches = 7;
constexpr int kLeaves = 6;
constexpr int kObjects = 1 + kBranches + kBranches * kLeaves;  // 50
static_assert(kObjects == 50);

// A content component with a couple of fields, so instantiation also sets fields.
class Lily : public engine::Component {
  public:
    static void Fields(engine::FieldTable& t) {
        t.Add("speed", &Lily::speed);
        t.Add("hops", &Lily::hops);
    }
    float speed = 0;
    int hops = 0;
};

engine::Json Node(const std::string& name, int index) {
    engine::Json node = {{"name", name}, {"position", {index, -index}}};
    // Every other object carries the component: a mix of plain and configured objects.
    if (index % 2 == 0) {
        node["components"] =
            engine::Json::array({{{"type", "Lily"}, {"speed", 1.5 + index}, {"hops", index}}});
    }
    return node;
}

std::string TreeJson() {
    int index = 0;
    engine::Json root = Node("Tree", index++);
    root["children"] = engine::Json::array();
    for (int b = 0; b < kBranches; ++b) {
        engine::Json branch = Node("Branch" + std::to_string(b), index++);
        branch["children"] = engine::Json::array();
        for (int l = 0; l < kLeaves; ++l) {
            branch["children"].push_back(Node("Leaf" + std::to_string(l), index++));
        }
        root["children"].push_back(std::move(branch));
    }
    return root.dump();
}

// An engine with the prefab written and already compiled, so only instantiation is timed.
class PrefabBench {
  public:
    PrefabBench() {
        bench_.Asset("Resources/Bench/Tree.json", TreeJson());
        engine_ = &bench_.Start();
        engine_->components().Register<Lily>("Lily");
        Destroy(Load());
    }
    engine::GameObject* Load() { return ResMgr::Instance().Load<engine::GameObject>(kPath); }
    void Destroy(engine::GameObject* tree) {
        if (tree) {
            engine_->world().Destroy(*tree);
        }
        engine_->world().FlushDestroyed();
    }
    // A missing or short copy would make the timing meaningless.
    bool Check(benchmark::State& state) {
        engine::GameObject* tree = Load();
        bool ok = tree && engine_->world().ObjectCount() == kObjects &&
                  tree->GetComponentsInChildren<Lily>().size() == kObjects / 2;
        Destroy(tree);
        if (!ok) {
            state.SkipWithError("the prefab did not load as 50 objects, half with Lily");
        }
        return ok;
    }
    bool Leaked() const { return engine_->world().ObjectCount() != 0; }

  private:
    static constexpr const char* kPath = "Bench/Tree";
    bench_support::BenchEngine bench_;
    engine::Engine* engine_ = nullptr;
};

void Finish(benchmark::State& state, const PrefabBench& bench) {
    if (bench.Leaked()) {
        state.SkipWithError("objects were left behind");
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_PrefabInstantiate(benchmark::State& state) {
    PrefabBench bench;
    if (!bench.Check(state)) {
        return;
    }
    for (auto _ : state) {
        engine::GameObject* tree = bench.Load();
        benchmark::DoNotOptimize(tree);
        state.PauseTiming();
        bench.Destroy(tree);
        state.ResumeTiming();
    }
    Finish(state, bench);
}
BENCHMARK(BM_PrefabInstantiate)->Unit(benchmark::kMicrosecond);

void BM_PrefabDestroy(benchmark::State& state) {
    PrefabBench bench;
    if (!bench.Check(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* tree = bench.Load();
        state.ResumeTiming();
        bench.Destroy(tree);
    }
    Finish(state, bench);
}
BENCHMARK(BM_PrefabDestroy)->Unit(benchmark::kMicrosecond);

// Both halves with no pausing, whose own overhead blurs the split figures a little.
void BM_PrefabRoundTrip(benchmark::State& state) {
    PrefabBench bench;
    if (!bench.Check(state)) {
        return;
    }
    for (auto _ : state) {
        bench.Destroy(bench.Load());
    }
    Finish(state, bench);
}
BENCHMARK(BM_PrefabRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
