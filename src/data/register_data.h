#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

// Makes the data subsystem's component types nameable in content: GlobalMgr, TextLanguage and
// ImageLanguage.
void RegisterDataComponents(engine::ComponentRegistry& registry);
