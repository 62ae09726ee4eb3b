/*
 * Runs the game in forked processes and brings lines of text back from them. Boot forks a child
 * that plays the game headless, drawing its script from a Driver one step at a time. Once the
 * queued steps run out, Next hands control to the ready callback, which can supply a step itself
 * or queue more through Play. LineWriter writes newline-ended lines, LinePipe puts them together
 * again from whatever pieces arrive, and Children reaps finished processes to keep their number
 * under a limit.
 */
#include "game_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/command_line.h"
#include "app/run_game.h"
#include "app/script_hooks.h"
#include "app/script_runner.h"

namespace solver {

namespace {

// Step("waitObject", "AcceptBtn", 10) gives {"waitObject": "AcceptBtn", "timeout": 10}; with a
// timeout of 0 the member is left out.
engine::Json Step(const std::string& kind, engine::Json value, double timeout = 0) {
    engine::Json step{{kind, std::move(value)}};
    if (timeout > 0) {
        step["timeout"] = timeout;
    }
    return step;
}

}  // namespace

void Driver::Play(std::deque<engine::Json> steps, Ready then) {
    steps_ = std::move(steps);
    then_ = std::move(then);
}

std::int64_t Driver::LoadsSinceStart() const {
    return engine_->scenes().loadCount() - startLoads_;
}

std::optional<engine::Json> Driver::Next() {
    if (!steps_.empty()) {
        engine::Json step = std::move(steps_.front());
        steps_.pop_front();
        return step;
    }
    // The callback is moved out and the member cleared before the call, because the callback may
    // call Play and set a new one. Clearing afterwards would wipe that out.
    Ready then = std::move(then_);
    then_ = nullptr;
    if (!then) {
        return std::nullopt;
    }
    // Set once, at the first callback, so scene loads during the opening steps don't count in
    // LoadsSinceStart.
    if (startLoads_ < 0) {
        startLoads_ = engine_->scenes().loadCount();
    }
    return then(*this);
}

pid_t Boot(const Game& game, const std::filesystem::path& dataDir, Driver::Ready ready) {
    // fork copies unflushed stdio buffers too, and both processes would then print the same text.
    std::fflush(nullptr);
    pid_t pid = fork();
    // The parent gets the child's pid, or -1 if fork failed. The child never returns from Boot, as
    // it ends in EndCopy.
    if (pid != 0) {
        return pid;
    }
    app::CommandLine options;
    options.engine.assetsDir = game.assets;
    options.engine.dataDir = dataDir;
    options.engine.headless = true;
    options.engine.fixedDt = 1 / game.fps;
    options.engine.seed = game.seed;
    options.level = game.level;
    options.ads.fill = 0;  // the interstitial of every third level answers at once
    options.window = {192, 108};
    options.draw = false;
    Driver driver;
    // The same start-up as scripts/level-sweep: the terms, the loading, the level's HUD.
    driver.Play(
        {Step("waitObject", "AcceptBtn", 10), Step("click", "AcceptBtn"),
         Step("waitScene", game.scene, 30), Step("waitObject", "PauseBtn", 10), Step("wait", 0.2)},
        std::move(ready));
    int code = app::RunGame(options, [&driver](engine::Engine& e) {
        // Attach comes before the runner exists, since Next uses the engine. The shutdown hook
        // holds the runner and drops it while the engine is still there.
        driver.Attach(e);
        auto runner = std::make_shared<app::ScriptRunner>(e, "solver", app::GameScriptHooks(e),
                                                          [&driver] { return driver.Next(); });
        e.BeforeShutdown([runner]() mutable { runner.reset(); });
    });
    EndCopy(code);
}

LinePipe::LinePipe() {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("no pipe");
    }
    read_ = fds[0];
    write_ = fds[1];
}

LinePipe::~LinePipe() {
    CloseReadEnd();
    CloseWriteEnd();
}

void LineWriter::Write(const std::string& line) const {
    std::string text = line + "\n";
    // Line and newline go out in one call: a pipe write of up to PIPE_BUF bytes is atomic, so
    // short lines from several processes don't mix.
    ssize_t written = write(fd, text.data(), text.size());
    (void)written;
}

std::optional<std::string> LinePipe::Read(const std::function<bool()>& alive, int pollMs) {
    for (;;) {
        auto end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        pollfd p{read_, POLLIN, 0};
        int ready = poll(&p, 1, pollMs);
        if (ready > 0) {
            char chunk[4096];
            ssize_t n = read(read_, chunk, sizeof chunk);
            if (n > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) {
                return std::nullopt;  // every write end is closed
            }
        } else if (ready < 0 && errno != EINTR) {
            return std::nullopt;
        }
        // Reached after a timeout or an interrupted poll, so pollMs sets how often alive is asked.
        // A writer may have written and ended since that poll, hence the last drain; a full line
        // found there is returned at the top of the loop.
        if (!alive()) {
            // Whatever the last writers left is already in the pipe.
            p.revents = 0;
            while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
                char chunk[4096];
                ssize_t n = read(read_, chunk, sizeof chunk);
                if (n <= 0) {
                    break;
                }
                buffer_.append(chunk, static_cast<std::size_t>(n));
            }
            end = buffer_.find('\n');
            if (end == std::string::npos) {
                return std::nullopt;
            }
        }
    }
}

void LinePipe::CloseWriteEnd() {
    // Read sees the end of the pipe only when no process holds a write end, including the reader's
    // own. The -1 makes a second close harmless.
    if (write_ >= 0) {
        close(write_);
        write_ = -1;
    }
}

void LinePipe::CloseReadEnd() {
    if (read_ >= 0) {
        close(read_);
        read_ = -1;
    }
}

void Children::MakeRoom() {
    while (running_ >= limit_) {
        if (waitpid(-1, nullptr, 0) > 0) {
            --running_;
        } else if (errno == ECHILD) {
            // No children are left to wait for, so the count is reset; otherwise this loop would
            // never end.
            running_ = 0;
        }
    }
}

bool Children::AnyRunning() {
    while (running_ > 0) {
        pid_t done = waitpid(-1, nullptr, WNOHANG);
        if (done > 0) {
            --running_;
        } else if (done < 0) {
            running_ = 0;
        } else {
            // 0 from waitpid means children remain but none has finished.
            break;
        }
    }
    return running_ > 0;
}

void Children::WaitAll() {
    while (running_ > 0) {
        if (waitpid(-1, nullptr, 0) > 0 || errno == ECHILD) {
            --running_;
        }
    }
}

void EndCopy(int code) {
    // _exit skips the stdio flush, exit handlers and static destructors, so buffered output has to
    // be written first.
    std::fflush(nullptr);
    _exit(code);
}

}  // namespace solver
