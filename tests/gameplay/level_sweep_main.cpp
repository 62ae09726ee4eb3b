// The game as build/pondhop runs it, with the same command line and start-up, drawn into a small
// headless window so that a run takes a second: scripts/level-sweep plays every level's
// solution through the real start-up with it, for many seeds (LEVEL_TRACE=1: where every frog
// is, twice a second).
#include <variant>

#include "app/command_line.h"
#include "app/run_game.h"
#include "level_run.h"

int main(int argc, char** argv) {
    auto parsed = app::ParseCommandLine(argc, argv);
    if (auto* code = std::get_if<int>(&parsed)) {
        return *code;
    }
    auto& options = std::get<app::CommandLine>(parsed);
    level_test::ShrinkView(options);
    return app::RunGame(options, [](engine::Engine& e) {
        e.AddHook(engine::Phase::Render, [&e] { level_test::TraceLevel(e); });
    });
}
