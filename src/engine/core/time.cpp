#include "engine/core/time.h"

#include <algorithm>

namespace engine {

int Time::BeginFrame(double realDelta) {
    realDelta = std::clamp(realDelta, 0.0, kMaxDelta);
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    deltaTime_ = hidden_ ? 0.0 : realDelta * static_cast<double>(timeScale_);
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // A little slack, so that 0.02 s frames make exactly one step each despite rounding.
    while (fixedAccumulator_ + 1e-9 >= kFixedDeltaTime) {
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    return steps;
}

}  // namespace engine
