#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

// A control that calls onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    static void Fields(FieldTable& t) { Selectable::Fields(t); }

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
