#include "support/engine_fixture.h"

#include <cstdlib>

namespace testing_support {

EngineFixture::EngineFixture() {
    engine::Debug::SetConsoleEnabled(std::getenv("PONDHOP_TEST_LOG") != nullptr);
}

EngineFixture::~EngineFixture() {
    Shutdown();
    engine::Debug::SetConsoleEnabled(true);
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
