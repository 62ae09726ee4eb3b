#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app_info.h"
#include "engine/core/files.h"
#include "engine/core/frame_pace.h"
#include "engine/core/input.h"
#include "engine/core/layers.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"

namespace engine {

class ComponentRegistry;

struct EngineOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;  // empty: the XDG default
    bool headless = false;
    std::optional<double> fixedDt;       // every frame lasts exactly this long
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<std::uint64_t> seed;
    std::string lang;  // replaces the system's locales
    // Where the packaged content is read; null: the platform's (PlatformContent).
    std::shared_ptr<const ContentSource> content;
};

// Points in the frame where engine modules (physics, animation, tweens, rendering) do their
// work. The frame runs, in order: tasks posted to the main thread; Input hooks and input; per
// physics step the Physics hooks and FixedUpdate; Start; Update; Animation hooks; LateUpdate;
// routines, then Tween hooks; deferred destruction and a requested scene switch; Render hooks.
enum class Phase { Input, Physics, Animation, Tween, Render, Count };

// The engine of one run: owns the objects, scenes, clocks, resources and preferences, and
// runs the frame. There is one at a time, reached through Current().
class Engine {
  public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    Time& time() { return time_; }
    WallClock& clock() { return clock_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    ResourceStore& resources() { return *resources_; }
    ComponentRegistry& components() { return *components_; }
    RoutineScheduler& routines() { return *routines_; }
    Prefs& prefs() { return *prefs_; }
    const AppInfo& app() const { return app_; }
    // The packaged content (under app().assetsDir).
    const ContentSource& content() const { return *content_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    LayerTable& layers() { return layers_; }
    Screen& screen() { return screen_; }
    FramePace& pace() { return pace_; }
    // Whether the loop rests now (FramePace); never in runs of a fixed frame time, which are
    // to go as fast as they can.
    bool resting() const { return !options_.fixedDt && pace_.resting(); }
    // Modules above the core: rendering, audio and the like. They go last at shutdown, after
    // the objects and the resources that may hold what they made.
    Services& services() { return *services_; }
    // Tasks that other threads post; run at the start of each frame, before the Input hooks.
    MainThreadQueue& mainThread() { return *mainThread_; }

    int AddHook(Phase phase, std::function<void()> hook);
    void RemoveHook(int id);
    // Runs when the engine shuts down, after its objects are gone, newest first.
    void AtShutdown(std::function<void()> fn) { shutdown_.push_back(std::move(fn)); }
    // Runs first when the engine shuts down, before its objects are destroyed, newest first:
    // threads that call into components stop here.
    void BeforeShutdown(std::function<void()> fn) { beforeShutdown_.push_back(std::move(fn)); }

    // One frame of the given length, or of the measured (or fixed) length.
    void Step(double realDelta);
    void Step();
    // Frames until Quit or the frame limit; returns the exit code.
    int Run();
    void Quit(int exitCode = 0);
    bool quitRequested() const { return quit_.has_value(); }

    // Compiles content (a scene's objects or a prefab) with this engine's component types.
    ContentTree CompileContent(const Json& nodes, bool isScene, const std::string& file);

  private:
    // Where this platform keeps the packaged content; defined by the platform's file.
    static std::shared_ptr<const ContentSource> PlatformContent();
    void RunHooks(Phase phase);
    void LoadLayers();

    EngineOptions options_;
    AppInfo app_;
    Time time_;
    WallClock clock_;
    Input input_;
    Random random_;
    LayerTable layers_;
    Screen screen_;
    FramePace pace_;
    bool paced_ = false;  // the platform's loop keeps the resting pace
    std::shared_ptr<const ContentSource> content_;
    // Before the services, so that it outlives the threads they own.
    std::unique_ptr<MainThreadQueue> mainThread_ = std::make_unique<MainThreadQueue>();
    std::unique_ptr<Services> services_ = std::make_unique<Services>();
    std::unique_ptr<ComponentRegistry> components_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<World> world_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Prefs> prefs_;
    std::vector<std::vector<std::pair<int, std::function<void()>>>> hooks_;
    std::vector<std::function<void()>> shutdown_;
    std::vector<std::function<void()>> beforeShutdown_;
    int nextHook_ = 1;
    std::optional<int> quit_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    Engine* previous_ = nullptr;
};

// Shorthands for game code, on the current engine.
inline GameObject& CreateGameObject(std::string name) {
    return Engine::Current().world().CreateObject(std::move(name));
}
inline void Destroy(GameObject& object) {
    Engine::Current().world().Destroy(object);
}
inline void Destroy(Component& component) {
    Engine::Current().world().Destroy(component);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().world().DontDestroyOnLoad(object);
}
template <class T>
T* FindObjectOfType() {
    return Engine::Current().world().FindObjectOfType<T>();
}
inline GameObject* FindGameObject(std::string_view nameOrPath) {
    return Engine::Current().world().Find(nameOrPath);
}
inline Time& GameTime() {
    return Engine::Current().time();
}

}  // namespace engine
