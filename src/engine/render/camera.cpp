/*
 * Maps between world units and game-view pixels for an orthographic camera, both ways through
 * UnitsPerPixel and relative to the view's centre.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/fields.h"

namespace engine {

void Camera::Fields(FieldTable& t) {
    t.Add("orthographicSize", &Camera::orthographicSize)
        .Add("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
    return FindObjectOfType<Camera>();
}

float Camera::UnitsPerPixel() const {
    const Screen& screen = Engine::Current().screen();
    // The size is half the view's height: 5 units over 1000 pixels give 0.01 units per pixel.
    return screen.height > 0 ? 2 * orthographicSize / static_cast<float>(screen.height) : 0;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Screen& screen = Engine::Current().screen();
    Vec3 eye = transform().position();
    float ppu = UnitsPerPixel();
    // Avoids dividing by zero when the view has no height or the size is zero.
    if (ppu <= 0) {
        return {};
    }
    return {static_cast<float>(screen.width) / 2 + (world.x - eye.x) / ppu,
            static_cast<float>(screen.height) / 2 + (world.y - eye.y) / ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Screen& view = Engine::Current().screen();
    Vec3 eye = transform().position();
    // When this is 0, the result is the camera's own position.
    float ppu = UnitsPerPixel();
    return {eye.x + (screen.x - static_cast<float>(view.width) / 2) * ppu,
            eye.y + (screen.y - static_cast<float>(view.height) / 2) * ppu, eye.z};
}

}  // namespace engine
