#pragma once

#include <cstdint>

// The game's meaning of the level report's `type`.
struct LevelReportType {
    static constexpr std::int32_t FirstStart = 1;  // the level starts and was never won
    static constexpr std::int32_t Start = 2;       // the level starts
    static constexpr std::int32_t Win = 3;      // the last frog entered the water; count: seconds
    static constexpr std::int32_t Restart = 4;  // restart from the pause panel
    static constexpr std::int32_t Skip = 5;     // skip on a level that is not the last
    static constexpr std::int32_t Hint = 6;     // the hint button
};

// Sends one level report to the report server (through GameNetWorkHttp).
void SendEventLevelPoint(std::int32_t levelid, std::int32_t type, std::int32_t count);
