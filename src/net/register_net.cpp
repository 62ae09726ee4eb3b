/*
 * Adds both server components to the registry it is handed; it keeps no state.
 */
#include "net/register_net.h"

#include "engine/core/component_registry.h"
#include "net/game_net_work_http.h"
#include "net/game_web_socket_behav.h"

void RegisterNetComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameWebSocketBehav>();
    registry.Register<GameNetWorkHttp>();
}
