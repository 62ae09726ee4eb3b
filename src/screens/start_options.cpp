/*
 * Hands the start options to the engine's services, which own the copy, and finds them there.
 */
#include "screens/start_options.h"

#include <memory>

#include "engine/core/engine.h"

const StartOptions* StartOptions::Find(engine::Engine& engine) {
    return engine.services().Find<StartOptions>();
}

void StartOptions::Provide(engine::Engine& engine, StartOptions options) {
    engine.services().Provide(std::make_unique<StartOptions>(options));
}
