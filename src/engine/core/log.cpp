/*
 * Cleans each log line of tokens and passes it to the console and to the registered sinks. One
 * static state holds the sinks, the settings, the clock and the repeat filter; its mutex is held
 * only to change or copy them, and delivery runs on the copies. The console and the collapsed
 * sinks get what the repeat filter returns, while other sinks get each line as it is written.
 * LogCapture and LogFile are built on this: each adds a sink when constructed and removes it when
 * destroyed.
 */
#include "engine/core/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/core/log_repeats.h"
#include "engine/core/log_text.h"

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Debug::Sink sink;
    // True for a sink that gets the repeat filter's output, as the console does; false for one
    // that gets each line.
    bool collapsed;
};

// Which lines the console shows.
struct ConsoleSettings {
    bool console = true;
    bool verbose = false;
    bool debugLog = true;

    // Warnings and errors need only `console`. Info lines need all three flags, so with the
    // defaults, where `verbose` is false, they stay off the console.
    bool Shows(LogLevel level) const {
        return console && (level != LogLevel::Info || (verbose && debugLog));
    }
};

// Read and changed only with `mutex` held.
struct LogState {
    std::mutex mutex;
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    ConsoleSettings settings;
    LogRepeats repeats;
    std::optional<double> clock;  // the engine's seconds, once it runs
};

// The caller holds the state's mutex. Before the engine sets a clock, the steady clock stands in,
// which does not jump when the system time is changed.
double Seconds(const LogState& state) {
    if (state.clock) {
        return *state.clock;
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Built on first use, so code that logs while other statics are still being constructed finds it
// ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Info:
            break;
    }
    return "";
}

// Writes lines to the console and the collapsed sinks, outside the lock.
void Deliver(const ConsoleSettings& settings, const LogRepeats::Out& lines,
             const std::vector<Debug::Sink>& collapsed) {
    for (const auto& [level, text] : lines) {
        // The settings silence only the console; the collapsed sinks below get the line either
        // way.
        if (settings.Shows(level)) {
            std::FILE* out = level == LogLevel::Info ? stdout : stderr;
            std::fprintf(out, "%s%s\n", Prefix(level), text.c_str());
            std::fflush(out);
        }
        LogLine line{level, text};
        for (const auto& sink : collapsed) {
            sink(line);
        }
    }
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
    // Here, so that an address quoted anywhere (an error text, a report) loses its token.
    LogLine line{level, WithoutTokens(text)};
    auto& state = State();
    std::vector<Sink> sinks;
    std::vector<Sink> collapsed;
    LogRepeats::Out lines;
    ConsoleSettings settings;
    {
        std::lock_guard lock(state.mutex);
        settings = state.settings;
        // Under the lock, because the filter keeps state between calls and threads may log at
        // once.
        lines = state.repeats.Write(level, line.text, Seconds(state));
        for (auto& entry : state.sinks) {
            (entry.collapsed ? collapsed : sinks).push_back(entry.sink);
        }
    }
    // Called outside the lock, so a sink may log or remove itself.
    Deliver(settings, lines, collapsed);
    // These get the line even when the filter holds it back or the console hides it.
    for (auto& sink : sinks) {
        sink(line);
    }
}

// Hands out what the repeat filter still holds. Plain sinks are left out, since they already had
// each line when it was written.
void Debug::FlushRepeats() {
    auto& state = State();
    std::vector<Sink> collapsed;
    LogRepeats::Out lines;
    ConsoleSettings settings;
    {
        std::lock_guard lock(state.mutex);
        settings = state.settings;
        lines = state.repeats.Flush();
        for (auto& entry : state.sinks) {
            if (entry.collapsed) {
                collapsed.push_back(entry.sink);
            }
        }
    }
    Deliver(settings, lines, collapsed);
}

void Debug::SetClock(std::optional<double> seconds) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // An empty value goes back to the steady clock.
    state.clock = seconds;
}

int Debug::AddSink(Sink sink, bool collapsed) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink), collapsed});
    return id;
}

void Debug::RemoveSink(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.id == id; });
}

void Debug::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.settings.console = enabled;
}

void Debug::SetVerbose(bool verbose) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.settings.verbose = verbose;
}

void Debug::SetDebugLogEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.settings.debugLog = enabled;
}

LogCapture::LogCapture() {
    sink_ = Debug::AddSink([this](const LogLine& line) {
        // Lines may arrive from several threads while another one reads them.
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(sink_);
}

// Returns a copy, so the caller can walk it while new lines come in.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(lines_.size());
    for (const auto& line : lines_) {
        texts.push_back(line.text);
    }
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t LogCapture::Count(std::string_view exactText) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& line : lines_) {
        // The whole text must match here, while Contains accepts a part of it.
        n += line.text == exactText ? 1U : 0U;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

// Owned jointly by the LogFile and its sink. Debug calls copies of sinks outside its lock, so a
// copy taken just before the removal may still run after the LogFile is gone; the file closes when
// the last owner goes.
struct LogFile::Shared {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string path;
    bool failed = false;
    ~Shared() {
        if (file) {
            std::fclose(file);
        }
    }
};

LogFile::LogFile(const std::string& path) : shared_(std::make_shared<Shared>()) {
    shared_->path = path;
    // "a" keeps what earlier runs wrote, and "e" keeps child processes from inheriting the file.
    shared_->file = std::fopen(path.c_str(), "ae");
    if (!shared_->file) {
        return;
    }
    sink_ = Debug::AddSink(
        [shared = shared_](const LogLine& line) {
            std::lock_guard lock(shared->mutex);
            // After one failure later lines are dropped, so a full disk gives one message and not
            // one for each line.
            if (shared->failed) {
                return;
            }
            // The flush is checked too, because fprintf may only fill the buffer and a full disk
            // then shows up here.
            if (std::fprintf(shared->file, "%s%s\n", Prefix(line.level), line.text.c_str()) < 0 ||
                std::fflush(shared->file) != 0) {
                // Told once on the console, not through the log, which would come back here.
                shared->failed = true;
                std::fprintf(stderr, "pondhop: cannot write the log file %s (%s)\n",
                             shared->path.c_str(), std::strerror(errno));
                std::fflush(stderr);
            }
        },
        true);
}

LogFile::~LogFile() {
    // Sink ids start at 1, so 0 stands for no sink.
    if (sink_ != 0) {
        // Before the removal, because a flush reaches only sinks still registered; the other way
        // round, the last held repeats would miss the file.
        Debug::FlushRepeats();
        Debug::RemoveSink(sink_);
    }
}

bool LogFile::Failed() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->failed;
}

}  // namespace engine
