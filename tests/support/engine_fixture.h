#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace testing_support {

// A folder that is removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::filesystem::path& relative, const std::string& contents) const;

  private:
    std::filesystem::path path_;
};

// Boots a headless engine on a fresh assets folder and data folder, with a fixed frame time,
// and captures the log (PONDHOP_TEST_LOG=1 also shows it).
class EngineFixture : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.02;

    EngineFixture();
    ~EngineFixture() override;

    void Asset(const std::filesystem::path& relative, const std::string& contents);
    engine::Engine& engine();
    engine::World& world() { return engine().world(); }
    // Ends the engine (as at the end of a run) and starts a new one on the same folders.
    void Restart();
    void Shutdown();

    void Step(int frames = 1);
    void StepSeconds(double seconds);

    const std::filesystem::path& assetsDir() const { return assets_.path(); }
    const std::filesystem::path& dataDir() const { return data_.path(); }
    engine::LogCapture& log() { return log_; }

    engine::EngineOptions options;

  private:
    TempDir assets_;
    TempDir data_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
