#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class Engine;
}

// What the command line asks of the start-up flow; an engine service, absent for a plain run.
struct StartOptions {
    // --level N: enter level N as if it had been chosen on the level select.
    std::optional<std::int32_t> level;

    // The run's options, or null when nobody set any.
    static const StartOptions* Find(engine::Engine& engine);
    static void Provide(engine::Engine& engine, StartOptions options);
};
