#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/main_thread.h"

namespace web_test {

// Runs the main-thread queue until `done` holds. Bounded by a count of short sleeps (about
// 20 s), a limit that only a hang reaches; nothing is asserted about the time taken.
inline bool PumpUntil(engine::MainThreadQueue& queue, const std::function<bool()>& done) {
    for (int i = 0; i < 20'000; ++i) {
        queue.RunPending();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Runs the queue a few more times, for checks that something does NOT happen.
inline void PumpFor(engine::MainThreadQueue& queue, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        queue.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace web_test
