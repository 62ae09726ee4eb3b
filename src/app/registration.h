#pragma once

#include "engine/core/component_registry.h"

namespace app {

// Every component type that content (scenes and prefabs) may name.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace app
