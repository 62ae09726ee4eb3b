#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log. Thread-safe: the network and SDK threads log too.
// Sinks (the log viewer, captures) receive every line. The console shows warnings and errors
// on stderr always, and the debug lines on stdout only in a verbose run while the debug log is
// on. The console and the collapsed sinks (the --log file) get a line repeated within a few
// seconds once, followed later by its count (LogRepeats). No line carries the value of a
// "token" query parameter.
class Debug {
  public:
    static void Log(std::string_view text) { Write(LogLevel::Info, text); }
    static void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void LogError(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink, bool collapsed = false);
    static void RemoveSink(int id);
    // Writes the counts of repeats not yet told.
    static void FlushRepeats();
    // The seconds that tell a repeat from a new line: the engine's unscaled time once it runs
    // (a run under a fixed frame time counts its own seconds), else (nothing) the steady clock.
    static void SetClock(std::optional<double> seconds);

    // The console is on unless switched off (tests keep their output quiet).
    static void SetConsoleEnabled(bool enabled);
    // --verbose: the debug lines reach the console too.
    static void SetVerbose(bool verbose);
    // The configuration's log switch: off keeps the debug lines off the console, however
    // verbose the run. Warnings and errors are not its to silence.
    static void SetDebugLogEnabled(bool enabled);
};

// Collects the log lines written during its lifetime, for tests and checks.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view exactText) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sink_ = 0;
};

// Appends the lines to a file for the lifetime of the object (--log FILE), repeats collapsed.
// A write that fails is told once on stderr, and the file is left alone from then on.
class LogFile {
  public:
    explicit LogFile(const std::string& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    bool IsOpen() const { return sink_ != 0; }
    bool Failed() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    int sink_ = 0;
};

}  // namespace engine
