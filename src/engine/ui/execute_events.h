#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"

namespace engine {

// Finding and calling event handlers on objects.
namespace events {

// Whether `c` is an H that takes events of that kind.
template <class H>
H* AsHandler(Component* c) {
    auto* h = dynamic_cast<H*>(c);
    if (!h) {
        return nullptr;
    }
    const auto* filter = dynamic_cast<const IEventFilter*>(c);
    return !filter || filter->Takes(typeid(H)) ? h : nullptr;
}

// Whether `object` has an active and enabled component that is an H.
template <class H>
bool HasHandler(const GameObject& object) {
    if (!object.activeInHierarchy() || object.isDestroyPending()) {
        return false;
    }
    for (const auto& c : object.components()) {
        if (AsHandler<H>(c.get()) && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// `start` or its nearest ancestor with a handler of kind H, or null.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<H>(t->gameObject())) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

// Calls `call(H&)` on every active and enabled H of `target`; false when there was none.
template <class H, class F>
bool Execute(GameObject* target, F&& call) {
    if (!target || !target->activeInHierarchy() || target->isDestroyPending()) {
        return false;
    }
    // A handler may add or remove components; call those there were, while they live.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components()) {
        if (AsHandler<H>(c.get())) {
            handlers.emplace_back(c.get());
        }
    }
    bool any = false;
    for (const auto& ref : handlers) {
        Component* c = ref.get();
        H* h = c && c->isActiveAndEnabled() ? AsHandler<H>(c) : nullptr;
        if (h) {
            call(*h);
            any = true;
        }
    }
    return any;
}

// Executes on the first object from `start` upwards that has an H; returns that object.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    GameObject* target = FindHandler<H>(start);
    if (target) {
        Execute<H>(target, call);
    }
    return target;
}

}  // namespace events
}  // namespace engine
