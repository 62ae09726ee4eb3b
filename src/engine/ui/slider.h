#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
void from_json(const Json& j, SliderDirection& direction);

// A value between minValue and maxValue, shown by a fill (its anchors span the part up to the
// value) and a handle (anchored at the value). Pressing or dragging over it sets the value
// from the pointer's place along the handle's (or else the fill's) parent rectangle.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    static void Fields(FieldTable& t);

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); calls onValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

  protected:
    void Awake() override;

  private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    bool horizontal() const;
    bool reversed() const;

    float value_ = 0;
};

}  // namespace engine
