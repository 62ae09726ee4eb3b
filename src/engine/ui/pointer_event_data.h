#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

// The pointer as the event system sees it, handed to every handler. Positions are pixels of
// the game view, origin bottom left. Object references read as empty once destroyed.
struct PointerEventData {
    Vec2 position;
    Vec2 delta;          // since the last frame
    Vec2 pressPosition;  // where the current press began
    Vec2 scrollDelta;    // wheel steps, y up

    Ref<GameObject> pointerCurrentRaycast;  // the topmost target under the pointer
    Ref<GameObject> pointerEnter;           // the object the pointer is over
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> rawPointerPress;        // the object hit at the press
    Ref<GameObject> pointerDrag;            // the object that takes drag events

    bool dragging = false;
    bool eligibleForClick = false;
    // A potential-drag handler may set this false to get drag events from the first move.
    bool useDragThreshold = true;
};

}  // namespace engine
