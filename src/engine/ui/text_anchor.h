#pragma once

#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

// Where content sits within a rectangle: nine places, rows from the top.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

void from_json(const Json& j, TextAnchor& anchor);

// 0, 0.5 or 1 across (left to right) and up (bottom to top) for an anchor.
Vec2 AnchorFraction(TextAnchor anchor);

}  // namespace engine
