#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

// The server components that content may name: GameWebSocketBehav and GameNetWorkHttp.
void RegisterNetComponents(engine::ComponentRegistry& registry);
