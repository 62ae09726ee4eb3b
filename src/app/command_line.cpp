/*
 * Turns argv into a CommandLine in two stages. CLI11 first fills the output or plain locals, then
 * the code after the parse checks and converts what the library cannot: screenshot pairs, the
 * server configuration file and the ad settings. Errors from the parse or these checks go to
 * stderr and give exit code 2, while help leaves with the library's own code. Options that were
 * not given leave the engine's defaults in place.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "net/server_config.h"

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
    // With the error code overload, a path that cannot be examined counts as no folder instead of
    // throwing.
    if (fs::is_directory(built, ec)) {
        return built;
    }
    // A program started as /opt/game/pondhop gets /opt/game/assets; a relative argv0 is resolved
    // against the current folder.
    return fs::absolute(fs::path(argv0), ec).parent_path() / "assets";
}

// "FRAME:FILE"; the file may itself hold colons.
std::string ParseScreenshot(const std::string& text, Screenshot& out) {
    // Splitting at the first colon turns "12:a:b.png" into frame 12 and file "a:b.png". A missing
    // colon, an empty frame or an empty file is refused. The returned string is the error, and an
    // empty one means success.
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return "expected FRAME:FILE, got \"" + text + "\"";
    }
    try {
        std::size_t used = 0;
        long long frame = std::stoll(text.substr(0, colon), &used);
        // stoll stops at the first character it cannot use, so "12x" reads as 12 with two
        // characters used. Comparing that with the colon's position, 3, refuses it.
        if (used != colon || frame < 1) {
            return "FRAME must be a frame number from 1, got \"" + text.substr(0, colon) + "\"";
        }
        out.frame = frame;
    } catch (const std::exception&) {
        return "FRAME must be a frame number from 1, got \"" + text.substr(0, colon) + "\"";
    }
    out.file = text.substr(colon + 1);
    return {};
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
    cli.add_flag("--verbose", out.verbose,
                 "Print the debug lines on the console too (warnings and errors always are)");
    std::string script;
    cli.add_option("--script", script, "Run the input script FILE (one JSON step a line)");
    std::vector<std::string> shots;
    // A vector option would otherwise take the arguments after it as further values; this way each
    // --screenshot takes one value and the flag is repeated for more.
    cli.add_option("--screenshot", shots, "Write frame FRAME as a PNG to FILE (FRAME:FILE)")
        ->allow_extra_args(false);
    std::string font;
    cli.add_option("--font", font, "Font file to use when fontconfig finds no Noto Sans CJK");
    cli.add_flag("--software", out.software, "Draw with the software renderer in the window too");
    std::string serverConfig;
    cli.add_option("--server-config", serverConfig,
                   "JSON file that sets fields of the start-up scene's server components")
        ->type_name("FILE");
    std::int32_t level = 0;
    auto* levelOpt = cli.add_option("--level", level,
                                    "Start in level N as if it had been chosen on the level select")
                         ->check(CLI::PositiveNumber);
    std::string adsText;
    auto* adsOpt = cli.add_option(
        "--ads", adsText,
        "The simulated ad network: key=value pairs separated by commas, of fill (0 to 1), "
        "latency (seconds to load) and showfail (0 or 1)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help arrives as an exception too; exit prints the text and returns the code for success.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // exit is called here for the message it prints; its own code is dropped in favour of 2.
        cli.exit(e);
        return 2;
    }
    for (const auto& text : shots) {
        Screenshot shot;
        if (auto error = ParseScreenshot(text, shot); !error.empty()) {
            std::fprintf(stderr, "--screenshot: %s\n", error.c_str());
            return 2;
        }
        out.screenshots.push_back(std::move(shot));
    }
    if (!serverConfig.empty()) {
        try {
            out.serverConfig = ReadServerConfig(serverConfig);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    // An option converts to true when it was given, so the local's initial 0 is not mistaken for a
    // chosen level. The same test guards the time step, frame count and seed below.
    if (*levelOpt) {
        out.level = level;
    }
    out.script = script;
    out.fontPath = font;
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
    // Keeps a missing --ads apart from one given with an empty text.
    std::optional<std::string> adsOption;
    if (*adsOpt) {
        adsOption = adsText;
    }
    // Where the engine will keep its data, so that its "ads.json" counts too.
    fs::path resolvedData =
        engine::AppInfo::Detect(out.engine.assetsDir, out.engine.dataDir, out.engine.lang)
            .persistentDataDir;
    // Detect works from the engine options set above, so this has to follow the assets, data
    // folder and language.
    auto ads = engine::platform::ResolveAdSettings(resolvedData, adsOption);
    if (!ads) {
        std::fprintf(stderr, "--ads: %s\n", ads.error.c_str());
        return 2;
    }
    out.ads = *ads.settings;
    return out;
}

}  // namespace app
