/*
 * Tweens the size through a raw camera pointer, also passed as the target so that the tween ends
 * before touching a destroyed camera.
 */
#include "engine/tween/camera_tweens.h"

#include "engine/tween/tweens.h"

namespace engine {

Tween DoOrthoSize(Camera& camera, float end, float duration) {
    Camera* c = &camera;
    return Tweens::Current().To<float>([c] { return c->orthographicSize; },
                                       [c](float size) { c->SetOrthographicSize(size); }, end,
                                       duration, c);
}

}  // namespace engine
