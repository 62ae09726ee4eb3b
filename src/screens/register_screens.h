#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

// Makes the screens' components nameable in content: the start-up controller and its panels,
// the level select, the level's HUD panels, the settings screen and the log viewer.
void RegisterScreenComponents(engine::ComponentRegistry& registry);
