#pragma once

#include "engine/platform/platform_options.h"
#include "engine/render/render_system.h"

namespace engine {
class Engine;
}

namespace app {

// What differs between the game's runs: the window and the platform stand-ins.
struct GameSetup {
    engine::RenderOptions render;
    engine::platform::PlatformOptions platform;
    // False: no sound mixer, not even a silent one (a process that forks copies of the game
    // cannot keep a mixing thread, whose lock a copy could find taken for ever).
    bool mixing = true;
};

// Assembles the game on an engine: every component type content may name, the renderer, the
// sound, the network, the animation system, the physics world, the level pieces and the
// platform SDKs. The game, its replays, the tests that boot it and the benchmarks all come
// through here, so that what the game registers is registered everywhere. A headless engine
// gets a headless renderer and a silent device, and its platform effects are recorded.
// Throws DisplayUnavailable (no window) and ContentError (bad physics settings).
engine::RenderSystem& InstallGame(engine::Engine& engine, GameSetup setup = {});

}  // namespace app
