/*
 * Tasks sit in a heap ordered by due time and then by posting order, and one thread sleeps until
 * the top one is due, then runs it unlocked. Posting and stopping change state under the mutex and
 * then wake that thread, which looks at everything again.
 */
#include "engine/platform/worker.h"

#include <algorithm>
#include <exception>
#include <future>

#include "engine/core/log.h"

namespace engine::platform {

Worker::Worker(std::string name) : name_(std::move(name)) {
    // Started in the body, once the mutex and heap exist. No task can be posted before
    // construction ends, so none sees id_ unset.
    thread_ = std::thread([this] { Loop(); });
    id_ = thread_.get_id();
}

Worker::~Worker() {
    Stop();
}

void Worker::PostAfter(double seconds, std::function<void()> task) {
    auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 0));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        tasks_.push_back(Task{Clock::now() + delay, sequence_++, std::move(task)});
        std::push_heap(tasks_.begin(), tasks_.end());
    }
    wake_.notify_one();
}

void Worker::WaitUntilIdle() {
    // Waiting here on the worker's own thread would block the very thread that has to run the
    // marker task below.
    if (IsCurrent()) {
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        tasks_.push_back(Task{Clock::now(), sequence_++, [done] { done->set_value(); }});
        std::push_heap(tasks_.begin(), tasks_.end());
    }
    wake_.notify_one();
    finished.wait();
}

void Worker::Stop() {
    {
        std::lock_guard lock(mutex_);
        // After a stop from its own thread the worker is stopping but still joinable, so a later
        // call from another thread goes on to join it.
        if (stopping_ && !thread_.joinable()) {
            return;
        }
        stopping_ = true;
    }
    wake_.notify_one();
    if (IsCurrent()) {
        Debug::LogError(name_ + ": stopped from its own thread");
        return;
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    // Dropped here, outside the lock: their captures may own what posts to this worker.
    std::vector<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        std::swap(dropped, tasks_);
    }
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // Copied, because the wait releases the lock and a post may then reallocate the heap.
        auto due = tasks_.front().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(tasks_.begin(), tasks_.end());
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        lock.unlock();
        // An exception leaving the thread function would terminate the process.
        try {
            task.run();
        } catch (const std::exception& e) {
            Debug::LogError(name_ + ": a handler failed: " + e.what());
        } catch (...) {
            Debug::LogError(name_ + ": a handler failed");
        }
        // Destroys the captures before relocking, since their destructors may post here and the
        // mutex is not recursive.
        task.run = nullptr;
        lock.lock();
    }
}

}  // namespace engine::platform
