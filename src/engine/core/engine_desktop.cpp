// The engine's core the desktop's way: a frame loop that owns its thread, and content that is
// the files of the assets folder.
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
