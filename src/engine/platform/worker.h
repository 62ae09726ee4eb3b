#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::platform {

// One thread of a simulated SDK: runs posted tasks in order, and delayed tasks when they are
// due. Stop (or destruction) joins the thread; tasks not yet run are dropped unrun. Never
// stopped or destroyed by one of its own tasks.
class Worker {
  public:
    using Clock = std::chrono::steady_clock;

    explicit Worker(std::string name);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(std::function<void()> task) { PostAfter(0, std::move(task)); }
    // `seconds` from now; tasks due at the same moment run in the order posted.
    void PostAfter(double seconds, std::function<void()> task);
    // Waits until every task due by now has run (tests); at once when stopped or on the worker.
    void WaitUntilIdle();
    void Stop();

    bool IsCurrent() const { return std::this_thread::get_id() == id_; }
    std::thread::id id() const { return id_; }
    const std::string& name() const { return name_; }

  private:
    struct Task {
        Clock::time_point due;
        std::uint64_t sequence;
        std::function<void()> run;
        // The heap's order: the earliest due, then the first posted, on top.
        bool operator<(const Task& o) const {
            return due != o.due ? due > o.due : sequence > o.sequence;
        }
    };

    void Loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> tasks_;  // a heap
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id id_;
};

}  // namespace engine::platform
