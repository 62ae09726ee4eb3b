#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/fields_fwd.h"
#include "engine/platform/ad_settings.h"
#include "engine/render/render_system.h"

namespace app {

struct Screenshot {
    std::int64_t frame = 0;
    std::filesystem::path file;
};

// The range of --fixed-dt, in seconds.
inline constexpr double kMinFixedDt = 1e-4;
inline constexpr double kMaxFixedDt = 1;

struct CommandLine {
    engine::EngineOptions engine;
    std::string logFile;
    std::filesystem::path script;
    std::vector<Screenshot> screenshots;
    std::filesystem::path fontPath;
    bool software = false;
    // The window's first size (replays and previews shrink it; no flag sets it).
    engine::WindowSize window;
    // False: frames are played but not drawn, and no sound is mixed (the solver, which forks
    // the game; no flag sets it).
    bool draw = true;
    // --verbose: the debug lines on the console too, not only warnings and errors.
    bool verbose = false;
    // The simulated ad network's behaviour: "ads.json" in the data folder, then --ads.
    engine::platform::AdSettings ads;
    // --server-config: fields of the start-up scene's server components, by component and
    // field name; null when not given. Holds the login key: never log it.
    engine::Json serverConfig;
    // --level N: the start-up flow enters level N as if it had been chosen on the level select.
    std::optional<std::int32_t> level;
    // --monkey SECONDS: random play for that long (unscaled time), seeded by --seed.
    std::optional<double> monkey;
};

// Parses the arguments. On --help, or on an error, prints what to say and returns the exit
// code to leave with instead.
std::variant<CommandLine, int> ParseCommandLine(int argc, char** argv);

}  // namespace app
