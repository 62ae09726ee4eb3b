/*
 * Turns the program's arguments into a CommandLine, or into an exit code when the program should
 * stop at once. CLI11 fills local variables and a few fields directly, with validators rejecting
 * bad numbers during the parse. What the validators can't cover comes afterwards: screenshots are
 * split, the server configuration is read, and the content folder is chosen if none was given. The
 * ad settings are resolved last, because they depend on the data folder, which in turn is worked
 * out from the engine options set before it.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <stdexcept>

#include "data/languages.h"
#include "net/server_config.h"

#ifndef PONDHOP_DEFAULT_ASSETS
// Used when the build defines no folder. It is a relative path, so it is looked up from the
// working directory, not from the program's folder.
#define PONDHOP_DEFAULT_ASSETS "assets"
#endif
#ifndef PONDHOP_INSTALLED_ASSETS
// Taken relative to the program's folder: a program in /opt/pondhop/bin looks in
// /opt/pondhop/share/pondhop.
#define PONDHOP_INSTALLED_ASSETS "../share/pondhop"
#endif
#ifndef PONDHOP_VERSION
#define PONDHOP_VERSION "unknown"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

// The folder of the running program: argv[0] names it only when started by a path.
fs::path ProgramFolder(const char* argv0) {
    // The error_code overloads keep a failed lookup from throwing, so that the fallback below can
    // run.
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) {
        // Joins a relative argv[0] to the working directory. For a bare name found through PATH
        // this is not the program's real folder, which is why the /proc link is tried first.
        self = fs::absolute(fs::path(argv0), ec);
    }
    return self.parent_path();
}

// A Scenes folder is the whole test. A path that can't be read counts as holding no content, so
// the search moves on.
bool HoldsContent(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "Scenes", ec);
}

// An installed game's content lies beside it; a development build falls back on its source
// tree, and a copied one on an assets folder beside the program.
fs::path DefaultAssets(const char* argv0) {
    fs::path folder = ProgramFolder(argv0);
    // lexically_normal folds the ".." by text alone, without touching the disk. If the build sets
    // an absolute path, the / operator drops the program's folder and uses that path as it is.
    fs::path installed = (folder / PONDHOP_INSTALLED_ASSETS).lexically_normal();
    if (HoldsContent(installed)) {
        return installed;
    }
    fs::path built = PONDHOP_DEFAULT_ASSETS;
    if (HoldsContent(built)) {
        return built;
    }
    // The last resort is returned without a test, so the caller gets a path even when no content
    // was found.
    return folder / "assets";
}

// "FRAME:FILE"; the file may itself hold colons.
std::string ParseScreenshot(const std::string& text, Screenshot& out) {
    // Splits at the first colon, so "120:out/a:b.png" is frame 120 and the file "out/a:b.png".
    // Returns an empty string on success and the error text otherwise.
    auto colon = text.find(':');
    // Besides a missing colon, this turns away an empty frame (":a.png") and an empty file
    // ("120:").
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return "expected FRAME:FILE, got \"" + text + "\"";
    }
    try {
        std::size_t used = 0;
        long long frame = std::stoll(text.substr(0, colon), &used);
        // stoll stops quietly at the first character that is not a digit, so "12x" would pass as
        // 12 without the length check. Text with no number, or one too large, throws and gets the
        // same message below.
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

// A whole number from 1 to the largest T, in decimal. The text is rewritten in plain
// decimal, since the option's own conversion would read "010" as octal.
template <class T>
CLI::Validator CountFromOne() {
    // CLI11 takes an empty string as a pass and anything else as the error to show. The text comes
    // by reference, so the rewrite at the end reaches the option's conversion.
    return {[](std::string& text) -> std::string {
                T value{};
                const char* end = text.data() + text.size();
                auto [stop, ec] = std::from_chars(text.data(), end, value);
                // An overflow leaves the value unset, so the sign tells which limit was passed:
                // for a 32-bit T, "3000000000" is answered with "must be at most 2147483647".
                if (ec == std::errc::result_out_of_range) {
                    return text.starts_with('-')
                               ? "must be at least 1, got " + text
                               : "must be at most " +
                                     std::to_string(std::numeric_limits<T>::max()) + ", got " +
                                     text;
                }
                // from_chars accepts a number followed by other text, so the end has to be
                // compared too, or "5x" would count as 5.
                if (ec != std::errc{} || stop != end) {
                    return "expected a whole number, got \"" + text + "\"";
                }
                if (value < 1) {
                    return "must be at least 1, got " + text;
                }
                text = std::to_string(value);
                return {};
            },
            "", ""};
}

// The tags of the interface languages, as --lang takes them.
std::string LanguageTags() {
    std::string tags;
    for (const Language::LanguageInfo& language : Language::kLanguages) {
        tags += (tags.empty() ? "" : ", ") + std::string(language.tag);
    }
    return tags;
}

// Seconds: a finite number above 0.
CLI::Validator PositiveSeconds() {
    return {[](std::string& text) -> std::string {
                double value = 0;
                const char* end = text.data() + text.size();
                auto [stop, ec] = std::from_chars(text.data(), end, value);
                // from_chars also reads "inf", which is above 0, so the finite test is what
                // rejects it.
                if (ec == std::errc{} && stop == end && std::isfinite(value) && value > 0) {
                    return {};
                }
                return "expected seconds above 0, got \"" + text + "\"";
            },
            "", ""};
}

// A frame's seconds: from a tenth of a millisecond to a second. Beyond, a run either never
// moves or jumps past everything a frame should see.
CLI::Validator FrameSeconds() {
    return {
        [](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            auto [stop, ec] = std::from_chars(text.data(), end, value);
            // No finite test is needed: infinity is over the upper limit, and every comparison
            // with a NaN is false. The message spells the limits out, so it must change along with
            // the constants.
            if (ec == std::errc{} && stop == end && value >= kMinFixedDt && value <= kMaxFixedDt) {
                return {};
            }
            return "expected seconds from 0.0001 to 1, got \"" + text + "\"";
        },
        "", ""};
}

}  // namespace

// Returns the options to run with, or the code to exit with: that of CLI11 after help or version
// text, and 2 for a usage error.
std::variant<CommandLine, int> ParseCommandLine(int argc, char** argv) {
    CLI::App cli{"Pondhop: lead every frog into the pond.", "pondhop"};
    cli.set_version_flag("--version", "pondhop " PONDHOP_VERSION);
    CommandLine out;
    // The parser keeps references to these locals and writes to them in parse(), so they must live
    // until then. Their starting values do not show whether an option was given; the option
    // pointers tell that.
    std::string assets;
    std::string dataDir;
    double fixedDt = 0;
    std::int64_t frames = 0;
    std::uint64_t seed = 0;

    cli.add_option(
        "--assets", assets,
        "Folder of the game's content (default: the installed one, else the source tree's)");
    cli.add_option(
        "--data-dir", dataDir,
        "Folder for progress, settings and preferences (default: $XDG_DATA_HOME/pondhop)");
    cli.add_flag("--headless", out.engine.headless, "Run without a window or sound device");
    auto* fixed = cli.add_option("--fixed-dt", fixedDt, "Make every frame last exactly S seconds")
                      ->check(FrameSeconds());
    // transform, unlike check, passes the validator's rewritten text on to the conversion; with
    // check, the octal reading would come back.
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")
                          ->transform(CountFromOne<std::int64_t>());
    auto* seedOpt = cli.add_option("--seed", seed, "Seed for the game's random numbers");
    cli.add_option("--lang", out.engine.lang,
                   "Use this language instead of the system's (" + LanguageTags() + ")");
    cli.add_option("--log", out.logFile, "Also write the log to FILE");
    cli.add_flag("--verbose", out.verbose,
                 "Print the debug lines on the console too (warnings and errors always are)");
    std::string script;
    auto* scriptOpt =
        cli.add_option("--script", script, "Run the input script FILE (one JSON step a line)");
    double monkey = 0;
    auto* monkeyOpt = cli.add_option("--monkey", monkey,
                                     "Play at random for SECONDS of game time, seeded by --seed, "
                                     "and fail on anything stuck, lost or leaked")
                          ->check(PositiveSeconds())
                          ->excludes(scriptOpt)
                          ->type_name("SECONDS");
    std::vector<std::string> shots;
    // A vector option would otherwise swallow the arguments that follow it. This way each
    // --screenshot takes one value, and the option is repeated for more.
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
                         ->transform(CountFromOne<std::int32_t>());
    std::string adsText;
    auto* adsOpt = cli.add_option(
        "--ads", adsText,
        "The simulated ad network: key=value pairs separated by commas, of fill (0 to 1), "
        "latency (seconds to load) and showfail (0 or 1)");

    try {
        // Help and version requests arrive as exceptions too, and derive from ParseError, so their
        // handlers must come before the general one.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own code is dropped, so that every usage error
        // exits with 2.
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
    // An option tests true when it was on the command line. The field is left alone otherwise, so
    // that "not given" stays distinct from a value.
    if (*levelOpt) {
        out.level = level;
    }
    out.script = script;
    out.fontPath = font;
    // The folders must be settled before the data folder is detected below, which reads both.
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
    if (*monkeyOpt) {
        out.monkey = monkey;
        if (!out.engine.seed) {  // a failure must name the seed that replays it
            // Only when --seed was absent; a given seed is kept, so the same run can be repeated.
            out.engine.seed = std::random_device{}();
        }
    }
    // Stays empty without --ads, so that an absent option differs from one given with empty text.
    std::optional<std::string> adsOption;
    if (*adsOpt) {
        adsOption = adsText;
    }
    // Where the engine will keep its data, so that its "ads.json" counts too.
    fs::path resolvedData =
        engine::AppInfo::Detect(out.engine.assetsDir, out.engine.dataDir, out.engine.lang)
            .persistentDataDir;
    auto ads = engine::platform::ResolveAdSettings(resolvedData, adsOption);
    if (!ads) {
        std::fprintf(stderr, "--ads: %s\n", ads.error.c_str());
        return 2;
    }
    out.ads = *ads.settings;
    return out;
}

}  // namespace app
