/*
 * Carries one run from parsed options to an exit code. Checks that need no engine come first, then
 * the engine is built and the game installed, and the script, monkey and start level are set up
 * before the first scene loads. The engine then runs until it quits, and its code is combined with
 * the outcome of the screenshots. Cleanup rests on scope: locals are destroyed in reverse order,
 * so their order of declaration matters.
 */
#include "app/run_game.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/install_game.h"
#include "app/monkey.h"
#include "app/script_hooks.h"
#include "app/script_runner.h"
#include "data/data_mgr.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/platform/heap_tuning.h"
#include "engine/render/render_system.h"
#include "frame/scenes_mgr.h"
#include "net/server_config.h"
#include "screens/scene_load_failure.h"
#include "screens/start_options.h"

namespace app {

namespace {

constexpr const char* kFirstScene = "InitScene";

// Returns the exit code as well, so that a caller can print and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "pondhop: %s\n", message.c_str());
    return 1;
}

// The console's verbosity for one run (tests make several in one process).
class VerboseScope {
  public:
    explicit VerboseScope(bool verbose) { engine::Debug::SetVerbose(verbose); }
    ~VerboseScope() { engine::Debug::SetVerbose(false); }
    // A copy would switch verbosity off when it died, while the run still went on.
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
        // Shots whose failure was logged earlier are not logged twice, but they still make the
        // result false.
        if (!shot.logged) {
            engine::Debug::LogError("screenshot " + shot.file.string() +
                                    " not written: " + shot.why);
        }
    }
    return missed.empty();
}

}  // namespace

int RunGame(const CommandLine& options, const std::function<void(engine::Engine&)>& prepare) {
    engine::platform::KeepLargeBuffersApart();
    std::error_code ec;
    // The overload with an error code does not throw, so an unreadable path ends in the same
    // message as a missing one.
    if (!std::filesystem::is_directory(options.engine.assetsDir / "Scenes", ec)) {
        return Fail("no assets folder at " + options.engine.assetsDir.string() +
                    " (give one with --assets DIR)");
    }
    VerboseScope verbose(options.verbose);
    // The counts of repeated lines not yet told reach the console at the end of the run.
    struct RepeatsTold {
        // Declared after `verbose` and before `logFile`, so it runs once the log file object is
        // gone and while the run's verbosity still holds.
        ~RepeatsTold() { engine::Debug::FlushRepeats(); }
    } repeatsTold;
    std::optional<engine::LogFile> logFile;
    if (!options.logFile.empty()) {
        logFile.emplace(options.logFile);
        if (!logFile->IsOpen()) {
            return Fail("cannot write the log file " + options.logFile);
        }
    }
    engine::Debug::Log("content from " + options.engine.assetsDir.string());
    if (logFile && logFile->Failed()) {
        return 1;  // a log that cannot be written at the start is refused; its line is out
    }

    try {
        engine::Engine engine(options.engine);
        GameSetup setup;
        setup.render.software = options.software;
        setup.render.fontPath = options.fontPath;
        setup.render.window = options.window;
        setup.render.draw = options.draw;
        setup.mixing = options.draw;
        setup.platform.ads = options.ads;
        // A missing display gets its own handler because the user can do something about it;
        // content errors pass on to the outer handler.
        try {
            engine::RenderSystem& renderer = InstallGame(engine, setup);
            for (const auto& shot : options.screenshots) {
                renderer.RequestScreenshot(shot.frame, shot.file);
            }
        } catch (const engine::DisplayUnavailable& e) {
            return Fail(std::string("no display to open a window on (") + e.what() +
                        "); use --headless");
        }
        // The script and the monkey are declared after the engine so that they are destroyed
        // before it: ScriptRunner's destructor still calls the engine to remove its hook.
        std::unique_ptr<ScriptRunner> script;
        if (!options.script.empty()) {
            // The constructor reads and checks the whole script, so a bad line ends the run here,
            // before any scene is loaded.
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
        // The number is checked before it is provided, so an unknown level stops the run with a
        // message. Providing it ahead of LoadNow puts it in place for the first scene.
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
        // Set before the first load, so that the handler is in place for any load that follows.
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
        // ScreenshotsWritten stands first so that it runs, and logs, whatever the code is. A run
        // that ended with 0 but missed a screenshot returns 1; a run that ended with 3 returns 3
        // either way.
        return ScreenshotsWritten(engine) || code != 0 ? code : 1;
    } catch (const engine::ContentError& e) {
        return Fail(e.what());
    }
}

}  // namespace app
