/*
 * Builds one engine run, drives its frames and takes it apart again. The constructor wires the
 * content source, world, resource store and scene manager together, and both prefabs and scenes
 * are compiled through CompileContent. Step settles a frame's length, then passes control through
 * posted tasks, hooks, input, physics, component updates and routines in a fixed order. A
 * file-level pointer names the running engine; an engine remembers the one before it and puts it
 * back when destroyed, so nested engines must end in reverse order.
 */
#include "engine/core/engine.h"

#include <random>

#include "engine/core/component_registry.h"
#include "engine/core/content_tree.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

Engine* g_current = nullptr;

// A given seed, 0 included, is used as it is; otherwise two random_device draws fill the upper and
// lower 32 bits.
std::uint64_t SeedOf(const EngineOptions& options) {
    if (options.seed) {
        return *options.seed;
    }
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) | rd();
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      app_(AppInfo::Detect(options_.assetsDir, options_.dataDir, options_.lang)),
      random_(SeedOf(options_)),
      components_(std::make_unique<ComponentRegistry>()),
      hooks_(static_cast<std::size_t>(Phase::Count)),
      previous_(g_current) {
    // previous_ was read in the initializer list, before this assignment, so it holds the outer
    // engine and not this one.
    g_current = this;
    content_ = options_.content ? options_.content : PlatformContent();
    routines_ = std::make_unique<RoutineScheduler>(time_);
    world_ = std::make_unique<World>(*routines_);
    world_->SetActiveScene(2);
    prefs_ = std::make_unique<Prefs>(app_.persistentDataDir / "prefs.json");
    LoadLayers();
    resources_ = std::make_unique<ResourceStore>(*content_, app_.assetsDir / "Resources");
    resources_->RegisterLoader("json", [this](const fs::path& file, const std::string& path) {
        auto text = content_->Read(file);
        if (!text) {
            throw ContentError(file.string() + ": cannot be read");
        }
        std::string where = "Resources/" + path + ".json";
        Json doc;
        try {
            doc = Json::parse(*text);
        } catch (const Json::parse_error& e) {
            throw ContentError(where + ": " + e.what());
        }
        return std::make_shared<Prefab>(CompileContent(doc, false, where));
    });
    resources_->RegisterLoader("txt", [this](const fs::path& file, const std::string&) {
        auto text = content_->Read(file);
        if (!text) {
            throw ContentError(file.string() + ": cannot be read");
        }
        return std::make_shared<TextAsset>(std::move(*text));
    });
    scenes_ = std::make_unique<SceneManager>(*world_, *content_, app_.assetsDir / "Scenes",
                                             [this](const Json& objects, const std::string& file) {
                                                 return CompileContent(objects, true, file);
                                             });
}

Engine::~Engine() {
    for (auto it = beforeShutdown_.rbegin(); it != beforeShutdown_.rend(); ++it) {
        (*it)();
    }
    world_->DestroyAll();
    for (auto it = shutdown_.rbegin(); it != shutdown_.rend(); ++it) {
        (*it)();
    }
    // Saved after both callback lists and the objects' destruction, so preferences written by them
    // still reach the file.
    prefs_->Save();
    // scenes_ was built on *world_ and world_ on *routines_, so they are released in the reverse
    // order.
    scenes_.reset();
    world_.reset();
    Debug::SetClock(std::nullopt);
    routines_.reset();
    // Assets may hold what a module made (textures, sounds); they go first.
    resources_.reset();
    services_.reset();
    // The threads are gone; what they handed over is dropped unrun.
    mainThread_->Clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) {
        throw std::logic_error("no engine is running");
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// A file that cannot be read leaves the layer table as it was. Entry i names layer i, and entries
// from kCount on are ignored; a missing "layers" key or an entry that is not a string becomes a
// ContentError naming the file.
void Engine::LoadLayers() {
    fs::path file = app_.assetsDir / "ProjectSettings" / "Layers.json";
    auto text = content_->Read(file);
    if (!text) {
        return;
    }
    try {
        Json doc = Json::parse(*text);
        const Json& names = doc.at("layers");
        for (std::size_t i = 0; i < names.size() && i < LayerTable::kCount; ++i) {
            layers_.Set(static_cast<int>(i), names[i].get<std::string>());
        }
    } catch (const std::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
}

ContentTree Engine::CompileContent(const Json& nodes, bool isScene, const std::string& file) {
    ContentEnv env{
        *components_,
        layers_,
        [this](std::string_view path) { return resources_->LoadChecked(path); },
        [this](std::string_view path) -> std::shared_ptr<const Prefab> {
            // An asset of another type, such as a TextAsset, comes out as null here.
            return std::dynamic_pointer_cast<Prefab>(resources_->LoadChecked(path));
        },
    };
    return ContentTree::Compile(nodes, isScene, file, env);
}

int Engine::AddHook(Phase phase, std::function<void()> hook) {
    int id = nextHook_++;
    hooks_[static_cast<std::size_t>(phase)].emplace_back(id, std::move(hook));
    return id;
}

// Ids are unique across phases, so the phase isn't needed; an unknown id changes nothing.
void Engine::RemoveHook(int id) {
    for (auto& list : hooks_) {
        std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
    }
}

void Engine::RunHooks(Phase phase) {
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    if (list.empty()) {
        return;
    }
    // Hooks run from a copy, so they may add or remove hooks meanwhile. If hook 1 removes hook 2
    // of the same phase, hook 2 still runs this time.
    auto snapshot = list;
    for (auto& [id, hook] : snapshot) {
        hook();
    }
}

void Engine::Step() {
    double delta = 0;
    auto now = std::chrono::steady_clock::now();
    if (options_.fixedDt) {
        delta = *options_.fixedDt;
    } else if (lastFrame_) {
        delta = std::chrono::duration<double>(now - *lastFrame_).count();
    } else {
        // The first frame has nothing to measure from, so it takes the target length: 1/60 s at a
        // rate of 60, and 1 s for a rate of zero or below.
        delta = 1.0 / std::max(1, time_.targetFrameRate());
    }
    lastFrame_ = now;
    Step(delta);
}

void Engine::Step(double realDelta) {
    int physicsSteps = time_.BeginFrame(realDelta);
    Debug::SetClock(time_.unscaledTime());
    resources_->BeginFrame();
    mainThread_->RunPending();
    RunHooks(Phase::Input);
    if (input_.pending()) {
        pace_.InputCame();
    }
    input_.BeginFrame([this](bool focused) { world_->BroadcastFocus(focused); });
    // With physicsSteps at 0 the frame skips Physics hooks and fixed updates; with 3 it runs both
    // three times, alternating.
    for (int i = 0; i < physicsSteps; ++i) {
        RunHooks(Phase::Physics);
        world_->RunFixedUpdates();
        time_.EndFixedStep();
    }
    world_->RunStarts();
    world_->RunUpdates();
    RunHooks(Phase::Animation);
    world_->RunLateUpdates();
    routines_->Step();
    RunHooks(Phase::Tween);
    // Destruction and the scene switch wait until updates and routines are done, and come before
    // Render hooks, which therefore see the settled world.
    world_->FlushDestroyed();
    scenes_->EndFrame();
    prefs_->Save();
    RunHooks(Phase::Render);
}

void Engine::Quit(int exitCode) {
    // The first code wins: Quit(3) followed by Quit(0) leaves 3. The frame in progress still
    // finishes, since the loop looks at quit_ between steps.
    if (!quit_) {
        quit_ = exitCode;
    }
}

}  // namespace engine
