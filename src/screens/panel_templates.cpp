/*
 * Loads the canvas and each panel template through one lambda that reports every standard
 * exception as engine::ContentError, then looks on the template's root for a component whose type
 * name equals the panel's. The first failure ends the check.
 */
#include "screens/panel_templates.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/content_error.h"
#include "engine/core/content_tree.h"
#include "engine/core/resources.h"

void CheckPanelTemplates(engine::ResourceStore& store) {
    auto load = [&store](const std::string& path) {
        std::shared_ptr<engine::Prefab> prefab;
        try {
            prefab = std::dynamic_pointer_cast<engine::Prefab>(store.LoadChecked(path));
        } catch (const engine::ContentError&) {
            // Caught ahead of std::exception so that its own message goes out unwrapped.
            throw;
        } catch (const std::exception& e) {
            throw engine::ContentError("resource \"" + path + "\" failed to load: " + e.what());
        }
        // The cast gives null for a resource of another kind as well.
        if (!prefab) {
            throw engine::ContentError("\"" + path + "\" is not an object template");
        }
        return prefab;
    };
    load("UI/Canvas");
    for (const char* name : kPanelTemplates) {
        std::string path = std::string("UI/") + name;
        auto prefab = load(path);
        const auto& components = prefab->root().components;
        // Only the root's own components count: a HintPanel component on a child of "UI/HintPanel"
        // does not pass.
        bool carries = std::any_of(components.begin(), components.end(), [name](const auto& c) {
            return c.type && c.type->name == name;
        });
        if (!carries) {
            throw engine::ContentError("panel template \"" + path + "\" has no " + name +
                                       " component on its root object");
        }
    }
}
