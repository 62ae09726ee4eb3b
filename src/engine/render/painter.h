#pragma once

#include "engine/core/math.h"

namespace engine {

class Texture;

// A rectangle in pixels of the game view, origin at the bottom left, y up.
struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    constexpr bool operator==(const RectF&) const = default;
};

// What overlays (the interface canvas, the ad overlay, the log viewer) draw with.
class Painter {
  public:
    virtual ~Painter() = default;

    // The game view's size in pixels.
    virtual Vec2 size() const = 0;
    // Draws `texture` into `dst`, tinted (multiplied) by `tint`, optionally mirrored and turned
    // about the rectangle's centre. `uv` picks the part of the texture, 0 to 1 with (0, 0) at
    // its bottom left; the whole texture when null.
    virtual void Draw(const Texture& texture, const RectF& dst, const Color& tint = {},
                      bool flipX = false, float rotationDegrees = 0, const RectF* uv = nullptr) = 0;
    virtual void Fill(const RectF& dst, const Color& color) = 0;
    // Limits drawing to `rect`, within the current limit, until the matching PopClip.
    virtual void PushClip(const RectF& rect) = 0;
    virtual void PopClip() = 0;
};

}  // namespace engine
