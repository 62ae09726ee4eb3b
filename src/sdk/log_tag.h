#pragma once

#include <atomic>
#include <string_view>

// The SDK layer's log: green-tagged lines on the engine log, switched by the configuration.
// Safe from any thread; the ad and analytics handlers write it from the SDK threads.
class LogTag {
  public:
    static constexpr const char* kTag = "qzGameSdk";

    static bool logEnabled() { return s_LogEnabled.load(); }
    static void SetLogEnabled(bool enabled) { s_LogEnabled.store(enabled); }

    // "<color=green>qzGameSdk__" + message + "</color>"; a null message reads "null".
    static void Log(std::string_view message);
    static void Log(const char* message);
    // The same under `tag`.
    static void Log(std::string_view tag, std::string_view message);
    static void Log(std::string_view tag, const char* message);

    // The engine's debug lines on the console; warnings, errors, the log file and captures
    // keep their lines.
    static void SetEngineLogEnabled(bool enabled);
    static bool engineLogEnabled() { return s_EngineLog.load(); }

    // Back to the state of a fresh start (a new engine run).
    static void Reset();

  private:
    static inline std::atomic<bool> s_LogEnabled{true};
    static inline std::atomic<bool> s_EngineLog{true};
};
