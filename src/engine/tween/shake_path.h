#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Random;

// How each step of a shake turns from the previous one: Alternating goes roughly the
// opposite way, turned by up to the randomness, so the shake goes back and forth; Full turns
// by up to the randomness from the previous direction.
enum class ShakeRandomness { Alternating, Full };

struct ShakeSettings {
    float duration = 1;
    Vec2 strength{1, 1};    // per axis
    int vibrato = 10;       // steps per second
    float randomness = 90;  // degrees, 0 to 180
    bool snapping = false;  // whole units only
    bool fadeOut = true;    // shrinking linearly to nothing
    ShakeRandomness mode = ShakeRandomness::Alternating;
};

// The offsets from the start that the steps of a shake move towards, one per step, the last
// being zero. There are `vibrato * duration` steps, at least two so that something shakes.
std::vector<Vec2> ShakeOffsets(const ShakeSettings& settings, Random& random);

// The offset at `progress` (0 to 1) along the steps, each step taking the same time.
Vec2 ShakeOffsetAt(const std::vector<Vec2>& offsets, float progress, bool snapping);

}  // namespace engine
