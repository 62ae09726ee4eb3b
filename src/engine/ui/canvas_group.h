#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"

namespace engine {

// Controls a whole branch of the interface at once: alpha multiplies the graphics below it,
// interactable false makes the selectables below not interactable, blocksRaycasts false
// makes everything below invisible to the pointer. Nested groups combine, unless a group
// ignores the groups above it.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Fields(FieldTable& t);

    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the enabled groups on `object` and above it.
    static Effect On(const GameObject& object);
    // `outer` with this group applied (or replaced by it, when it ignores its parents).
    Effect Apply(const Effect& outer) const;
};

}  // namespace engine
