#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// The calendar clock: the system's date and time, or a moment set by tests and tools, so that
// whatever depends on the local date (daily counters) can be checked across days.
class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint Now() const { return fixed_ ? *fixed_ : std::chrono::system_clock::now(); }
    // Empty: the system's time again.
    void SetFixed(std::optional<TimePoint> moment) { fixed_ = moment; }

    // "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" in the local time zone.
    std::string LocalDate() const;
    std::string LocalDateTime() const;

  private:
    std::optional<TimePoint> fixed_;
};

std::string FormatLocalDate(WallClock::TimePoint moment);
std::string FormatLocalDateTime(WallClock::TimePoint moment);

}  // namespace engine
