/*
 * Hands tasks to the main thread by swapping the whole queue out under the mutex and running it
 * unlocked, so a task that calls Post or pending does not deadlock on the non-recursive mutex.
 */
#include "engine/core/main_thread.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> task) {
    // An empty function would throw std::bad_function_call when run.
    if (!task) {
        return;
    }
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // Finished tasks stay in batch until the return, so their captures outlive the last task.
    for (auto& task : batch) {
        try {
            task();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("main-thread task failed: ") + e.what());
        } catch (...) {
            Debug::LogError("main-thread task failed with an unknown error");
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
    // Destroyed outside the lock: a task's captures may post on destruction.
}

}  // namespace engine
