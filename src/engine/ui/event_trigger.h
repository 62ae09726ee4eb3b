#pragma once

#include <deque>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_handlers.h"

namespace engine {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    BeginDrag,
    EndDrag,
};

// Calls the listeners of its entries when their kind of event reaches its object. Each
// AddEntry makes a new entry, and every entry of the kind is called, in order.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IEventFilter {
  public:
    using Callback = Event<PointerEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Callback callback;
    };

    // Appends an entry for `kind` with one listener; returns the entry's callback list.
    Callback& AddEntry(EventTriggerType kind, Callback::Listener listener);
    std::deque<Entry>& triggers() { return triggers_; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnDrop(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    bool Takes(const std::type_info& handlerKind) const override;

  private:
    void Fire(EventTriggerType kind, PointerEventData& data);

    // A deque, so that callback lists handed out stay put when more entries are added.
    std::deque<Entry> triggers_;
};

}  // namespace engine
