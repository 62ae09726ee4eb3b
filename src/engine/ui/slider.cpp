/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Every change
 * ends in Set, which clamps, stores, moves the visuals and then notifies if asked to. Pointer
 * input takes the longer way there: SetFromPointer turns a screen position into a fraction, and
 * SetNormalizedValue turns the fraction into a value. Direction matters only at the two ends of
 * that path, in reading the pointer and in placing the anchors.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void from_json(const Json& j, SliderDirection& direction) {
    ReadEnum(j, direction,
             {{"LeftToRight", SliderDirection::LeftToRight},
              {"RightToLeft", SliderDirection::RightToLeft},
              {"BottomToTop", SliderDirection::BottomToTop},
              {"TopToBottom", SliderDirection::TopToBottom}});
}

void Slider::Fields(FieldTable& t) {
    Selectable::Fields(t);
    // The value is checked against the range in Awake, once every field is in.
    t.Add("fillRect", &Slider::fillRect)
        .Add("handleRect", &Slider::handleRect)
        .Add("direction", &Slider::direction)
        .Add("minValue", &Slider::minValue)
        .Add("maxValue", &Slider::maxValue)
        .Add("wholeNumbers", &Slider::wholeNumbers)
        .Add("value", &Slider::value_);
}

bool Slider::horizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::Awake() {
    Selectable::Awake();
    // Brings the loaded value into range without telling listeners.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    // std::clamp needs its bounds in order, while minValue may be the larger one: 10 to 0 gives a
    // slider whose value falls as it fills.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    float v = std::clamp(value, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
    }
    // Compared after clamping, so asking for 5 on a 0 to 1 slider already at 1 notifies nobody.
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Listeners are called last, when the value and the visuals are already up to date.
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
}

// An empty range gives 0 instead of dividing by zero. The clamp matters because minValue and
// maxValue can be changed after the value was stored. A backward range works too: 2.5 on 10 to 0
// is -7.5 / -10 = 0.75.
float Slider::normalizedValue() const {
    if (maxValue == minValue) {
        return 0;
    }
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0F, 1.0F);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0F, 1.0F));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    auto with = [axis](Vec2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        // At 0.25, LeftToRight spans the anchors from 0 to 0.25 and RightToLeft from 0.75 to 1;
        // the other axis always spans 0 to 1.
        Vec2 min = with({0, 0}, reversed() ? 1 - n : 0);
        Vec2 max = with({1, 1}, reversed() ? 1 : n);
        fill->SetAnchorMin(min);
        fill->SetAnchorMax(max);
    }
    if (RectTransform* handle = handleRect.get()) {
        // Both anchors get the same place along the slider's axis, so the handle is pinned to a
        // point there and stretches only across it.
        float at = reversed() ? 1 - n : n;
        handle->SetAnchorMin(with({0, 0}, at));
        handle->SetAnchorMax(with({1, 1}, at));
    }
}

// The parent is measured, not the handle or fill itself, since their anchors are fractions of it
// and they move with the value. A parent that is not a RectTransform fails the cast and the next
// choice is tried, ending with the slider's own rectangle.
void Slider::SetFromPointer(Vec2 screen) {
    const RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect.get()) {
        area = dynamic_cast<const RectTransform*>(handle->parent());
    }
    if (!area) {
        if (RectTransform* fill = fillRect.get()) {
            area = dynamic_cast<const RectTransform*>(fill->parent());
        }
    }
    if (!area) {
        area = dynamic_cast<const RectTransform*>(&transform());
    }
    if (!area) {
        return;
    }
    RectF r = area->screenRect();
    // With r.x = 100 and r.w = 200, a pointer at 150 gives 0.25, which a reversed slider reads as
    // 0.75. A rectangle without extent gives 0 here, and a pointer past either end is held at that
    // end.
    float n = horizontal() ? (r.w > 0 ? (screen.x - r.x) / r.w : 0)
                           : (r.h > 0 ? (screen.y - r.y) / r.h : 0);
    n = std::clamp(n, 0.0F, 1.0F);
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (isActiveAndEnabled() && IsInteractable()) {
        SetFromPointer(data.position);
    }
}

// Usability is asked again on each move, so a slider disabled in mid-drag stops following the
// pointer.
void Slider::OnDrag(PointerEventData& data) {
    if (isActiveAndEnabled() && IsInteractable()) {
        SetFromPointer(data.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    // Lets even a small movement count as a drag, so the handle follows the pointer from the press
    // on.
    data.useDragThreshold = false;
}

}  // namespace engine
