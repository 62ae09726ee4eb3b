/*
 * Runs an engine frame by frame for tests, with log output chosen by an environment variable.
 */
#include "support/engine_fixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testing_support {

EngineFixture::EngineFixture() {
    bool show = std::getenv("PONDHOP_TEST_LOG") != nullptr;
    engine::Debug::SetConsoleEnabled(show);
    engine::Debug::SetVerbose(show);
}

// The log capture is declared after the sandbox and so dies first; ending the engine here lets it
// still catch the shutdown lines.
EngineFixture::~EngineFixture() {
    Shutdown();
    engine::Debug::SetConsoleEnabled(true);
    engine::Debug::SetVerbose(false);
}

void EngineFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine().Step();
    }
}

void EngineFixture::StepSeconds(double seconds) {
    // Adding a half rounds to the nearest frame: 0.1 s gives 5.5, cut to 5.
    Step(static_cast<int>(seconds / kDt + 0.5));
}

bool EngineFixture::StepUntil(const std::function<bool()>& done) {
    constexpr int kMaxPolls = 10'000;
    for (int i = 0; i < kMaxPolls; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    return done();
}

}  // namespace testing_support
