#pragma once

#include <optional>
#include <string>
#include <variant>

#include "engine/core/engine.h"

namespace app {

struct CommandLine {
    engine::EngineOptions engine;
    std::string logFile;
};

// Parses the arguments. On --help, or on an error, prints what to say and returns the exit
// code to leave with instead.
std::variant<CommandLine, int> ParseCommandLine(int argc, char** argv);

}  // namespace app
