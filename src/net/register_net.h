#pragma once

#include "engine/core/component_registry.h"

// The server components that content may name: GameWebSocketBehav and GameNetWorkHttp.
void RegisterNetComponents(engine::ComponentRegistry& registry);
