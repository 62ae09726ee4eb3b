#pragma once

#include <map>
#include <vector>

#include "engine/core/delegate.h"
#include "frame/base_manager.h"

// A keyed dispatcher: ordered handlers by key; a key exists while it has a handler.
// A dispatch walks the live list, so a handler added meanwhile is called in it too.
template <class T, class P, class X>
class DispatcherBase : public BaseManager<T> {
  public:
    using OnActionHandler = engine::Delegate<void(P)>;

    void AddEventListener(const X& key, OnActionHandler handler) {
        dic[key].push_back(std::move(handler));
    }

    // Removes the first registration of `handler`.
    void RemoveEventListener(const X& key, const OnActionHandler& handler) {
        auto it = dic.find(key);
        if (it == dic.end()) {
            return;
        }
        auto& list = it->second;
        for (auto h = list.begin(); h != list.end(); ++h) {
            if (*h == handler) {
                list.erase(h);
                break;
            }
        }
        if (list.empty()) {
            dic.erase(it);
        }
    }

    void Dispatch(const X& x, P p) {
        // Looked up afresh for each handler: a handler may remove the key's last handler,
        // and the list with it.
        for (std::size_t i = 0;; ++i) {
            auto it = dic.find(x);
            if (it == dic.end() || i >= it->second.size()) {
                return;
            }
            OnActionHandler handler = it->second[i];
            if (handler) {
                handler(p);
            }
        }
    }
    void Dispatch(const X& x) { Dispatch(x, P{}); }
    void Dispose() {}

    bool HasKey(const X& key) const { return dic.contains(key); }
    std::size_t HandlerCount(const X& key) const {
        auto it = dic.find(key);
        return it == dic.end() ? 0 : it->second.size();
    }

  protected:
    std::map<X, std::vector<OnActionHandler>, std::less<>> dic;
};
