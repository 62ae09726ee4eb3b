#pragma once

namespace engine {

// The game view: the 16:9 area of the window the game draws in, in pixels. Pointer positions
// and drawing use its coordinates, origin at the bottom left, y up; the letterbox bars around
// it are nobody's business but the window's.
struct Screen {
    int width = 1280;
    int height = 720;
};

}  // namespace engine
