#pragma once

#include "engine/core/math.h"

namespace engine {

// A window's size in pixels.
struct WindowSize {
    int width = 1280;
    int height = 720;
};

// Where the game view lies in the window's drawable area, in pixels from its top left.
struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const ViewRect&) const = default;
};

// The largest 16:9 rectangle centred in a drawable area of `width` by `height` pixels; the
// rest is letterbox.
constexpr ViewRect LetterBox(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    long long w = width;
    long long h = height;
    if (w * 9 >= h * 16) {
        w = h * 16 / 9;
    } else {
        h = w * 9 / 16;
    }
    auto vw = static_cast<int>(w);
    auto vh = static_cast<int>(h);
    return {(width - vw) / 2, (height - vh) / 2, vw, vh};
}

// A point given in window coordinates (top-left origin, in the window system's units, which
// high-DPI displays scale) as game-view pixels (bottom-left origin, y up).
constexpr Vec2 WindowToView(Vec2 point, Vec2 windowSize, Vec2 drawableSize, ViewRect view) {
    float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
    float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
    float px = point.x * sx - static_cast<float>(view.x);
    float py = point.y * sy - static_cast<float>(view.y);
    return {px, static_cast<float>(view.h) - py};
}

}  // namespace engine
