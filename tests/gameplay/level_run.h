#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "data/save_data.h"
#include "engine/core/engine.h"
#include "support/sandbox.h"

namespace level_test {

// A scene played in the real game, headless, from an empty data folder, by its solution
// script: the shipped templates and texts, a level table whose level 1 is the scene and whose
// level 2 is an empty scene to arrive at, and a start-up scene that enters level 1.
class LevelRun {
  public:
    LevelRun(const std::string& scene, double frameTime);

    // Scripts the scene's solution, then a wait of `nextTimeout` seconds for level 2, which a
    // script that falls short fails. False when the scene has no solution.
    bool ScriptSolution(double nextTimeout);
    // Plays `steps` (input script lines) instead.
    void Script(const std::string& steps);
    // Runs the game with the gameplay components; `extra` adds to the set-up.
    int Run(const std::function<void(engine::Engine&)>& extra = {});

    std::optional<SaveData> Save() const;
    std::string Log() const;

    app::CommandLine options;

  private:
    std::string scene_;
    testing_support::Sandbox folders_;
};

// Shrinks the headless window to 192 x 108: sprites are rasterised for the pixels they cover,
// and a replay draws every frame, the win's camera zoom at a new size each frame.
void ShrinkView(app::CommandLine& options);

// Twice a second, where every frog, snail and stone is and which gates are open, on stderr,
// for writing solutions (LEVEL_TRACE=1).
void TraceLevel(engine::Engine& e);

}  // namespace level_test
