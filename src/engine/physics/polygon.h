#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The solver's limit on polygon corners.
inline constexpr std::size_t kMaxPolygonCorners = 8;

// Twice the signed area: positive for anticlockwise corners.
float TwiceSignedArea(const std::vector<Vec2>& points);
// Corners in order around a convex polygon (either way), every turn the same way and no two
// corners closer than `minEdge`.
bool IsConvexPolygon(const std::vector<Vec2>& points, float minEdge = 1e-4F);

}  // namespace engine
