#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#ifndef PONDHOP_DEFAULT_ASSETS
#define PONDHOP_DEFAULT_ASSETS "assets"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

// The source tree's assets for a development build, else an assets folder beside the program.
fs::path DefaultAssets(const char* argv0) {
    fs::path built = PONDHOP_DEFAULT_ASSETS;
    std::error_code ec;
    if (fs::is_directory(built, ec)) {
        return built;
    }
    return fs::absolute(fs::path(argv0), ec).parent_path() / "assets";
}

}  // namespace

std::variant<CommandLine, int> ParseCommandLine(int argc, char** argv) {
    CLI::App cli{"Pondhop: lead every frog into the pond.", "pondhop"};
    CommandLine out;
    std::string assets;
    std::string dataDir;
    double fixedDt = 0;
    std::int64_t frames = 0;
    std::uint64_t seed = 0;

    cli.add_option("--assets", assets, "Folder of the game's content (default: the built-in one)");
    cli.add_option(
        "--data-dir", dataDir,
        "Folder for progress, settings and preferences (default: $XDG_DATA_HOME/pondhop)");
    cli.add_flag("--headless", out.engine.headless, "Run without a window or sound device");
    auto* fixed = cli.add_option("--fixed-dt", fixedDt, "Make every frame last exactly S seconds")
                      ->check(CLI::PositiveNumber);
    auto* framesOpt =
        cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* seedOpt = cli.add_option("--seed", seed, "Seed for the game's random numbers");
    cli.add_option("--lang", out.engine.lang,
                   "Use this language instead of the system's (zh-CN, zh-TW, en, ja, ko)");
    cli.add_option("--log", out.logFile, "Also write the log to FILE");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }
    out.engine.assetsDir = assets.empty() ? DefaultAssets(argv[0]) : fs::path(assets);
    out.engine.dataDir = dataDir;
    if (*fixed) {
        out.engine.fixedDt = fixedDt;
    }
    if (*framesOpt) {
        out.engine.frames = frames;
    }
    if (*seedOpt) {
        out.engine.seed = seed;
    }
    return out;
}

}  // namespace app
