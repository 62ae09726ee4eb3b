#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

#include "app/command_line.h"
#include "app/registration.h"
#include "app/script_hooks.h"
#include "app/script_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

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
        engine::RenderOptions render;
        render.headless = engine.headless();
        render.software = options.software;
        render.fontPath = options.fontPath;
        try {
            engine::RenderSystem& renderer = engine::RenderSystem::Install(engine, render);
            for (const auto& shot : options.screenshots) {
                renderer.RequestScreenshot(shot.frame, shot.file);
            }
        } catch (const engine::DisplayUnavailable& e) {
            return Fail(std::string("no display to open a window on (") + e.what() +
                        "); use --headless");
        }
        engine::AudioSystem::Install(engine, engine.headless());
        std::unique_ptr<app::ScriptRunner> script;
        if (!options.script.empty()) {
            try {
                script = std::make_unique<app::ScriptRunner>(engine, options.script,
                                                             app::GameScriptHooks(engine));
            } catch (const std::runtime_error& e) {
                return Fail(e.what());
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
