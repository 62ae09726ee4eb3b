/*
 * Each function hands the tween manager a getter, run once when the tween starts, and a setter,
 * run at each step. Both capture a raw pointer to the transform, which is also the target, so the
 * manager ends the tween before using a destroyed one.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/tween/tweens.h"

namespace engine {

// Writes all three axes at each step. If a one-axis tween runs alongside, the one started later
// wins that axis, since tweens step in order of their start.
Tween DoMove(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return Tweens::Current().To<Vec3>([t] { return t->position(); },
                                      [t](Vec3 v) { t->SetPosition(v); }, end, duration, t);
}

Tween DoMoveX(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return Tweens::Current().To<float>([t] { return t->position().x; },
                                       [t](float x) {
                                           // Reread at each step: with y and z captured at the
                                           // start, a DoMoveY running at the same time would be
                                           // undone.
                                           Vec3 p = t->position();
                                           t->SetPosition({x, p.y, p.z});
                                       },
                                       end, duration, t);
}

Tween DoMoveY(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return Tweens::Current().To<float>([t] { return t->position().y; },
                                       [t](float y) {
                                           Vec3 p = t->position();
                                           t->SetPosition({p.x, y, p.z});
                                       },
                                       end, duration, t);
}

Tween DoLocalMove(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return Tweens::Current().To<Vec3>([t] { return t->localPosition(); },
                                      [t](Vec3 v) { t->SetLocalPosition(v); }, end, duration, t);
}

Tween DoLocalMoveX(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return Tweens::Current().To<float>([t] { return t->localPosition().x; },
                                       [t](float x) {
                                           Vec3 p = t->localPosition();
                                           t->SetLocalPosition({x, p.y, p.z});
                                       },
                                       end, duration, t);
}

// With two Yoyo loops, a tween from 2 to 2.5 finishes at progress 0, so y ends exactly on 2.
Tween DoLocalMoveY(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return Tweens::Current().To<float>([t] { return t->localPosition().y; },
                                       [t](float y) {
                                           Vec3 p = t->localPosition();
                                           t->SetLocalPosition({p.x, y, p.z});
                                       },
                                       end, duration, t);
}

// OutBack passes the end by about a tenth, so shrinking from 1 to 0 with it briefly gives a scale
// near -0.1.
Tween DoScale(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return Tweens::Current().To<Vec3>([t] { return t->localScale(); },
                                      [t](Vec3 v) { t->SetLocalScale(v); }, end, duration, t);
}

// Each axis still starts from its own value: (1, 2, 1) towards 3 is (2, 2.5, 2) at eased progress
// 0.5.
Tween DoScale(Transform& transform, float end, float duration) {
    return DoScale(transform, Vec3{end, end, end}, duration);
}

}  // namespace engine
