/*
 * Combines the opacity and input flags of nested groups: alphas multiply, and a flag holds only if
 * every contributing group sets it. Apply works downwards, adding one group to an outer effect
 * already known, while On climbs from an object through its ancestors.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"

namespace engine {

void CanvasGroup::Fields(FieldTable& t) {
    t.Add("alpha", &CanvasGroup::alpha)
        .Add("interactable", &CanvasGroup::interactable)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::Apply(const Effect& outer) const {
    Effect own{alpha, interactable, blocksRaycasts};
    // With an outer alpha of 0.5 and its own of 0.8, such a group yields 0.8 instead of 0.4.
    if (ignoreParentGroups) {
        return own;
    }
    return {outer.alpha * own.alpha, outer.interactable && own.interactable,
            outer.blocksRaycasts && own.blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::On(const GameObject& object) {
    // Innermost first; stop at a group that ignores those above it.
    Effect effect;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // A skipped group neither contributes nor stops the climb.
            if (!group || !group->enabled() || group->isDestroyPending()) {
                continue;
            }
            effect.alpha *= group->alpha;
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
            // Only noted here, so the object's remaining groups still count before the climb ends.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return effect;
}

}  // namespace engine
