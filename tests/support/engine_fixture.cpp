#include "support/engine_fixture.h"

#include <cstdlib>
#include <fstream>

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pondhop-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::Write(const fs::path& relative, const std::string& contents) const {
    fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

EngineFixture::EngineFixture() {
    engine::Debug::SetConsoleEnabled(std::getenv("PONDHOP_TEST_LOG") != nullptr);
    fs::create_directories(assets_.path() / "Scenes");
    fs::create_directories(assets_.path() / "Resources");
    options.assetsDir = assets_.path();
    options.dataDir = data_.path();
    options.headless = true;
    options.fixedDt = kDt;
    options.seed = 1;
}

EngineFixture::~EngineFixture() {
    engine_.reset();
    engine::Debug::SetConsoleEnabled(true);
}

void EngineFixture::Asset(const fs::path& relative, const std::string& contents) {
    assets_.Write(relative, contents);
    if (engine_) {
        engine_->resources().Rescan();
    }
}

engine::Engine& EngineFixture::engine() {
    if (!engine_) {
        engine_ = std::make_unique<engine::Engine>(options);
    }
    return *engine_;
}

void EngineFixture::Restart() {
    engine_.reset();
    engine();
}

void EngineFixture::Shutdown() {
    engine_.reset();
}

void EngineFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine().Step();
    }
}

void EngineFixture::StepSeconds(double seconds) {
    Step(static_cast<int>(seconds / kDt + 0.5));
}

}  // namespace testing_support
