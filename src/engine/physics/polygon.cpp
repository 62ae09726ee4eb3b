/*
 * Works on corners through cross products: the sign of the summed area gives the winding, and the
 * convexity test multiplies each turn by it, so both directions pass the same checks.
 */
#include "engine/physics/polygon.h"

namespace engine {

namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

float TwiceSignedArea(const std::vector<Vec2>& points) {
    float sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        sum += Cross(points[i], points[(i + 1) % points.size()]);
    }
    return sum;
}

bool IsConvexPolygon(const std::vector<Vec2>& points, float minEdge) {
    const std::size_t n = points.size();
    if (n < 3) {
        return false;
    }
    float area = TwiceSignedArea(points);
    // Negated so that a NaN area fails too; corners on one line give an area of 0 and stop here.
    if (!(std::abs(area) > minEdge * minEdge)) {
        return false;
    }
    float sign = area > 0 ? 1.0F : -1.0F;
    float turning = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = points[i];
        Vec2 b = points[(i + 1) % n];
        Vec2 c = points[(i + 2) % n];
        if ((b - a).Length() < minEdge) {
            return false;
        }
        Vec2 e1 = b - a;
        Vec2 e2 = c - b;
        float cross = Cross(e1, e2) * sign;
        if (!(cross > 1e-7F * e1.Length() * e2.Length())) {
            return false;
        }
        // A square adds four turns of pi/2, 2 pi in all; a five-pointed star adds 4 pi and is
        // refused.
        turning += std::atan2(cross, e1.x * e2.x + e1.y * e2.y);
    }
    // Once around: a star whose turns all go one way winds more than once.
    return std::abs(turning - 2 * 3.14159265F) < 0.01F;
}

}  // namespace engine
