// The frame loop of a program that owns its thread.
#include <chrono>
#include <thread>

#include "engine/core/engine.h"

namespace engine {

int Engine::Run() {
    using Clock = std::chrono::steady_clock;
    while (!quit_) {
        auto begin = Clock::now();
        Step();
        if (options_.frames && time_.frameCount() >= *options_.frames) {
            break;
        }
        // Windowed runs keep to the target frame rate; headless runs go as fast as they can.
        if (!options_.headless && time_.targetFrameRate() > 0) {
            auto frame = std::chrono::duration<double>(1.0 / time_.targetFrameRate());
            std::this_thread::sleep_until(begin +
                                          std::chrono::duration_cast<Clock::duration>(frame));
        }
    }
    return quit_.value_or(0);
}

}  // namespace engine
