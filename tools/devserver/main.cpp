// devserver: the login, game and report server for development and tests.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "devserver.h"

namespace {

// {"key": "..."}: the development key, kept in a file beside the server rather than in code.
std::string KeyFromConfig(const std::string& path) {
    // Every failure here, whether an unreadable file, broken JSON or no text key, becomes a
    // std::runtime_error that names the path, which main prints as one line before it exits with
    // 1.
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    nlohmann::json config;
    try {
        in >> config;
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error(path + " is not valid JSON");
    }
    // The order of the tests matters: operator[] on a non-const json throws for an array and
    // inserts a null for an absent member, so it runs only after is_object and contains have
    // passed. An empty string passes as a key here.
    if (!config.is_object() || !config.contains("key") || !config["key"].is_string()) {
        throw std::runtime_error(path + " has no text member \"key\"");
    }
    return config["key"].get<std::string>();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "Development server for Pondhop, on one port:\n"
        "  GET /login?cmd=loginAccount&openId=..&token=..  the login: checks the token's MD5\n"
        "      signature with the shared key and its time, answers {code, message, data} with\n"
        "      loginPath naming the WebSocket below\n"
        "  WS  /game   the game server: answers Msg_2001 with Msg_2002_ and Msg_3004_, Msg_4002\n"
        "      with Msg_4002_, Msg_1004 with Msg_1004_; takes heartbeats and push tokens\n"
        "  GET /report?cmd=..   records each report as a JSON line (--report-file)\n"
        "The login key comes from --key, else the environment variable PONDHOP_DEV_KEY, else\n"
        "--config FILE ({\"key\": \"...\"}; tools/devserver/devserver.json holds the\n"
        "development key). It has no default.",
        "devserver"};
    devserver::Options options;
    // Options itself starts with port 0, any free port. The executable starts from 8080, and
    // --port 0 brings the other behaviour back.
    options.port = 8080;
    // CLI11 keeps references to these variables and fills them in parse. They hold plain text and
    // numbers that are converted into the fields of options only after parsing has succeeded.
    std::string key;
    std::string config;
    std::string refuse = "none";
    std::string malformed = "none";
    std::string reportFile;
    int windowSeconds = 300;
    int delayMs = 0;
    // capture_default_str reads the variable at the moment of the call, so each default has to be
    // set above this point to show up in the help text.
    cli.add_option("--host", options.host, "Address to listen on")->capture_default_str();
    cli.add_option("--port", options.port, "Port to listen on (0: any free port)")
        ->capture_default_str();
    cli.add_option("--key", key, "The login key shared with the game (prefer PONDHOP_DEV_KEY)");
    cli.add_option("--config", config, "JSON file with the login key: {\"key\": \"...\"}");
    cli.add_option("--report-file", reportFile, "Append each report to FILE as a JSON line");
    cli.add_option("--login-window", windowSeconds,
                   "Seconds a login token's time may lie from the server's clock")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--login-delay", delayMs, "Answer each login after MS milliseconds")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    // The parser takes any word here. ParseRefuse checks it later, so a misspelt mode ends in the
    // second catch with status 1 and not as a command line error.
    cli.add_option("--refuse-login", refuse,
                   "Turn every login down: none, code (JSON code 500), http (status 503), "
                   "notjson (a body that is not JSON), nodata (code 200 without data), nopath, "
                   "emptypath or badpath (no usable loginPath) or hugenumber (accountId 1e300)")
        ->capture_default_str();
    cli.add_option("--close-after", options.closeAfter,
                   "Close each game connection after it has received N frames (0: never)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--malformed", malformed,
                   "Answer with broken frames: none, badzip, notenvelope, negative, truncated, "
                   "toolarge, wrongids (answers under the wrong command id)")
        ->capture_default_str();
    cli.add_option("--server-id", options.serverId, "The game server's id")->capture_default_str();
    cli.add_flag("--verbose,-v", options.verbose, "A line per request and frame on stdout");
    try {
        // --help also arrives as a ParseError. cli.exit prints the help or the error and gives the
        // matching status, 0 for help.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    try {
        options.refuse = devserver::ParseRefuse(refuse);
        options.malformed = devserver::ParseMalformed(malformed);
        options.loginWindow = std::chrono::seconds(windowSeconds);
        options.loginDelay = std::chrono::milliseconds(delayMs);
        options.reportFile = reportFile;
        // The first source with a non-empty value wins, and an environment variable set to ""
        // counts as unset. The config file is opened only when the other two gave nothing, so a
        // bad path goes unnoticed beside --key. With no source at all the key stays empty and the
        // Server constructor throws.
        if (!key.empty()) {
            options.key = key;
        } else if (const char* env = std::getenv("PONDHOP_DEV_KEY"); env && *env) {
            options.key = env;
        } else if (!config.empty()) {
            options.key = KeyFromConfig(config);
        }
        // The constructor binds the port, so the addresses below are printed only once it is held;
        // an address in use goes to the catch.
        devserver::Server server(options);
        std::printf("devserver: login  %s\n", server.LoginUrl().c_str());
        std::printf("devserver: game   %s\n", server.GameUrl().c_str());
        std::printf("devserver: report %s\n", server.ReportUrl().c_str());
        // Stdout is fully buffered when it goes to a pipe or file. Without the flush, a program
        // waiting for these addresses would see nothing while WaitForSignal blocks.
        std::fflush(stdout);
        server.WaitForSignal();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "devserver: %s\n", e.what());
        return 1;
    }
}
