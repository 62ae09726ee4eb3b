/*
 * Formats a moment as local date or date and time, with the clock's own methods passing in Now(),
 * so a fixed moment is honoured.
 */
#include "engine/core/wall_clock.h"

#include <ctime>

namespace engine {

namespace {

std::tm Local(WallClock::TimePoint moment) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    // The reentrant form fills our own struct instead of a shared static one.
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

std::string FormatLocalDate(WallClock::TimePoint moment) {
    std::tm local = Local(moment);
    char text[32];
    // strftime returns the length written, 10 for a four-digit year.
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d", &local));
}

std::string FormatLocalDateTime(WallClock::TimePoint moment) {
    std::tm local = Local(moment);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local));
}

std::string WallClock::LocalDate() const {
    return FormatLocalDate(Now());
}

std::string WallClock::LocalDateTime() const {
    return FormatLocalDateTime(Now());
}

}  // namespace engine
