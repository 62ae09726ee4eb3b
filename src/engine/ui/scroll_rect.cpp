/*
 * Scrolls a content rectangle behind a view. The pointer handlers move the content directly while
 * dragging or wheeling; LateUpdate then applies spring and glide, measures the drag's speed and
 * reports changes. Bounds are compared in the space of the content's parent, so CalculateOffset's
 * result can be added straight to anchoredPosition. Moves go through SetContentPosition, which
 * holds an axis that may not scroll, and velocity_ carries motion from a drag into the frames
 * after it.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// A critically damped spring towards `target`, reaching it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps a smoothTime of zero from dividing by zero; the spring then all but snaps.
    smoothTime = std::max(0.0001F, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48F * x * x + 0.235F * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step has reached or passed the target from the side it started on; it then
    // rests there with no speed.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// How far a pull of `over` past the edge shows: less and less as it grows.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    float sign = over < 0 ? -1.0F : 1.0F;
    // The result stays below viewSize however far the pull goes: 100 past the edge of a view of
    // 200 shows about 43.
    return (1 - 1 / (std::abs(over) * 0.55F / viewSize + 1)) * viewSize * sign;
}

// Returns a reference, so loops over both axes can write through it.
float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float AxisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void from_json(const Json& j, MovementType& type) {
    ReadEnum(j, type,
             {{"Unrestricted", MovementType::Unrestricted},
              {"Elastic", MovementType::Elastic},
              {"Clamped", MovementType::Clamped}});
}

void ScrollRect::Fields(FieldTable& t) {
    t.Add("content", &ScrollRect::content)
        .Add("viewport", &ScrollRect::viewport)
        .Add("horizontal", &ScrollRect::horizontal)
        .Add("vertical", &ScrollRect::vertical)
        .Add("movementType", &ScrollRect::movementType)
        .Add("elasticity", &ScrollRect::elasticity)
        .Add("inertia", &ScrollRect::inertia)
        .Add("decelerationRate", &ScrollRect::decelerationRate)
        .Add("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) {
        return v;
    }
    return dynamic_cast<RectTransform*>(&transform());
}

// Takes both rectangles through screen pixels into the content's parent's space, whatever lies
// between view and content. On false the outputs are left untouched.
bool ScrollRect::ComputeBounds(Bounds& view, Bounds& contentBounds) const {
    const RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v) {
        return false;
    }
    ScreenMapping parent;
    if (const auto* p = dynamic_cast<const RectTransform*>(c->parent())) {
        parent = p->screenMapping();
    }
    RectF vr = parent.Invert(v->screenRect());
    RectF cr = parent.Invert(c->screenRect());
    view = {{vr.x, vr.y}, {vr.x + vr.w, vr.y + vr.h}};
    // Content smaller than the view counts as the view's size, grown about its pivot.
    Vec2 size{cr.w, cr.h};
    Vec2 centre{cr.x + cr.w / 2, cr.y + cr.h / 2};
    Vec2 pivot = c->pivot();
    Vec2 excess = view.size() - size;
    if (excess.x > 0) {
        // Keeps the pivot's side in place: content from 0 to 60 with pivot 0 in a view from 0 to
        // 100 counts as 0 to 100, centred on 50.
        centre.x -= excess.x * (pivot.x - 0.5F);
        size.x = view.size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5F);
        size.y = view.size().y;
    }
    contentBounds = {centre - size / 2, centre + size / 2};
    return true;
}

// The correction that closes a gap at the view's edge once the content has moved by delta, so a
// position can be tested before it is set. With the view at 0 to 100 and content at 0 to 300, a
// delta of 20 gives -20. Gaps within 0.001 are taken as rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    Bounds view;
    Bounds bounds;
    if (movementType == MovementType::Unrestricted || !ComputeBounds(view, bounds)) {
        return offset;
    }
    Vec2 min = bounds.min + delta;
    Vec2 max = bounds.max + delta;
    if (horizontal) {
        float minOffset = view.min.x - min.x;
        float maxOffset = view.max.x - max.x;
        if (minOffset < -0.001F) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001F) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        float minOffset = view.min.y - min.y;
        float maxOffset = view.max.y - max.y;
        // The top edge first, as lists read from the top.
        if (maxOffset > 0.001F) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001F) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!c) {
        return;
    }
    Vec2 now = c->anchoredPosition();
    if (!horizontal) {
        position.x = now.x;
    }
    if (!vertical) {
        position.y = now.y;
    }
    if (position != now) {
        c->SetAnchoredPosition(position);
    }
}

// 0 when the lower edges meet, 1 when the upper ones do: a view from 0 to 100 over content from
// -50 to 250 hides 200 and gives 0.25. Overscroll goes outside that range. With nothing hidden
// there is no fraction, so the answer is 0 or 1.
Vec2 ScrollRect::normalizedPosition() const {
    Bounds view;
    Bounds bounds;
    if (!ComputeBounds(view, bounds)) {
        return {};
    }
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = AxisOf(bounds.size(), axis) - AxisOf(view.size(), axis);
        float shift = AxisOf(view.min, axis) - AxisOf(bounds.min, axis);
        Axis(out, axis) = hidden <= 0.001F ? (shift > 0 ? 1.0F : 0.0F) : shift / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    Bounds view;
    Bounds bounds;
    RectTransform* c = content.get();
    if (!c || !ComputeBounds(view, bounds)) {
        return;
    }
    Vec2 anchored = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = AxisOf(bounds.size(), axis) - AxisOf(view.size(), axis);
        // Inverts normalizedPosition: 0.25 with 200 hidden and the view at 0 puts the content's
        // lower edge at -50.
        float wantMin = AxisOf(view.min, axis) - AxisOf(position, axis) * hidden;
        Axis(anchored, axis) += wantMin - AxisOf(bounds.min, axis);
    }
    SetContentPosition(anchored);
    // Leftover speed would carry the content away from the requested position.
    velocity_ = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

float ScrollRect::ParentScaleX() const {
    const RectTransform* c = content.get();
    const auto* p = c ? dynamic_cast<const RectTransform*>(c->parent()) : nullptr;
    return p ? p->screenMapping().scale.x : 1.0F;
}

float ScrollRect::ParentScaleY() const {
    const RectTransform* c = content.get();
    const auto* p = c ? dynamic_cast<const RectTransform*>(c->parent()) : nullptr;
    return p ? p->screenMapping().scale.y : 1.0F;
}

void ScrollRect::MoveInsideBounds() {
    if (RectTransform* c = content.get()) {
        SetContentPosition(c->anchoredPosition() + CalculateOffset({}));
    }
    velocity_ = {};
}

// A press stops the glide, and held_ keeps LateUpdate from moving the content until a drag begins
// or the pointer is released.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
    held_ = true;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) {
        return;
    }
    // Measured from the press, so the distance covered before the drag began counts too.
    pointerStart_ = data.pressPosition;
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
    held_ = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!dragging_ || !c || !isActiveAndEnabled()) {
        return;
    }
    float sx = ParentScaleX();
    float sy = ParentScaleY();
    Vec2 pointerDelta{sx != 0 ? (data.position.x - pointerStart_.x) / sx : 0,
                      sy != 0 ? (data.position.y - pointerStart_.y) / sy : 0};
    // Works from the start of the drag instead of adding up frame steps, so content held at an
    // edge meets the pointer again on the way back.
    Vec2 position = contentStart_ + pointerDelta;
    Vec2 offset = CalculateOffset(position - c->anchoredPosition());
    // Pulls fully back to the edge; an elastic view then gives part of the pull back. An offset of
    // -100 in a view of 200 ends about 43 past the edge. A nonzero offset implies that
    // ComputeBounds succeeds.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view;
        Bounds bounds;
        ComputeBounds(view, bounds);
        if (offset.x != 0) {
            position.x -= RubberDelta(offset.x, view.size().x);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, view.size().y);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // velocity_ is kept, so LateUpdate can let the content glide on.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) {
        return;
    }
    Vec2 delta = data.scrollDelta;
    // One wheel moves a list that scrolls one way only.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    // Wheel up shows what is above: the content goes down.
    Vec2 position = c->anchoredPosition() - delta * scrollSensitivity;
    // An elastic view may be wheeled past its edge; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - c->anchoredPosition());
    }
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    held_ = false;
    velocity_ = {};
    // Forgets the last state, so moves made while disabled raise no event on the first frame back.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) {
        return;
    }
    // Unscaled time keeps scrolling alive when the game's time is slowed or stopped.
    float dt = Engine::Current().time().unscaledDeltaTime();
    Vec2 offset = CalculateOffset({});
    held_ = held_ && Engine::Current().input().GetPointer();
    if (!dragging_ && !held_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            // Out of bounds, the spring takes over from inertia on that axis alone.
            if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                float now = AxisOf(position, axis);
                Axis(position, axis) =
                    SmoothDamp(now, now + AxisOf(offset, axis), v, elasticity, dt);
                if (std::abs(v) < 1) {
                    v = 0;
                }
            } else if (inertia) {
                // decelerationRate is the share of speed left after a second, whatever the frame
                // rate: 0.25 over half a second leaves half. Below 1 unit per second the motion
                // stops.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) {
                    v = 0;
                }
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 moved = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends the measured speed in gradually, so one uneven frame does not decide the glide:
        // 0.02 seconds weighs 0.2. The cap stops frames over 0.1 seconds from overshooting the
        // measurement.
        float k = std::min(1.0F, dt * 10);
        velocity_ = velocity_ + (moved - velocity_) * k;
    }
    Bounds view;
    Bounds bounds;
    ComputeBounds(view, bounds);
    Vec2 position = c->anchoredPosition();
    // Comparing the bounds as well as the position reports a resized view or content too.
    bool changed =
        hasPrev_ && (view != prevView_ || bounds != prevContent_ || position != prevPosition_);
    prevView_ = view;
    prevContent_ = bounds;
    prevPosition_ = position;
    hasPrev_ = true;
    // The state is stored before the event, so a move made by a handler shows up as a change on
    // the next frame.
    if (changed) {
        onValueChanged.Invoke(normalizedPosition());
    }
}

}  // namespace engine
