#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace app {

// Every component type that content (scenes and prefabs) may name.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace app
