/*
 * Turns pointer events and usability into one state and shows that state as a tint on the target
 * graphic. The handlers only flip two flags, pointer inside and pointer down; currentState derives
 * the state from them and from IsInteractable on demand, so no stored state can fall out of step.
 * ApplyTransition maps the state to a colour and runs after each flag change and again every
 * frame.
 */
#include "engine/ui/selectable.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/graphic.h"

namespace engine {

void from_json(const Json& j, SelectableTransition& transition) {
    ReadEnum(
        j, transition,
        {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}});
}

void Selectable::Fields(FieldTable& t) {
    t.Add("interactable", &Selectable::SetInteractable)
        .Add("targetGraphic", &Selectable::targetGraphic)
        .Add("transition", &Selectable::transition)
        .Add("normalColor", &Selectable::normalColor)
        .Add("highlightedColor", &Selectable::highlightedColor)
        .Add("pressedColor", &Selectable::pressedColor)
        .Add("disabledColor", &Selectable::disabledColor);
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // A press is forgotten here, so a control made usable again mid-press does not come back as
    // Pressed. The hover flag stays, so it can come back as Highlighted.
    if (!interactable_) {
        pointerDown_ = false;
    }
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::On(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
    // Being unusable outranks the pointer flags, which may still be set when a canvas group blocks
    // the control.
    if (!IsInteractable()) {
        return State::Disabled;
    }
    // A press needs both flags: sliding off while holding shows Normal, and sliding back in shows
    // Pressed again.
    if (pointerDown_ && pointerInside_) {
        return State::Pressed;
    }
    return pointerInside_ ? State::Highlighted : State::Normal;
}

void Selectable::ApplyTransition() {
    Graphic* graphic = targetGraphic.get();
    if (!graphic || transition != SelectableTransition::ColorTint) {
        return;
    }
    switch (currentState()) {
        case State::Normal:
            graphic->SetTint(normalColor);
            break;
        case State::Highlighted:
            graphic->SetTint(highlightedColor);
            break;
        case State::Pressed:
            graphic->SetTint(pressedColor);
            break;
        case State::Disabled:
            graphic->SetTint(disabledColor);
            break;
    }
}

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    ApplyTransition();
}

// The normal colour is set directly, because going through ApplyTransition would leave the
// disabled colour on a control that is not interactable.
void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    if (Graphic* graphic = targetGraphic.get();
        graphic && transition == SelectableTransition::ColorTint) {
        graphic->SetTint(normalColor);
    }
}

// Canvas groups and the public colour fields can change without a call into this class, so the
// tint is worked out again each frame.
void Selectable::Update() {
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) {
        pointerDown_ = true;
    }
    ApplyTransition();
}

// The flag is cleared without asking IsInteractable, or a control blocked during a press would
// stay pressed after the release.
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTransition();
}

void Selectable::OnSelect(PointerEventData&) {}

void Selectable::OnDeselect(PointerEventData&) {}

}  // namespace engine
