/*
 * Makes this platform's services, puts them in the engine's service registry and arranges for the
 * installed set to be stopped as the engine begins to shut down.
 */
#include "engine/platform/platform_services.h"

#include "engine/core/engine.h"
#include "engine/platform/platform_options.h"

namespace engine::platform {

PlatformServices& PlatformServices::Install(Engine& engine, PlatformOptions options) {
    // Must precede the move of the options below; a seed already given wins.
    if (!options.ads.seed && engine.options().seed) {
        options.ads.seed = *engine.options().seed;
    }
    auto& services = engine.services().Provide(MakePlatformServices(engine, std::move(options)));
    // Whichever services are installed then; stopping twice is harmless.
    engine.BeforeShutdown([&engine] {
        if (auto* installed = Find(engine)) {
            installed->Stop();
        }
    });
    return services;
}

PlatformServices* PlatformServices::Find(Engine& engine) {
    return engine.services().Find<PlatformServices>();
}

}  // namespace engine::platform
