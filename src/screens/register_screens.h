#pragma once

#include "engine/core/component_registry.h"

// Makes the screens' components nameable in content: the start-up controller and its panels,
// the level select, the level's HUD panels, the settings screen and the log viewer.
void RegisterScreenComponents(engine::ComponentRegistry& registry);
