#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

// Makes the SDK layer's component types nameable in content.
void RegisterSdkComponents(engine::ComponentRegistry& registry);
