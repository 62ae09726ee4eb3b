/*
 * Parses the arguments, then runs the game or leaves with the parser's exit code.
 */
#include <variant>

#include "app/command_line.h"
#include "app/run_game.h"

int main(int argc, char** argv) {
    auto parsed = app::ParseCommandLine(argc, argv);
    if (auto* code = std::get_if<int>(&parsed)) {
        return *code;
    }
    return app::RunGame(std::get<app::CommandLine>(parsed));
}
