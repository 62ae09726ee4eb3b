// The win zoom of the shipped levels, drawn headless with the software renderer at 1280x720:
// the camera's orthographic size goes from the level's own to 3 and its position to the pond
// over 1 s, as the level controller moves it after the last frog. BM_WinZoom times each frame
// of one zoom and reports the slowest; BM_TenLevels plays levels 1 to 10 in a row (steady
// frames, the zoom, the win display) and reports the process's peak memory. Run them apart
// (--benchmark_filter), since the peak is the process's own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/install_game.h"
#include "bench_support.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace {

namespace fs = std::filesystem;

constexpr int kZoomFrames = 60;  // 1 s at the benchmark's 60 frames a second
constexpr float kZoomSize = 3;

class Levels : public bench_support::BenchEngine {
  public:
    Levels() {
        fs::path source(PONDHOP_SOURCE_ASSETS);
        LinkShipped(source);
        fs::create_directory_symlink(source / "Datas", assetsDir() / "Datas");
        for (int id = 1; id <= 10; ++id) {
            std::string scene = "Level" + std::to_string(id) + ".json";
            fs::copy_file(source / "Scenes" / scene, assetsDir() / "Scenes" / scene);
        }
        engine::Engine& e = Start();
        app::InstallGame(e);
    }

    bool Enter(int id) {
        if (!engine().scenes().LoadNow("Level" + std::to_string(id))) {
            return false;
        }
        Frames(30);
        return engine::Camera::main() != nullptr;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine().Step();
        }
    }

    // Moves the camera to frame `i` (1 to kZoomFrames) of the zoom that started at `from`.
    void ZoomTo(int i, float fromSize, engine::Vec3 from, engine::Vec3 to) {
        engine::Camera* camera = engine::Camera::main();
        float t = static_cast<float>(i) / kZoomFrames;
        camera->SetOrthographicSize(fromSize + (kZoomSize - fromSize) * t);
        camera->transform().SetPosition(from + (to - from) * t);
    }

    engine::Vec3 PondAt() {
        engine::GameObject* pond = engine().world().Find("Pond");
        engine::Vec3 at = pond ? pond->transform().position() : engine::Vec3{};
        return {at.x, at.y, -1};
    }

    double RasterMegabytes() {
#ifndef PONDHOP_BENCH_BEFORE
        return static_cast<double>(engine::RenderSystem::Find(engine())->RasterBytes()) / (1 << 20);
#else
        return 0;
#endif
    }
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_WinZoom(benchmark::State& state) {
    Levels levels;
    if (!levels.Enter(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the level does not load");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    float fromSize = camera->orthographicSize;
    engine::Vec3 from = camera->transform().position();
    engine::Vec3 to = levels.PondAt();
    double slowest = 0;
    int frame = 0;
    for (auto _ : state) {
        levels.ZoomTo(++frame, fromSize, from, to);
        auto start = std::chrono::steady_clock::now();
        levels.engine().Step();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["raster_mb"] = levels.RasterMegabytes();
    state.counters["peak_mb"] = PeakMegabytes();
}
BENCHMARK(BM_WinZoom)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->ArgName("level")
    ->Iterations(kZoomFrames)
    ->Unit(benchmark::kMillisecond);

void BM_TenLevels(benchmark::State& state) {
    for (auto _ : state) {
        Levels levels;
        for (int id = 1; id <= 10; ++id) {
            if (!levels.Enter(id)) {
                state.SkipWithError("a level does not load");
                return;
            }
            engine::Camera* camera = engine::Camera::main();
            float fromSize = camera->orthographicSize;
            engine::Vec3 from = camera->transform().position();
            engine::Vec3 to = levels.PondAt();
            for (int i = 1; i <= kZoomFrames; ++i) {
                levels.ZoomTo(i, fromSize, from, to);
                levels.engine().Step();
            }
            levels.Frames(3 * 60);  // the win display
        }
        state.counters["raster_mb"] = levels.RasterMegabytes();
    }
    state.counters["peak_mb"] = PeakMegabytes();
}
BENCHMARK(BM_TenLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
