#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/shake_path.h"
#include "engine/tween/tween.h"

namespace engine {

// Shakes the transform's local position in x and y (z untouched) around where it is when the
// tween starts, on the current engine's random numbers, and puts it back exactly there at the
// end. `strength` is the length of the offsets (per axis with a Vec3; its z is not used);
// see ShakeSettings for the rest. Linear unless another ease is set; ends with the object.
Tween DoShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true,
                      ShakeRandomness mode = ShakeRandomness::Alternating);
Tween DoShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true,
                      ShakeRandomness mode = ShakeRandomness::Alternating);

}  // namespace engine
