#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <variant>

#include "app/command_line.h"
#include "app/registration.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/window.h"

namespace {

constexpr const char* kFirstScene = "InitScene";

int Fail(const std::string& message) {
    std::fprintf(stderr, "pondhop: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::ParseCommandLine(argc, argv);
    if (auto* code = std::get_if<int>(&parsed)) {
        return *code;
    }
    auto& options = std::get<app::CommandLine>(parsed);
    std::error_code ec;
    if (!std::filesystem::is_directory(options.engine.assetsDir / "Scenes", ec)) {
        return Fail("no assets folder at " + options.engine.assetsDir.string() +
                    " (give one with --assets DIR)");
    }

    std::optional<engine::LogFile> logFile;
    if (!options.logFile.empty()) {
        logFile.emplace(options.logFile);
        if (!logFile->IsOpen()) {
            return Fail("cannot write the log file " + options.logFile);
        }
    }

    try {
        engine::Engine engine(options.engine);
        app::RegisterComponents(engine.components());
        std::unique_ptr<engine::Window> window;
        if (!engine.headless()) {
            try {
                window = std::make_unique<engine::Window>(engine, "Pondhop");
            } catch (const engine::DisplayUnavailable& e) {
                return Fail(std::string("no display to open a window on (") + e.what() +
                            "); use --headless");
            }
        }
        std::string error;
        if (!engine.scenes().LoadNow(kFirstScene, &error)) {
            return Fail(error);
        }
        return engine.Run();
    } catch (const engine::ContentError& e) {
        return Fail(e.what());
    }
}
