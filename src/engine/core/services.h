/*
 * Keeps at most one service per type in the order they were provided, so that a service being
 * destroyed can still use those provided before it.
 */
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// Engine modules above the core (rendering, audio, ...) that others find by type.
// Destroyed newest first.
class Services {
  public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { Clear(); }

    // The service must not be null. An older one of the same type is destroyed first, and the
    // replacement counts as the newest.
    template <class T>
    T& Provide(std::unique_ptr<T> service) {
        T& ref = *service;
        Remove<T>();
        entries_.push_back(
            {typeid(T), std::unique_ptr<void, void (*)(void*)>(
                            service.release(), [](void* p) { delete static_cast<T*>(p); })});
        return ref;
    }
    template <class T>
    T* Find() const {
        // The match is exact: a service provided as a derived type is not found by its base.
        for (const auto& e : entries_) {
            if (e.type == typeid(T)) {
                return static_cast<T*>(e.service.get());
            }
        }
        return nullptr;
    }
    template <class T>
    void Remove() {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->type == typeid(T)) {
                entries_.erase(it);
                return;
            }
        }
    }
    void Clear() {
        // Popped singly because a vector does not promise an order when cleared.
        while (!entries_.empty()) {
            entries_.pop_back();
        }
    }

  private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<void, void (*)(void*)> service;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
