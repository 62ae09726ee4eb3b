#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

// An orthographic camera: it sees `orthographicSize` world units from the centre of the view
// to its top edge, and as much as the view's aspect allows across.
class Camera : public Component {
  public:
    // Also what the game view shows when there is no camera.
    static constexpr Color kDefaultBackground{0.61F, 0.84F, 0.54F, 1};

    float orthographicSize = 5;
    Color backgroundColor = kDefaultBackground;

    static void Fields(FieldTable& t);

    // The first active camera in the loaded scenes, or null.
    static Camera* main();

    void SetOrthographicSize(float size) { orthographicSize = size; }

    // Pixels of the game view (origin bottom left) and back; z of the result is the camera's.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // World units per pixel at the current view size.
    float UnitsPerPixel() const;
};

}  // namespace engine
