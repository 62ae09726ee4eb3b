#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/sandbox.h"

namespace testing_support {

// Boots a headless engine on fresh assets and data folders, with a fixed frame time, and
// captures the log (PONDHOP_TEST_LOG=1 also shows it). Set `options` before the first use of
// engine().
class EngineFixture : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.02;

    EngineFixture();
    ~EngineFixture() override;

    void Asset(const std::filesystem::path& relative, const std::string& contents) {
        sandbox_.Asset(relative, contents);
    }
    std::string CopyTransitionUi(const std::filesystem::path& source) {
        return sandbox_.CopyTransitionUi(source);
    }
    engine::Engine& engine() { return sandbox_.engine(); }
    engine::World& world() { return engine().world(); }
    void Restart() { sandbox_.Restart(); }
    void Shutdown() { sandbox_.Shutdown(); }

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps frames, sleeping a millisecond between them for what other threads deliver, until
    // `done` holds. Bounded by a count that only a hang reaches; nothing is said about time.
    bool StepUntil(const std::function<bool()>& done);

    const std::filesystem::path& assetsDir() const { return sandbox_.assetsDir(); }
    const std::filesystem::path& dataDir() const { return sandbox_.dataDir(); }
    engine::LogCapture& log() { return log_; }

  private:
    Sandbox sandbox_{kDt};
    engine::LogCapture log_;

  protected:
    engine::EngineOptions& options = sandbox_.options;
};

}  // namespace testing_support
