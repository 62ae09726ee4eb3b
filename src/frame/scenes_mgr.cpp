/*
 * Switches scenes directly, asynchronously with progress events, or behind a covering panel. A
 * covered transition checks the scene, shows the panel and sets two timers: Midpoint loads the
 * scene and End hides the panel. At most one transition runs, and at most one request waits for
 * it. Failures are passed to the loadFailed_ handler when one is set.
 */
#include "frame/scenes_mgr.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frame/event_center.h"
#include "frame/mono_mgr.h"
#include "frame/switch_panel.h"
#include "frame/ui_manager.h"

namespace {

engine::SceneManager& Scenes() {
    return engine::Engine::Current().scenes();
}

}  // namespace

std::int64_t ScenesMgr::Switches() {
    return Scenes().loadCount();
}

bool ScenesMgr::Loadable(const std::string& name) {
    // Only the log gets this suffix; the handler receives the bare error.
    std::string staying = "; staying in \"" + Scenes().activeSceneName() + "\"";
    if (!Scenes().Exists(name)) {
        std::string error = "no scene \"" + name + "\"";
        engine::Debug::LogError(error + staying);
        Failed(name, error);
        return false;
    }
    try {
        // Compiles it now, so that the switch itself cannot fail on the content.
        Scenes().Check(name);
    } catch (const std::exception& e) {
        engine::Debug::LogError("scene \"" + name + "\" cannot be loaded: " + e.what() + staying);
        Failed(name, e.what());
        return false;
    }
    return true;
}

void ScenesMgr::Failed(const std::string& name, const std::string& error) {
    if (loadFailed_) {
        loadFailed_(name, error);
    }
}

// True from the start of a transition until its scene has switched, and again while another
// request is queued.
bool ScenesMgr::Leaving() const {
    return (running_ && !Switched()) || queued_.has_value();
}

void ScenesMgr::LoadSceneTransition(const std::string& name, engine::Action fun) {
    if (!running_) {
        Start({name, std::move(fun)});
        return;
    }
    // Example: while a transition to B has not switched yet, a request for C is dropped. After the
    // switch C is queued, and a later D replaces it, so C's `fun` is never called.
    if (!Switched()) {
        // Asked for by the scene that the running transition is taking away.
        engine::Debug::LogWarning("a scene transition is running; \"" + name + "\" ignored");
        return;
    }
    if (queued_) {
        engine::Debug::LogWarning("a scene transition is running; \"" + queued_->name +
                                  "\" gives way to \"" + name + "\"");
    } else {
        engine::Debug::Log("a scene transition is running; \"" + name + "\" follows it");
    }
    queued_ = Request{name, std::move(fun)};
}

void ScenesMgr::Start(Request request) {
    // A refused scene leaves everything untouched: no panel, no timers, and running_ stays false.
    if (!Loadable(request.name)) {
        return;
    }
    running_ = true;
    current_ = request.name;
    // Recorded before the timers are set, so the count predates the load in Midpoint.
    switchesAtStart_ = Switches();
    UIManager::Instance().ShowPanel<SwitchPanel>("SwitchPanel", E_UI_Layer::System);
    // The request is captured by value because this function has returned long before the timer
    // fires. The hub's routines survive the scene change, so End still runs after it.
    MonoMgr::Instance().WaitTime(kHalfTransition,
                                 engine::Action([this, request] { Midpoint(request); }));
    MonoMgr::Instance().WaitTime(kTransition, engine::Action([this] { End(); }));
}

void ScenesMgr::Midpoint(const Request& request) {
    Scenes().LoadScene(request.name);
    if (request.fun) {
        request.fun();
    }
}

void ScenesMgr::End() {
    UIManager::Instance().HidePanel("SwitchPanel");
    // Cleared before the handler or the next Start runs, so a new transition can begin from
    // either.
    running_ = false;
    if (!Switched()) {
        // The engine has logged why.
        Failed(current_, "scene \"" + current_ + "\" was not switched to");
        return;
    }
    if (queued_) {
        // Taken out of the queue before starting, so a request made from within Start does not
        // find the old one still waiting.
        Request next = std::move(*queued_);
        queued_.reset();
        Start(std::move(next));
    }
}

void ScenesMgr::LoadScene(const std::string& name, engine::Action fun) {
    if (Loadable(name)) {
        Scenes().LoadScene(name);
    }
    if (fun) {
        fun();
    }
}

void ScenesMgr::LoadSceneAsyn(const std::string& name, engine::Action fun) {
    MonoMgr::Instance().StartCoroutine(ReallyLoadSceneAsyn(name, std::move(fun)));
}

// `name` is a copy, since the caller's string may be gone when the routine resumes.
engine::Routine ScenesMgr::ReallyLoadSceneAsyn(std::string name, engine::Action fun) {
    auto op = Scenes().LoadSceneAsync(name);
    while (!op->isDone()) {
        // Sent once per frame while loading. Nothing is sent after the load is done, so listeners
        // should not wait for a final 1.
        EventCenter::Instance().EventTrigger<float>(EventName::LoadProgressUpdate, op->progress());
        co_await engine::NextFrame{};
    }
    if (!op->error().empty()) {
        // The engine has logged it.
        Failed(name, op->error());
    } else if (fun) {
        fun();
    }
}

// Follows the transition rules, so a reload is ignored while a running transition has yet to
// switch.
void ScenesMgr::ReloadScene() {
    LoadSceneTransition(Scenes().activeSceneName(), {});
}

bool ScenesMgr::SceneIsActive(const std::string& name) const {
    return Scenes().IsActive(name);
}
