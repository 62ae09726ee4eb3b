/*
 * Forwards level reports to GameNetWorkHttp with their arguments unchanged.
 */
#include "gameplay/level_reports.h"

#include "net/game_net_work_http.h"

void SendEventLevelPoint(std::int32_t levelid, std::int32_t type, std::int32_t count) {
    GameNetWorkHttp::SendEventLevelPoint(levelid, type, count);
}
