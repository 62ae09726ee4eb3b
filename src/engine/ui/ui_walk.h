#pragma once

#include "engine/core/game_object.h"
#include "engine/render/painter.h"

namespace engine {

// What the canvas groups and masks above an element (and on it) say about it.
struct UiNodeState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    RectF clip;                // pixels, when clipped
    bool showGraphics = true;  // false on a mask that hides its own graphic
};

// Receives the active objects of an interface tree in drawing order: parents first,
// siblings in order; masks bracket their children with PushClip and PopClip.
class UiVisitor {
  public:
    virtual ~UiVisitor() = default;
    virtual void Visit(GameObject& object, const UiNodeState& state) = 0;
    virtual void PushClip(const RectF& /*rect*/) {}
    virtual void PopClip() {}
};

// Walks `root` and its active descendants; a disabled canvas below the root hides its part.
void WalkUi(GameObject& root, UiVisitor& visitor);

RectF Intersect(const RectF& a, const RectF& b);

}  // namespace engine
