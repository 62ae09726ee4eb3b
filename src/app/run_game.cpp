#include "app/run_game.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/monkey.h"
#include "app/registration.h"
#include "app/script_hooks.h"
#include "app/script_runner.h"
#include "data/data_mgr.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_services.h"
#include "engine/render/render_system.h"
#include "engine/web/network.h"
#include "frame/scenes_mgr.h"
#include "gameplay/register_gameplay.h"
#include "net/server_config.h"
#include "screens/scene_load_failure.h"
#include "screens/start_options.h"

namespace app {

namespace {

constexpr const char* kFirstScene = "InitScene";

int Fail(const std::string& message) {
    std::fprintf(stderr, "pondhop: %s\n", message.c_str());
    return 1;
}

// The console's verbosity for one run (tests make several in one process).
class VerboseScope {
  public:
    explicit VerboseScope(bool verbose) { engine::Debug::SetVerbose(verbose); }
    ~VerboseScope() { engine::Debug::SetVerbose(false); }
    VerboseScope(const VerboseScope&) = delete;
    VerboseScope& operator=(const VerboseScope&) = delete;
};

// Whether every screenshot asked for on the command line came; the log says which did not.
bool ScreenshotsWritten(engine::Engine& engine) {
    engine::RenderSystem* renderer = engine::RenderSystem::Find(engine);
    if (!renderer) {
        return true;
    }
    auto missed = renderer->MissedScreenshots();
    for (const auto& shot : missed) {
        if (!shot.logged) {
            engine::Debug::LogError("screenshot " + shot.file.string() +
                                    " not written: " + shot.why);
        }
    }
    return missed.empty();
}

}  // namespace

int RunGame(const CommandLine& options, const std::function<void(engine::Engine&)>& prepare) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.engine.assetsDir / "Scenes", ec)) {
        return Fail("no assets folder at " + options.engine.assetsDir.string() +
                    " (give one with --assets DIR)");
    }
    VerboseScope verbose(options.verbose);
    std::optional<engine::LogFile> logFile;
    if (!options.logFile.empty()) {
        logFile.emplace(options.logFile);
        if (!logFile->IsOpen()) {
            return Fail("cannot write the log file " + options.logFile);
        }
    }
    engine::Debug::Log("content from " + options.engine.assetsDir.string());

    try {
        engine::Engine engine(options.engine);
        RegisterComponents(engine.components());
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
        engine::Network::Install(engine);
        // Before any content: controllers need their loader, and bad physics settings stop here.
        engine::AnimationSystem::Of(engine);
        engine::PhysicsWorld::Install(engine);
        RegisterGameplay(engine);
        // The SDK facade reaches the platform SDKs through these; the facade itself comes into
        // being when the start-up flow first asks for it, and reads its configuration then.
        engine::platform::PlatformOptions platform;
        platform.ads = options.ads;
        platform.recordEffects = engine.headless();
        engine::platform::PlatformServices::Install(engine, platform);
        std::unique_ptr<ScriptRunner> script;
        if (!options.script.empty()) {
            try {
                script =
                    std::make_unique<ScriptRunner>(engine, options.script, GameScriptHooks(engine));
            } catch (const std::runtime_error& e) {
                return Fail(e.what());
            }
        }
        std::unique_ptr<Monkey> monkey;
        if (options.monkey) {
            monkey = MakeMonkey(engine, options);
        }
        if (options.level) {
            const LevelConfigData& levels = DataMgr::Instance().LevelConfig();
            if (!levels.HasID(*options.level)) {
                return Fail("--level " + std::to_string(*options.level) +
                            ": no such level; the levels are 1 to " +
                            std::to_string(levels.GetDataNum()));
            }
            StartOptions start;
            start.level = options.level;
            StartOptions::Provide(engine, start);
        }
        ScenesMgr::Instance().SetLoadFailed(&SceneLoadFailure::Handle);
        if (prepare) {
            prepare(engine);
        }
        std::string error;
        if (!engine.scenes().LoadNow(kFirstScene, &error)) {
            return Fail(error);
        }
        if (!options.serverConfig.is_null()) {
            ApplyServerConfig(engine, options.serverConfig);
        }
        int code = engine.Run();
        if (monkey) {
            std::printf("%s\n", monkey->Summary().c_str());
            std::fflush(stdout);
        }
        return ScreenshotsWritten(engine) || code != 0 ? code : 1;
    } catch (const engine::ContentError& e) {
        return Fail(e.what());
    }
}

}  // namespace app
