#include "gameplay/level_reports.h"

#include <string>

#include "engine/core/log.h"

void SendEventLevelPoint(std::int32_t levelid, std::int32_t type, std::int32_t count) {
    engine::Debug::Log("level report: level " + std::to_string(levelid) + " type " +
                       std::to_string(type) + " count " + std::to_string(count));
}
