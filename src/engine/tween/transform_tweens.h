#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace engine {

// Tweens of a transform on the current engine, from its values when the tween starts. They
// end with the transform's object. The one-axis forms leave the other axes to others.
Tween DoMove(Transform& transform, Vec3 end, float duration);
Tween DoMoveX(Transform& transform, float end, float duration);
Tween DoMoveY(Transform& transform, float end, float duration);
Tween DoLocalMove(Transform& transform, Vec3 end, float duration);
Tween DoLocalMoveX(Transform& transform, float end, float duration);
Tween DoLocalMoveY(Transform& transform, float end, float duration);
// Local scale; a single number scales all three axes alike.
Tween DoScale(Transform& transform, Vec3 end, float duration);
Tween DoScale(Transform& transform, float end, float duration);

}  // namespace engine
