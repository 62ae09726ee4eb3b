// The win of the shipped levels, drawn headless with the software renderer at 1280x720, as the
// game plays it: every frog of the level is taken by the pool, so the level controller zooms
// the camera to the pond, starts the pool's win display and moves on 4 s later.
// BM_WinZoom keeps to 60 frames a second, as a windowed run does, and times each frame from the
// last frog to a second after the zoom (the sprites settle to sharp rasters by then) and reports
// the mean and slowest frame (ZOOM_FRAMES=1 lists every frame's time on stderr), in wall time and
// in the main thread's own CPU time (which a busy machine disturbs less); BM_TenLevels plays
// levels 1 to 10 in a row through their wins and the transitions between them and reports the
// process's peak memory after each level. Run them apart (--benchmark_filter), since the peak
// is the process's own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/install_game.h"
#include "bench_support.h"
#include "data/player_data_mgr.h"
#include "engine/core/engine.h"
#include "engine/platform/heap_tuning.h"
#include "engine/render/render_system.h"
#include "frame/scenes_mgr.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"
#include "gameplay/gameplay_outlets.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFps = 60;
constexpr auto kFrame = std::chrono::microseconds(1'000'000 / kFps);
constexpr int kLevels = 10;
// The zoom's second and a second of settling after it, by which every sharp raster is in.
constexpr int kWinFrames = kFps * 2;
// Frames a level may take from its win to the next level's start: the 4 s wait and the
// transition, with room to spare.
constexpr int kMoveOnFrames = kFps * 10;

std::string SceneOf(int id) {
    return "Level" + std::to_string(id);
}

class Levels : public bench_support::BenchEngine {
  public:
    Levels() {
        engine::platform::KeepLargeBuffersApart();  // as the game does
        fs::path source(PONDHOP_SOURCE_ASSETS);
        LinkShipped(source);
        fs::create_directory_symlink(source / "Datas", assetsDir() / "Datas");
        // The last level moves on to the one after it.
        for (int id = 1; id <= kLevels + 1; ++id) {
            std::string scene = SceneOf(id) + ".json";
            fs::copy_file(source / "Scenes" / scene, assetsDir() / "Scenes" / scene);
        }
        engine::Engine& e = Start();
        app::InstallGame(e);
        // No ad network and no report server: an interstitial that cannot be shown answers at
        // once, as the SDK does then.
        GameplayOutlets& outlets = GameplayOutlets::Of(e);
        outlets.showInterstitial = [](const ADInterstitialCallBack& callBack) {
            callBack(InterstitialAdCallBack::OnNotLoaded);
        };
        outlets.sendLevelPoint = [](std::int32_t, std::int32_t, std::int32_t) {};
    }

    // Loads level `id` as the one being played and lets it start.
    bool Enter(int id) {
        PlayerDataMgr::Instance().SetPlayingLevel(id);
        if (!engine().scenes().LoadNow(SceneOf(id))) {
            return false;
        }
        Frames(kFps / 2);
        return Started(id);
    }

    bool Started(int id) {
        return engine().scenes().IsActive(SceneOf(id)) && GameMgr::Instance().Pool() &&
               !GameMgr::Instance().FrogList().empty();
    }

    // The pool takes every frog, as when each lands in it; the last one wins the level.
    void Win() {
        GameMgr& level = GameMgr::Instance();
        WaterPool* pool = level.Pool();
        for (const auto& frog : level.FrogList()) {
            if (frog && frog->gameObject().activeSelf()) {
                pool->TakingFrog(frog.get());
            }
        }
    }

    // Plays on until level `id` is up and started; false when it does not come.
    bool AwaitLevel(int id) {
        for (int i = 0; i < kMoveOnFrames; ++i) {
            engine().Step();
            if (engine().scenes().IsActive(SceneOf(id)) && !ScenesMgr::Instance().InTransition()) {
                Frames(kFps / 2);
                return Started(id);
            }
        }
        return false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine().Step();
        }
    }

    double RasterMegabytes() {
        return static_cast<double>(engine::RenderSystem::Find(engine())->RasterBytes()) / (1 << 20);
    }
};

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_WinZoom(benchmark::State& state) {
    Levels levels;
    if (!levels.Enter(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the level does not start");
        return;
    }
    levels.Win();
    double slowest = 0;
    int slowestFrame = 0;
    double total = 0;
    double slowestCpu = 0;
    double totalCpu = 0;
    int frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double startCpu = ThreadMilliseconds();
        levels.engine().Step();

        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        double cpu = ThreadMilliseconds() - startCpu;
        // At the game's pace, as a windowed run keeps it.
        std::this_thread::sleep_until(start + kFrame);
        total += took.count();
        totalCpu += cpu;
        slowestCpu = std::max(slowestCpu, cpu);
        ++frames;
        if (took.count() > slowest) {
            slowest = took.count();
            slowestFrame = frames;
        }
        if (std::getenv("ZOOM_FRAMES")) {
            std::fprintf(stderr, "frame %d %.2f ms, cpu %.2f ms\n", frames, took.count(), cpu);
        }
    }
    state.counters["mean_ms"] = total / std::max(frames, 1);
    state.counters["slowest_ms"] = slowest;
    state.counters["slowest_frame"] = slowestFrame;
    state.counters["mean_cpu_ms"] = totalCpu / std::max(frames, 1);
    state.counters["slowest_cpu_ms"] = slowestCpu;
    state.counters["raster_mb"] = levels.RasterMegabytes();
    state.counters["peak_mb"] = PeakMegabytes();
}
BENCHMARK(BM_WinZoom)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->ArgName("level")
    ->Iterations(kWinFrames)
    ->Unit(benchmark::kMillisecond);

void BM_TenLevels(benchmark::State& state) {
    for (auto _ : state) {
        Levels levels;
        if (!levels.Enter(1)) {
            state.SkipWithError("level 1 does not start");
            return;
        }
        for (int id = 1; id <= kLevels; ++id) {
            levels.Win();
            if (!levels.AwaitLevel(id + 1)) {
                state.SkipWithError(("the game does not move on from " + SceneOf(id)).c_str());
                return;
            }
            char name[32];
            std::snprintf(name, sizeof name, "peak_mb_%02d", id);
            state.counters[name] = PeakMegabytes();
        }
        state.counters["raster_mb"] = levels.RasterMegabytes();
        state.counters["rss_mb"] = ResidentMegabytes();
    }
    state.counters["peak_mb"] = PeakMegabytes();
}
BENCHMARK(BM_TenLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
