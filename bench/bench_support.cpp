/*
 * Builds throwaway folders under the system's temporary path and starts a headless engine on them.
 * The folders exist before Start makes the engine, and the destructor lets the engine go first, so
 * it never outlives its assets or data.
 */
#include "bench_support.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"

namespace bench_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "pondhop-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

void TempDir::Write(const fs::path& relative, const std::string& contents) const {
    fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

BenchEngine::BenchEngine() {
    // Engine logs would interleave with the benchmark table.
    engine::Debug::SetConsoleEnabled(false);
    fs::create_directories(assets_.path() / "Scenes");
    fs::create_directories(assets_.path() / "Resources");
}

BenchEngine::~BenchEngine() {
    engine_.reset();
}

engine::Engine& BenchEngine::Start() {
    engine::EngineOptions options;
    options.assetsDir = assets_.path();
    options.dataDir = data_.path();
    options.headless = true;
    options.fixedDt = 1.0 / 60;
    options.seed = 1;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    return *engine_;
}

}  // namespace bench_support
