// The browser's platform services: the stand-ins, with the page's tabs and clipboard.
#include "engine/platform/browser_effects.h"
#include "engine/platform/simulated_platform.h"

namespace engine::platform {

std::unique_ptr<PlatformServices> MakePlatformServices(Engine& engine, PlatformOptions options) {
    return std::make_unique<SimulatedPlatform>(engine, std::move(options),
                                               std::make_unique<BrowserUrlOpener>(),
                                               std::make_unique<BrowserClipboard>());
}

}  // namespace engine::platform
