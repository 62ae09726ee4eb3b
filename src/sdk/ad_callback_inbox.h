#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

// Callback records on their way from the ad network's handlers (any thread) to the frame step
// (the main thread), under the inbox's own lock. The frame step takes one record a frame.
template <class T>
class AdCallbackInbox {
  public:
    void Push(T item) {
        std::lock_guard lock(lock_);
        items_.push_back(std::move(item));
    }

    // The oldest record, if any. One for which `closes` holds ends its kind's run of records:
    // those behind it are dropped with it.
    template <class Closes>
    std::optional<T> Take(Closes closes) {
        std::lock_guard lock(lock_);
        if (items_.empty()) {
            return std::nullopt;
        }
        T item = std::move(items_.front());
        items_.pop_front();
        if (closes(item)) {
            items_.clear();
        }
        return item;
    }

    // Hands every record to `visit`, then holds none.
    template <class Visit>
    void Drain(Visit visit) {
        std::lock_guard lock(lock_);
        for (const T& item : items_) {
            visit(item);
        }
        items_.clear();
    }

  private:
    std::mutex lock_;
    std::deque<T> items_;
};
