/*
 * Builds the functions through which ScriptRunner looks at the game, so that the runner itself
 * needs no knowledge of interface components, cameras or rendering. Some of them hold a reference
 * to the engine, so the hooks must not be called after it is gone.
 */
#include "app/script_hooks.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_raycast.h"

namespace app {

ScriptRunner::Hooks GameScriptHooks(engine::Engine& engine) {
    ScriptRunner::Hooks hooks;
    // An object whose own graphic does not take raycasts has no centre here, and a click step on
    // it fails.
    hooks.controlCenter = [](engine::GameObject& object) -> std::optional<engine::Vec2> {
        auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform());
        auto* graphic = object.GetComponent<engine::Graphic>();
        if (!rect || !graphic || !graphic->raycastTarget) {
            return std::nullopt;
        }
        return engine::ScreenCenterOf(*rect);
    };
    // A disabled control still counts as one, so a waitObject step goes on waiting for it to
    // become usable.
    hooks.isControl = [](engine::GameObject& object) {
        return object.GetComponent<engine::Selectable>() != nullptr;
    };
    hooks.takesInput = [&engine](engine::GameObject& object) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform());
        auto* control = object.GetComponent<engine::Selectable>();
        if (!rect || !control || !control->IsInteractable()) {
            return false;
        }
        engine::UiHit hit = engine::RaycastUi(engine, engine::ScreenCenterOf(*rect));
        // The topmost hit is often a child, such as the label on a button, so the walk goes up
        // from it: a hit on the label reaches the button and gives true. A hit on a panel covering
        // the button runs out of parents and gives false.
        for (engine::Transform* t = hit.object ? &hit.object->transform() : nullptr; t;
             t = t->parent()) {
            if (&t->gameObject() == &object) {
                return true;
            }
        }
        return false;
    };
    hooks.worldToScreen = [](engine::Vec3 world) -> std::optional<engine::Vec2> {
        // Looked up at each call, so a camera that came with a new scene is used.
        engine::Camera* camera = engine::Camera::main();
        if (!camera) {
            return std::nullopt;
        }
        return camera->WorldToScreenPoint(world);
    };
    hooks.screenshot = [&engine](const std::filesystem::path& file) {
        engine::RenderSystem* render = engine::RenderSystem::Find(engine);
        // False without a render system too, which the runner turns into a failed step.
        return render && render->SaveScreenshot(file);
    };
    return hooks;
}

}  // namespace app
