#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/render/painter.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };
void from_json(const Json& j, MovementType& type);

// A view onto content larger than itself: dragging moves the content along the allowed
// axes, the wheel moves it by scrollSensitivity canvas units a step, and after a drag it
// glides on (inertia, slowing by decelerationRate each second). Clamped keeps the content
// covering the viewport; Elastic lets it be pulled past the edges and springs it back over
// about `elasticity` seconds. A press on the view stops the content where it is until the
// press is let go or becomes a drag, so that a tap lands on what it was aimed at.
// normalizedPosition is 0 to 1 per axis: (0, 0) shows the content's bottom-left corner, (0, 1)
// its top-left.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when none
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1F;
    bool inertia = true;
    float decelerationRate = 0.135F;
    float scrollSensitivity = 40;
    Event<Vec2> onValueChanged;

    static void Fields(FieldTable& t);

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }
    // How far the content, moved by `delta` (its parent's units), must go back to cover the
    // view; zero when unrestricted.
    Vec2 CalculateOffset(Vec2 delta) const;
    // Puts the content where it covers the view, at once and at rest.
    void MoveInsideBounds();

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

  protected:
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Bounds {
        Vec2 min;
        Vec2 max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* View() const;
    // The view's and the content's rectangles in the content's parent's units.
    bool ComputeBounds(Bounds& view, Bounds& contentBounds) const;
    void SetContentPosition(Vec2 position);
    float ParentScaleX() const;
    float ParentScaleY() const;

    Vec2 velocity_;
    bool dragging_ = false;
    bool held_ = false;  // pressed, not yet let go or dragged: the content stays put
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 prevPosition_;
    Bounds prevView_;
    Bounds prevContent_;
    bool hasPrev_ = false;
};

}  // namespace engine
