#include "app/monkey_panels.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace app {

namespace {

constexpr const char* kPanels[] = {"HintPanel", "PausePanel", "SettingPanel", "TutorialPanel",
                                   "ExitPanel"};
// The debug panel's own name for what the count calls it.
constexpr const char* kDebugPanel = "DebugPanel";

// The debug panel's column is its first "Group"; each later one is a group it opens.
bool DebugGroupUp(const engine::World& world) {
    const engine::GameObject* gm = world.Find("GM");
    if (!gm || !gm->activeInHierarchy()) {
        return false;
    }
    bool first = true;
    for (const engine::Transform* child : gm->transform().children()) {
        const engine::GameObject& group = child->gameObject();
        if (group.name() != "Group") {
            continue;
        }
        if (!first && group.activeSelf()) {
            return true;
        }
        first = false;
    }
    return false;
}

}  // namespace

void PanelWatch::Look(const engine::World& world) {
    auto seen = [this](const std::string& name, bool up) {
        bool& was = up_[name];
        if (up && !was) {
            ++opens_[name];
        }
        was = up;
    };
    for (const char* panel : kPanels) {
        seen(panel, world.Find(panel) != nullptr);
    }
    seen(kDebugPanel, DebugGroupUp(world));
}

}  // namespace app
