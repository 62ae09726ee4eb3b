#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

// Runs jobs one after the other on a thread of its own, started with the first job, so that
// a long rasterisation costs the frame that asks for it nothing. Without threads (a browser
// build without them) a job runs when it is given.
template <class Result>
class RasterWorker {
  public:
    RasterWorker() = default;
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;
    ~RasterWorker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    std::future<Result> Submit(std::function<Result()> job) {
        std::packaged_task<Result()> task(std::move(job));
        std::future<Result> result = task.get_future();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        task();
#else
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(task));
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { Run(); });
            }
        }
        wake_.notify_one();
#endif
        return result;
    }

  private:
    static constexpr int kNice = 10;

    void Run() {
#ifdef __linux__
        // Behind the frame's own work when they share a core.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
#endif
        for (;;) {
            std::packaged_task<Result()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) {
                    // What is left is wanted by no one: its futures are abandoned.
                    jobs_.clear();
                    return;
                }
                task = std::move(jobs_.front());
                jobs_.pop_front();
            }
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Result()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
