// The engine's core the desktop's way: a frame loop that owns its thread, and content that is
// the files of the assets folder.
#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/files.h"

namespace engine {

std::shared_ptr<const ContentSource> Engine::PlatformContent() {
    return std::make_shared<FolderContent>();
}

int Engine::Run() {
    using Clock = std::chrono::steady_clock;
    while (!quit_) {
        auto begin = Clock::now();
        Step();
        if (options_.frames && time_.frameCount() >= *options_.frames) {
            break;
        }
        // Windowed runs keep to the target frame rate, or rest while the picture stands still;
        // headless runs go as fast as they can.
        if (!options_.headless && time_.targetFrameRate() > 0) {
            bool rest = resting();
            int rate = rest ? std::min(FramePace::kRestingRate, time_.targetFrameRate())
                            : time_.targetFrameRate();
            auto until = begin + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(1.0 / rate));
            if (rest && pace_.wait()) {
                pace_.wait()(until);
            } else {
                std::this_thread::sleep_until(until);
            }
        }
    }
    return quit_.value_or(0);
}

}  // namespace engine
