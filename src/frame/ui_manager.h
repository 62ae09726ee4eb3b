#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "frame/base_manager.h"
#include "frame/base_panel.h"
#include "frame/res_mgr.h"
#include "frame/ui_layer.h"

// Owns the interface canvas (kept across scenes) and the panels shown on its four layers,
// and relays the back key to its listeners.
class UIManager : public BaseManager<UIManager> {
  public:
    UIManager();

    // Shows the panel of class T named `panelName` (template "UI/" + name) in a later frame;
    // `callBack` receives it once placed and shown, just before it is registered.
    template <class T>
    void ShowPanel(const std::string& panelName, E_UI_Layer layer = E_UI_Layer::Mid,
                   std::function<void(T*)> callBack = {});
    void HidePanel(const std::string& panelName);
    void HideAllPanel();

    template <class T>
    T* GetPanel(const std::string& name) const {
        for (const auto& [n, panel] : panelDic) {
            if (n == name) {
                return dynamic_cast<T*>(panel.get());
            }
        }
        return nullptr;
    }
    engine::Transform* GetLayerFather(E_UI_Layer layer) const;
    std::size_t PanelCount() const { return panelDic.size(); }
    // Panels asked for and not yet placed.
    std::size_t LoadingCount() const { return loading_.size(); }
    // Runs `action` as soon as no panel is loading: at once when none is, otherwise right
    // after the last one is placed, before that frame is drawn.
    void WhenPanelsPlaced(engine::Action action);

    void AddEscapeEventListener(engine::Action action);
    void RemoveEscapeEventListener(const engine::Action& action);

    // Makes `control` report one pointer event kind to `callBack`; each call adds an entry.
    static void AddCustomEventListener(engine::Component& control, engine::EventTriggerType type,
                                       engine::EventTrigger::Callback::Listener callBack);

    engine::Ref<engine::RectTransform> canvas;

  private:
    void UpdateEscape();
    void RunWhenPlaced();
    // Places a loaded copy on its layer and registers it; the ShowPanel completion step.
    template <class T>
    void Place(const std::string& panelName, E_UI_Layer layer, engine::GameObject* copy,
               const std::function<void(T*)>& callBack);
    void Register(const std::string& name, BasePanel* panel) { panelDic.emplace_back(name, panel); }
    bool IsRegistered(const std::string& name);
    static void FillParent(engine::GameObject& copy);

    // In the order panels were registered.
    std::vector<std::pair<std::string, engine::Ref<BasePanel>>> panelDic;
    std::set<std::string> loading_;
    std::vector<engine::Action> whenPlaced_;
    engine::Ref<engine::Transform> bot, mid, top, system;
    std::vector<engine::Action> escapeActions;
};

template <class T>
void UIManager::ShowPanel(const std::string& panelName, E_UI_Layer layer,
                          std::function<void(T*)> callBack) {
    engine::Debug::Log("showpanel:   " + panelName);
    if (IsRegistered(panelName)) {
        return;
    }
    if (!loading_.insert(panelName).second) {
        engine::Debug::LogWarning("panel " + panelName + " is still loading; request ignored");
        return;
    }
    ResMgr::Instance().LoadAsync<engine::GameObject>(
        "UI/" + panelName, [this, panelName, layer, callBack](engine::GameObject* copy) {
            loading_.erase(panelName);
            Place<T>(panelName, layer, copy, callBack);
            RunWhenPlaced();
        });
}

template <class T>
void UIManager::Place(const std::string& panelName, E_UI_Layer layer, engine::GameObject* copy,
                      const std::function<void(T*)>& callBack) {
    if (!copy) {
        engine::Debug::LogError("panel " + panelName + ": no template \"UI/" + panelName + "\"");
        return;
    }
    T* panel = copy->GetComponent<T>();
    if (!panel) {
        engine::Debug::LogError("panel " + panelName + ": the template has no " +
                                engine::ClassName<T>() + " component");
        engine::Destroy(*copy);
        return;
    }
    engine::Transform* father = GetLayerFather(layer);
    if (!father) {
        father = GetLayerFather(E_UI_Layer::Bot);
    }
    copy->transform().SetParent(father, false);
    FillParent(*copy);
    panel->ShowMe();
    if (callBack) {
        callBack(panel);
    }
    Register(panelName, panel);
}
