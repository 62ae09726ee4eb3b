/*
 * Passes each log line from any thread to the console and to registered sinks, and offers two
 * sinks, one that keeps lines in memory and one that appends them to a file. Write strips tokens
 * first, then copies the settings and sinks under the lock and does the output after releasing it.
 * Both sink classes register in the constructor and remove themselves in the destructor.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "engine/core/log_text.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Sink>> sinks;
    // Starts at 1, so that 0 can mean no sink in LogFile.
    int nextId = 1;
    bool console = true;
    bool verbose = false;
    bool debugLog = true;
};

LogState& State() {
    // Made on first use, so logging also works while other static objects are being constructed.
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

}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
    // Here, so that an address quoted anywhere (an error text, a report) loses its token.
    LogLine line{level, WithoutTokens(text)};
    auto& state = State();
    std::vector<Sink> sinks;
    bool console = false;
    {
        std::lock_guard lock(state.mutex);
        // An Info line needs console, verbose and debugLog all on; a warning or error needs only
        // console.
        console = state.console && (level != LogLevel::Info || (state.verbose && state.debugLog));
        sinks.reserve(state.sinks.size());
        for (auto& [id, sink] : state.sinks) {
            // The copy also means that a sink removed during this call may still receive this
            // line.
            sinks.push_back(sink);
        }
    }
    if (console) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "%s%s\n", Prefix(level), line.text.c_str());
        // Without it, stdout lines sent to a pipe or file could sit in the buffer and appear after
        // later stderr lines.
        std::fflush(out);
    }
    // Called outside the lock, so a sink may log or remove itself.
    for (auto& sink : sinks) {
        sink(line);
    }
}

int Debug::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Debug::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

void Debug::SetVerbose(bool verbose) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.verbose = verbose;
}

void Debug::SetDebugLogEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.debugLog = enabled;
}

LogCapture::LogCapture() {
    sink_ = Debug::AddSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(sink_);
}

// Returns a copy, so the caller can go through it while other threads add lines.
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
        // Compares whole texts, as they are after token removal.
        n += line.text == exactText ? 1U : 0U;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

LogFile::LogFile(const std::string& path) {
    auto file = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*file) {
        // sink_ stays 0, so IsOpen is false and the destructor removes nothing.
        return;
    }
    // Shared with the sink, so a copy that Write is still running keeps the stream and mutex alive
    // after the LogFile is gone.
    auto mutex = std::make_shared<std::mutex>();
    sink_ = Debug::AddSink([file, mutex](const LogLine& line) {
        std::lock_guard lock(*mutex);
        *file << Prefix(line.level) << line.text << '\n';
        file->flush();
    });
}

LogFile::~LogFile() {
    if (sink_ != 0) {
        Debug::RemoveSink(sink_);
    }
}

}  // namespace engine
