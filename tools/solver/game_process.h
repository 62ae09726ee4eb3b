#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

#include "engine/core/engine.h"
#include "engine/core/fields_fwd.h"
#include "solver.h"

namespace solver {

// The game of one level, booted in a child process through the game's own start-up (terms
// accepted, loading, the level entered with --level), headless and undrawn, driven by an input
// script that this process writes as it goes. Once the level is playing, `ready` is called
// inside a frame; it returns the next step, and may fork copies of the game that go on from
// there with other steps (see Driver).
class Driver {
  public:
    using Ready = std::function<std::optional<engine::Json>(Driver&)>;

    // Steps to play before asking `then` for more.
    void Play(std::deque<engine::Json> steps, Ready then);
    engine::Engine& engine() { return *engine_; }
    // Scene loads since the level began: a fall reloads it.
    std::int64_t LoadsSinceStart() const;

    // The next step of the script.
    std::optional<engine::Json> Next();
    void Attach(engine::Engine& engine) { engine_ = &engine; }

  private:
    engine::Engine* engine_ = nullptr;
    std::deque<engine::Json> steps_;
    Ready then_;
    std::int64_t startLoads_ = -1;
};

// Forks a child that boots `game` with its data in `dataDir` and calls `ready` once its level
// plays; the child never returns. Returns the child's pid, or -1.
pid_t Boot(const Game& game, const std::filesystem::path& dataDir, Driver::Ready ready);

// The write end of a LinePipe, a value that forked copies keep after the pipe's owner is gone.
struct LineWriter {
    int fd = -1;
    // Below the pipe's atomic size, one write is one line.
    void Write(const std::string& line) const;
};

// Lines written to a pipe by many processes; each line is one write, so lines never mix.
class LinePipe {
  public:
    LinePipe();
    ~LinePipe();
    LinePipe(const LinePipe&) = delete;
    LinePipe& operator=(const LinePipe&) = delete;

    void Write(const std::string& line) const { writer().Write(line); }
    LineWriter writer() const { return {write_}; }
    // The next line, or nothing once `alive` says no writer is left and none is buffered.
    // Asks `alive` after every `pollMs` without a line.
    std::optional<std::string> Read(const std::function<bool()>& alive, int pollMs = 50);
    void CloseWriteEnd();
    void CloseReadEnd();

  private:
    int read_ = -1;
    int write_ = -1;
    std::string buffer_;
};

// Children of this process: started up to a limit at once and waited for.
class Children {
  public:
    explicit Children(int limit) : limit_(limit < 1 ? 1 : limit) {}
    // Waits until fewer than the limit run.
    void MakeRoom();
    void Add(pid_t pid) { running_ += pid > 0 ? 1 : 0; }
    bool AnyRunning();
    void WaitAll();

  private:
    int limit_;
    int running_ = 0;
};

// Ends a forked copy of the game at once, without the engine's shutdown.
[[noreturn]] void EndCopy(int code);

}  // namespace solver
