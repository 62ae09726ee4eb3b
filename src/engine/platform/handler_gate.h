#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace engine::platform {

// Lets the owner of an SDK object cut off its handlers: after Close returns, none of them runs
// or is running. Handlers run through Run on one SDK thread; Close from that same thread (a
// handler dropping its own ad) does not wait. Don't Close while holding a lock that a handler
// takes.
class HandlerGate {
  public:
    template <class F>
    void Run(F&& handler) {
        std::lock_guard lock(mutex_);
        if (!open_) {
            return;
        }
        running_.store(std::this_thread::get_id());
        struct Done {
            std::atomic<std::thread::id>& running;
            ~Done() { running.store(std::thread::id{}); }
        } done{running_};
        handler();
    }

    void Close() {
        if (running_.load() == std::this_thread::get_id()) {
            open_ = false;  // under the lock Run holds on this very thread
            return;
        }
        std::lock_guard lock(mutex_);
        open_ = false;
    }

  private:
    std::mutex mutex_;
    std::atomic<std::thread::id> running_{};
    bool open_ = true;
};

}  // namespace engine::platform
