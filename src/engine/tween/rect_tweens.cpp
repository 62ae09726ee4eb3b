/*
 * The rectangle is the tween's target too, so the captured pointer is not used after its
 * destruction.
 */
#include "engine/tween/rect_tweens.h"

#include "engine/tween/tweens.h"

namespace engine {

Tween DoSizeDelta(RectTransform& rect, Vec2 end, float duration) {
    RectTransform* r = &rect;
    return Tweens::Current().To<Vec2>([r] { return r->sizeDelta(); },
                                      [r](Vec2 v) { r->SetSizeDelta(v); }, end, duration, r);
}

}  // namespace engine
