/*
 * Owns the interface canvas with its four layers, the register of shown panels, and the listeners
 * for the back key. The constructor loads the canvas and event system and keeps both across scene
 * changes. Panels are found by name in panelDic and leave it before they are hidden and destroyed.
 * Actions that must wait for panels still loading queue in whenPlaced_ until loading_ is empty.
 */
#include "frame/ui_manager.h"

#include "frame/mono_mgr.h"

namespace {

// A null canvas gives a null layer, so the constructor needs no separate path when loading fails.
engine::Transform* Child(engine::GameObject* canvas, const char* name) {
    return canvas ? canvas->transform().Find(name) : nullptr;
}

}  // namespace

UIManager::UIManager() {
    engine::GameObject* canvasObject = ResMgr::Instance().Load<engine::GameObject>("UI/Canvas");
    if (canvasObject) {
        canvas = dynamic_cast<engine::RectTransform*>(&canvasObject->transform());
        engine::DontDestroyOnLoad(*canvasObject);
    } else {
        engine::Debug::LogError("no interface canvas \"UI/Canvas\"; panels cannot be shown");
    }
    bot = Child(canvasObject, "Bot");
    mid = Child(canvasObject, "Mid");
    top = Child(canvasObject, "Top");
    system = Child(canvasObject, "System");
    if (auto* events = ResMgr::Instance().Load<engine::GameObject>("UI/EventSystem")) {
        engine::DontDestroyOnLoad(*events);
    }
    MonoMgr::Instance().AddUpdateListener(engine::Action(this, &UIManager::UpdateEscape));
}

engine::Transform* UIManager::GetLayerFather(E_UI_Layer layer) const {
    switch (layer) {
        case E_UI_Layer::Bot:
            return bot.get();
        case E_UI_Layer::Mid:
            return mid.get();
        case E_UI_Layer::Top:
            return top.get();
        case E_UI_Layer::System:
            return system.get();
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer.
    return nullptr;
}

// More than a query: it drops the entry of a destroyed panel, so the register may shrink during
// the call.
bool UIManager::IsRegistered(const std::string& name) {
    for (auto it = panelDic.begin(); it != panelDic.end(); ++it) {
        if (it->first == name) {
            if (it->second) {
                return true;
            }
            // Its object was destroyed behind our back; the name is free again.
            panelDic.erase(it);
            return false;
        }
    }
    return false;
}

void UIManager::FillParent(engine::GameObject& copy) {
    copy.transform().SetLocalPosition({0, 0, 0});
    copy.transform().SetLocalScale({1, 1, 1});
    // A copy with a plain transform gets only the position and scale reset.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&copy.transform())) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

void UIManager::HidePanel(const std::string& panelName) {
    for (auto it = panelDic.begin(); it != panelDic.end(); ++it) {
        if (it->first != panelName) {
            continue;
        }
        BasePanel* panel = it->second.get();
        // Erased before HideMe runs, so code called from there already finds the name free, and
        // the iterator is not used after the register may have changed.
        panelDic.erase(it);
        if (panel) {
            panel->HideMe();
            engine::Destroy(panel->gameObject());
        }
        return;
    }
}

void UIManager::HideAllPanel() {
    // The loop walks a local list, so a HideMe that shows or hides panels cannot disturb it. A
    // panel registered meanwhile goes into the emptied panelDic and stays.
    auto panels = std::move(panelDic);
    panelDic.clear();
    for (auto& [name, panel] : panels) {
        if (panel) {
            panel->HideMe();
            engine::Destroy(panel->gameObject());
        }
    }
}

void UIManager::WhenPanelsPlaced(engine::Action action) {
    whenPlaced_.push_back(std::move(action));
    // When nothing is loading, the action runs before this call returns.
    RunWhenPlaced();
}

void UIManager::RunWhenPlaced() {
    if (!loading_.empty() || whenPlaced_.empty()) {
        return;
    }
    // Taken out first, so an action may call WhenPanelsPlaced itself: the new one enters the
    // emptied queue and is not run twice.
    auto actions = std::move(whenPlaced_);
    whenPlaced_.clear();
    for (auto& action : actions) {
        action();
    }
}

void UIManager::AddEscapeEventListener(engine::Action action) {
    escapeActions.push_back(std::move(action));
}

void UIManager::RemoveEscapeEventListener(const engine::Action& action) {
    // Searches from the end, so of several equal registrations the most recent goes and the others
    // stay.
    for (auto i = escapeActions.size(); i-- > 0;) {
        if (escapeActions[i] == action) {
            escapeActions.erase(escapeActions.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void UIManager::AddCustomEventListener(engine::Component& control, engine::EventTriggerType type,
                                       engine::EventTrigger::Callback::Listener callBack) {
    auto& trigger = control.gameObject().GetOrAddComponent<engine::EventTrigger>();
    trigger.AddEntry(type, std::move(callBack));
}

void UIManager::UpdateEscape() {
    if (!engine::Engine::Current().input().GetBackKeyDown() || escapeActions.empty()) {
        return;
    }
    // A copy, since an action may add or remove listeners. One added during this press waits for
    // the next; one removed during it is still called.
    auto actions = escapeActions;
    for (auto& action : actions) {
        action();
    }
    engine::Debug::Log("退出键按下");
}
