/*
 * Passes pointer events on to callbacks stored as a list of entries, each tied to one event kind.
 * Takes tells which handler kinds have an entry, and the On methods each hand their kind to Fire,
 * which invokes the matching entries in the order they were added. A new kind needs both a branch
 * in Takes and a method that fires it.
 */
#include "engine/ui/event_trigger.h"

namespace engine {

// The returned reference stays valid while more entries are added, since a deque does not move its
// elements when it grows at the end. Each call makes a new entry, even for a kind that already has
// one.
EventTrigger::Callback& EventTrigger::AddEntry(EventTriggerType kind, Callback::Listener listener) {
    Entry& entry = triggers_.emplace_back();
    entry.eventID = kind;
    entry.callback.AddListener(std::move(listener));
    return entry.callback;
}

bool EventTrigger::Takes(const std::type_info& kind) const {
    static constexpr auto has = [](const std::deque<Entry>& entries, EventTriggerType t) {
        for (const auto& e : entries) {
            if (e.eventID == t) {
                return true;
            }
        }
        return false;
    };
    if (kind == typeid(IPointerEnterHandler)) {
        return has(triggers_, EventTriggerType::PointerEnter);
    }
    if (kind == typeid(IPointerExitHandler)) {
        return has(triggers_, EventTriggerType::PointerExit);
    }
    if (kind == typeid(IPointerDownHandler)) {
        return has(triggers_, EventTriggerType::PointerDown);
    }
    if (kind == typeid(IPointerUpHandler)) {
        return has(triggers_, EventTriggerType::PointerUp);
    }
    if (kind == typeid(IPointerClickHandler)) {
        return has(triggers_, EventTriggerType::PointerClick);
    }
    // The event system picks the dragged object by IDragHandler alone, so a trigger with just a
    // BeginDrag entry must accept that kind too, or it would not be chosen.
    if (kind == typeid(IBeginDragHandler) || kind == typeid(IDragHandler) ||
        kind == typeid(IEndDragHandler)) {
        // Taking a drag means taking all of it.
        return has(triggers_, EventTriggerType::BeginDrag) ||
               has(triggers_, EventTriggerType::Drag) || has(triggers_, EventTriggerType::EndDrag);
    }
    if (kind == typeid(IDropHandler)) {
        return has(triggers_, EventTriggerType::Drop);
    }
    if (kind == typeid(IScrollHandler)) {
        return has(triggers_, EventTriggerType::Scroll);
    }
    // Kinds without a branch above, such as IInitializePotentialDragHandler, are refused.
    return false;
}

void EventTrigger::Fire(EventTriggerType kind, PointerEventData& data) {
    // Entries added by a listener wait for the next event.
    const std::size_t count = triggers_.size();
    // The size is checked again each round because a listener may also remove entries, and an
    // index is used because adding to a deque invalidates its iterators.
    for (std::size_t i = 0; i < count && i < triggers_.size(); ++i) {
        if (triggers_[i].eventID == kind) {
            triggers_[i].callback.Invoke(data);
        }
    }
}

void EventTrigger::OnPointerEnter(PointerEventData& data) {
    Fire(EventTriggerType::PointerEnter, data);
}
void EventTrigger::OnPointerExit(PointerEventData& data) {
    Fire(EventTriggerType::PointerExit, data);
}
void EventTrigger::OnPointerDown(PointerEventData& data) {
    Fire(EventTriggerType::PointerDown, data);
}
void EventTrigger::OnPointerUp(PointerEventData& data) {
    Fire(EventTriggerType::PointerUp, data);
}
void EventTrigger::OnPointerClick(PointerEventData& data) {
    Fire(EventTriggerType::PointerClick, data);
}
void EventTrigger::OnBeginDrag(PointerEventData& data) {
    Fire(EventTriggerType::BeginDrag, data);
}
// Can be called without a Drag entry, as Takes accepts the three drag kinds together; Fire then
// finds nothing to invoke.
void EventTrigger::OnDrag(PointerEventData& data) {
    Fire(EventTriggerType::Drag, data);
}
void EventTrigger::OnEndDrag(PointerEventData& data) {
    Fire(EventTriggerType::EndDrag, data);
}
void EventTrigger::OnDrop(PointerEventData& data) {
    Fire(EventTriggerType::Drop, data);
}
// Listeners must read scrollDelta during the call, since EventSystem clears it right afterwards.
void EventTrigger::OnScroll(PointerEventData& data) {
    Fire(EventTriggerType::Scroll, data);
}

}  // namespace engine
