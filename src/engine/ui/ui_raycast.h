#pragma once

#include "engine/core/math.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;
class RectTransform;

struct UiHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
};

// The topmost raycast-target graphic under `screen` (pixels): canvases with a higher
// sortingOrder first, then within a canvas the graphic drawn last. Inactive objects,
// disabled graphics, parts outside a mask and branches under a canvas group that does not
// block raycasts are passed through.
UiHit RaycastUi(Engine& engine, Vec2 screen);

// Whether the pointer is over an interface element, for gameplay that must not react to
// touches meant for the interface.
bool IsPointerOverUI(Engine& engine);
bool IsPointerOverUI();

// The centre of an element in pixels, where a tap on it lands.
Vec2 ScreenCenterOf(const RectTransform& rt);

}  // namespace engine
