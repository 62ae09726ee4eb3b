#include "frame/scenes_mgr.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frame/event_center.h"
#include "frame/mono_mgr.h"
#include "frame/switch_panel.h"
#include "frame/ui_manager.h"

bool ScenesMgr::Known(const std::string& name) {
    if (engine::Engine::Current().scenes().Exists(name)) {
        return true;
    }
    engine::Debug::LogError("no scene \"" + name + "\"; staying in \"" +
                            engine::Engine::Current().scenes().activeSceneName() + "\"");
    return false;
}

void ScenesMgr::LoadSceneTransition(const std::string& name, engine::Action fun) {
    if (inTransition_) {
        engine::Debug::LogWarning("a scene transition is running; \"" + name + "\" ignored");
        return;
    }
    inTransition_ = true;
    UIManager::Instance().ShowPanel<SwitchPanel>("SwitchPanel", E_UI_Layer::System);
    MonoMgr::Instance().WaitTime(kHalfTransition,
                                 engine::Action([this, name, fun] { LoadScene(name, fun); }));
    MonoMgr::Instance().WaitTime(kTransition, engine::Action([this] {
                                     UIManager::Instance().HidePanel("SwitchPanel");
                                     inTransition_ = false;
                                 }));
}

void ScenesMgr::LoadScene(const std::string& name, engine::Action fun) {
    if (Known(name)) {
        engine::Engine::Current().scenes().LoadScene(name);
    }
    if (fun) {
        fun();
    }
}

void ScenesMgr::LoadSceneAsyn(const std::string& name, engine::Action fun) {
    if (Known(name)) {
        MonoMgr::Instance().StartCoroutine(ReallyLoadSceneAsyn(name, std::move(fun)));
    }
}

engine::Routine ScenesMgr::ReallyLoadSceneAsyn(std::string name, engine::Action fun) {
    auto op = engine::Engine::Current().scenes().LoadSceneAsync(name);
    while (!op->isDone()) {
        EventCenter::Instance().EventTrigger<float>(EventName::LoadProgressUpdate, op->progress());
        co_await engine::NextFrame{};
    }
    if (fun) {
        fun();
    }
}

void ScenesMgr::ReloadScene() {
    LoadSceneTransition(engine::Engine::Current().scenes().activeSceneName(), {});
}

bool ScenesMgr::SceneIsActive(const std::string& name) const {
    return engine::Engine::Current().scenes().IsActive(name);
}
