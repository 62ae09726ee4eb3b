#pragma once

#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace engine {

// The camera's orthographic size, on the current engine; ends with the camera.
Tween DoOrthoSize(Camera& camera, float end, float duration);

}  // namespace engine
