#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread by other threads (network, SDKs). Post is safe from any
// thread; the engine runs the tasks at the start of the next frame, in the order they were
// posted. A task that throws is logged and the others still run.
class MainThreadQueue {
  public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    void Post(std::function<void()> task);
    // Main thread: runs the tasks posted before the call; tasks that they post wait for the
    // next call, so a task that posts itself again cannot hold up the frame. Returns the count.
    std::size_t RunPending();
    std::size_t pending() const;
    // Drops the waiting tasks without running them (shutdown).
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
