#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/delegate.h"
#include "frame/base_manager.h"
#include "frame/event_name.h"

// Adding, removing or triggering under a name whose listeners take another argument kind.
class EventTypeMismatch : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class IEventInfo {
  public:
    virtual ~IEventInfo() = default;
    virtual const std::type_info& ArgumentType() const = 0;
    virtual std::size_t Count() const = 0;
};

// The listeners of one event name: EventInfo<> without argument, EventInfo<T> with one.
// The list is replaced whole on each change, so a trigger keeps the list it began with.
template <class... T>
class EventInfo : public IEventInfo {
    static_assert(sizeof...(T) <= 1, "an event carries no argument or one");

  public:
    using Listener = engine::Delegate<void(T...)>;
    std::shared_ptr<const std::vector<Listener>> actions =
        std::make_shared<const std::vector<Listener>>();

    const std::type_info& ArgumentType() const override { return typeid(void(T...)); }
    std::size_t Count() const override { return actions->size(); }
};

// The event bus: listeners by event name. Main thread only.
class EventCenter : public BaseManager<EventCenter> {
  public:
    void AddEventListener(std::string_view name, engine::Action action) {
        Add<>(name, std::move(action));
    }
    template <class T>
    void AddEventListener(std::string_view name, engine::Delegate<void(T)> action) {
        Add<T>(name, std::move(action));
    }

    // Removes one registration (the most recent) of that listener.
    void RemoveEventListener(std::string_view name, const engine::Action& action) {
        Remove<>(name, action);
    }
    template <class T>
    void RemoveEventListener(std::string_view name, const engine::Delegate<void(T)>& action) {
        Remove<T>(name, action);
    }

    // The argument's type is always named (EventTrigger<float>(name, 0.9F)), never deduced:
    // a deduced double where the listeners take a float would fail at run time.
    void EventTrigger(std::string_view name) { Trigger<>(name); }
    template <class T>
    void EventTrigger(std::string_view name, std::type_identity_t<T> info) {
        Trigger<T>(name, info);
    }

    void Clear() { eventDic.clear(); }

    // How many listeners a name has now (0 when it has no entry).
    std::size_t ListenerCount(std::string_view name) const {
        auto it = eventDic.find(name);
        return it == eventDic.end() ? 0 : it->second->Count();
    }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    template <class... T>
    EventInfo<T...>* Entry(std::string_view name) {
        auto it = eventDic.find(name);
        if (it == eventDic.end()) {
            return nullptr;
        }
        auto* info = dynamic_cast<EventInfo<T...>*>(it->second.get());
        if (!info) {
            Mismatch(name, it->second->ArgumentType(), typeid(void(T...)));
        }
        return info;
    }

    template <class... T>
    void Add(std::string_view name, typename EventInfo<T...>::Listener action) {
        auto* info = Entry<T...>(name);
        if (!info) {
            auto made = std::make_unique<EventInfo<T...>>();
            info = made.get();
            eventDic.emplace(std::string(name), std::move(made));
        }
        auto list =
            std::make_shared<std::vector<typename EventInfo<T...>::Listener>>(*info->actions);
        list->push_back(std::move(action));
        info->actions = std::move(list);
    }

    template <class... T>
    void Remove(std::string_view name, const typename EventInfo<T...>::Listener& action) {
        auto* info = Entry<T...>(name);
        if (!info) {
            return;
        }
        const auto& current = *info->actions;
        for (auto i = current.size(); i-- > 0;) {
            if (current[i] == action) {
                auto list =
                    std::make_shared<std::vector<typename EventInfo<T...>::Listener>>(current);
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                info->actions = std::move(list);
                return;
            }
        }
    }

    template <class... T>
    void Trigger(std::string_view name, T... info) {
        auto* entry = Entry<T...>(name);
        if (!entry) {
            return;
        }
        auto actions = entry->actions;
        for (const auto& action : *actions) {
            action(info...);
        }
    }

    [[noreturn]] static void Mismatch(std::string_view name, const std::type_info& has,
                                      const std::type_info& asked);

    std::unordered_map<std::string, std::unique_ptr<IEventInfo>, Hash, std::equal_to<>> eventDic;
};
