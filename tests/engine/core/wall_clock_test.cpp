/*
 * Checks that moments are formatted in the local time zone and that the engine's clock can be
 * fixed and released. TimeZone changes the zone of the whole process, so each test holds one only
 * for as long as it formats.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "support/engine_fixture.h"

namespace {

using namespace std::chrono;

// Sets the process's time zone for one test and puts the old one back.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        // Copied into a string, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        // An unset TZ differs from any set value, so it is removed again and not replaced by a
        // made-up one.
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the old zone a second time, and too early.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    std::optional<std::string> old_;
};

constexpr auto kMoment = sys_days{year{2024} / 3 / 9} + hours{20} + minutes{5} + seconds{7};

TEST(WallClock, FormatsTheLocalCalendarDate) {
    struct Case {
        const char* zone;
        const char* date;
        const char* dateTime;
    };
    // POSIX zones count hours west of UTC, so JST-9 is nine hours ahead: 20:05 becomes 05:05 the
    // next day. PST8 is eight behind, giving 12:05.
    for (const Case& c : {Case{"UTC0", "2024-03-09", "2024-03-09 20:05:07"},
                          Case{"JST-9", "2024-03-10", "2024-03-10 05:05:07"},
                          Case{"PST8", "2024-03-09", "2024-03-09 12:05:07"}}) {
        TimeZone zone(c.zone);
        EXPECT_EQ(engine::FormatLocalDate(kMoment), c.date) << c.zone;
        EXPECT_EQ(engine::FormatLocalDateTime(kMoment), c.dateTime) << c.zone;
    }
}

class WallClockOfEngine : public testing_support::EngineFixture {};

TEST_F(WallClockOfEngine, AFixedMomentStandsUntilCleared) {
    TimeZone zone("UTC0");
    engine::WallClock& clock = engine().clock();
    clock.SetFixed(kMoment);
    Step(3);
    EXPECT_EQ(clock.Now(), kMoment);
    EXPECT_EQ(clock.LocalDate(), "2024-03-09");
    clock.SetFixed(kMoment + hours{24});
    EXPECT_EQ(clock.LocalDate(), "2024-03-10");
    clock.SetFixed(std::nullopt);
    EXPECT_NE(clock.Now(), kMoment + hours{24});
    EXPECT_EQ(clock.LocalDate().size(), 10U);
}

}  // namespace
