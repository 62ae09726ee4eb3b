// The desktop's platform services: the stand-ins, with the system's browser and clipboard.
#include "engine/platform/desktop_effects.h"
#include "engine/platform/simulated_platform.h"

namespace engine::platform {

std::unique_ptr<PlatformServices> MakePlatformServices(Engine& engine, PlatformOptions options) {
    return std::make_unique<SimulatedPlatform>(engine, std::move(options),
                                               std::make_unique<SystemUrlOpener>(),
                                               std::make_unique<SdlClipboard>());
}

}  // namespace engine::platform
