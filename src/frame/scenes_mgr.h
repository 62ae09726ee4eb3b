#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/delegate.h"
#include "engine/core/routine.h"
#include "frame/base_manager.h"

// Switches scenes: directly, or behind the 1.5 s transition whose mask closes over the screen,
// switches at 0.75 s while the screen is covered, and opens again.
//
// One transition runs at a time. A request that arrives before the running one has switched
// comes from the scene being left and is dropped (and logged); one that arrives after the
// switch comes from the new scene and starts when the running one ends (the latest such
// request wins).
class ScenesMgr : public BaseManager<ScenesMgr> {
  public:
    static constexpr float kHalfTransition = 0.75F;
    static constexpr float kTransition = 1.5F;

    // What to do when a scene cannot be loaded: its name and why.
    using LoadFailed = std::function<void(const std::string& name, const std::string& error)>;

    // `fun` runs at the switch; not at all when the scene cannot be loaded.
    void LoadSceneTransition(const std::string& name, engine::Action fun);
    // Requests the switch for the end of this frame and calls `fun` at once.
    void LoadScene(const std::string& name, engine::Action fun);
    // Loads in stages, raising "LoadProgressUpdate" each frame until it is done, then calls
    // `fun` (unless the scene could not be loaded).
    void LoadSceneAsyn(const std::string& name, engine::Action fun);
    void ReloadScene();
    bool SceneIsActive(const std::string& name) const;

    bool InTransition() const { return running_; }
    // Whether the scene now running is being left: a transition away from it has been
    // requested and has not switched yet. Its level run then starts nothing new.
    bool Leaving() const;

    // Without a handler a scene that cannot be loaded is only logged and the game stays where
    // it is.
    void SetLoadFailed(LoadFailed handler) { loadFailed_ = std::move(handler); }

  private:
    struct Request {
        std::string name;
        engine::Action fun;
    };

    void Start(Request request);
    void Midpoint(const Request& request);
    // Whether the running transition has switched its scene.
    bool Switched() const { return Switches() != switchesAtStart_; }
    void End();
    engine::Routine ReallyLoadSceneAsyn(std::string name, engine::Action fun);
    // Whether `name` can be loaded; otherwise logs why and hands it to the handler.
    bool Loadable(const std::string& name);
    void Failed(const std::string& name, const std::string& error);
    static std::int64_t Switches();

    bool running_ = false;
    std::string current_;               // the scene the running transition goes to
    std::int64_t switchesAtStart_ = 0;  // the engine's switch count when it began
    std::optional<Request> queued_;
    LoadFailed loadFailed_;
};
