#pragma once

#include "app/script_runner.h"

namespace app {

// What an input script needs of the running game: taps on interface controls land on their
// centre, a control takes input when it is interactable and on top there, world points go
// through the main camera, screenshots through the render system.
ScriptRunner::Hooks GameScriptHooks(engine::Engine& engine);

}  // namespace app
