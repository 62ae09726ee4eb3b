#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;

enum class SelectableTransition { None, ColorTint };
void from_json(const Json& j, SelectableTransition& transition);

// The base of interactive controls: whether it can be used now (interactable, and not
// under a canvas group that forbids it), and the colour its target graphic is tinted with
// for its state: normal, highlighted (pointer over it), pressed, disabled.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // The graphic on the same object when none is given.
    Ref<Graphic> targetGraphic;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96F, 0.96F, 0.96F, 1};
    Color pressedColor{0.78F, 0.78F, 0.78F, 1};
    Color disabledColor{0.78F, 0.78F, 0.78F, 0.5F};

    static void Fields(FieldTable& t);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // interactable, and every canvas group above allows it.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect(PointerEventData& data) override;
    void OnDeselect(PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the tint in line with the state; derived controls call it from theirs.
    void Update() override;
    void ApplyTransition();

  private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace engine
