#pragma once

namespace engine {

// How a tween's progress maps to its value: Linear at constant speed, OutQuad slowing to a
// stop (the default), OutBack overshooting the end a little before settling on it.
enum class Ease { Linear, OutQuad, OutBack };

// The eased value of progress `t`, with t clamped to [0, 1]; exactly 0 at 0 and 1 at 1.
float EaseAt(Ease ease, float t);

}  // namespace engine
