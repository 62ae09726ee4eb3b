#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel;

// Collapses a line written again within a few seconds of its first writing: the first one is
// written as it stands, the repeats only counted, and once that time has passed one line says
// how many there were. A server or a loop that writes the same lines over and over so fills
// the console and the log file at a bounded rate. Not thread-safe; the log locks around it.
class LogRepeats {
  public:
    static constexpr double kWindowSeconds = 10;
    // Lines remembered at once; the oldest one is settled early beyond that.
    static constexpr std::size_t kMaxRemembered = 256;

    using Out = std::vector<std::pair<LogLevel, std::string>>;

    // The lines to write now for `text` written at `now` seconds: its count lines of
    // repeats whose time has passed, then `text` itself unless it is a repeat.
    Out Write(LogLevel level, const std::string& text, double now);
    // The count lines of every repeat not yet told (at the end of a run).
    Out Flush();

    static std::string CountLine(const std::string& text, std::size_t repeats);

  private:
    struct Seen {
        LogLevel level;
        double first = 0;
        std::size_t repeats = 0;
    };
    void Settle(const std::string& text, Out& out);

    std::map<std::string, Seen> seen_;
    std::deque<std::string> order_;  // the keys of seen_, oldest first
};

}  // namespace engine
