#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The size of a layout rectangle (its size delta) on the current engine, from its size when
// the tween starts. Ends with the rectangle's object.
Tween DoSizeDelta(RectTransform& rect, Vec2 end, float duration);

}  // namespace engine
