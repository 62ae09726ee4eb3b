#pragma once

#include <functional>

#include "app/command_line.h"

namespace app {

// Runs the game as the command line asks: the engine with its renderer and sound, an input
// script, screenshots, then the first scene until the run ends. Returns the exit code; every
// failure to start is one line on stderr. `prepare` (tests) runs before the first scene.
int RunGame(const CommandLine& options, const std::function<void(engine::Engine&)>& prepare = {});

}  // namespace app
