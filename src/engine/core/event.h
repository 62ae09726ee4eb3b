#pragma once

#include <memory>
#include <vector>

#include "engine/core/delegate.h"

namespace engine {

// A list of listeners called together (a button's onClick, a toggle's onValueChanged).
// Invoke calls the listeners there were when it began; removal takes the latest
// registration of that listener.
template <class... Args>
class Event {
  public:
    using Listener = Delegate<void(Args...)>;

    void AddListener(Listener listener) {
        auto list = std::make_shared<std::vector<Listener>>(*listeners_);
        list->push_back(std::move(listener));
        listeners_ = std::move(list);
    }
    void RemoveListener(const Listener& listener) {
        const auto& current = *listeners_;
        for (auto i = current.size(); i-- > 0;) {
            if (current[i] == listener) {
                auto list = std::make_shared<std::vector<Listener>>(current);
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                listeners_ = std::move(list);
                return;
            }
        }
    }
    void RemoveAllListeners() { listeners_ = std::make_shared<const std::vector<Listener>>(); }
    void Invoke(Args... args) const {
        auto listeners = listeners_;
        for (const auto& l : *listeners) {
            if (l) {
                l(args...);
            }
        }
    }
    std::size_t count() const { return listeners_->size(); }

  private:
    std::shared_ptr<const std::vector<Listener>> listeners_ =
        std::make_shared<const std::vector<Listener>>();
};

}  // namespace engine
