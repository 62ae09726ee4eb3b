/*
 * Walks an interface tree depth first and hands each active object to a visitor along with the
 * alpha, raycast and clip state gathered on the way down. The state is passed by value, so what a
 * branch changes does not reach its siblings.
 */
#include "engine/ui/ui_walk.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

void Walk(GameObject& object, UiNodeState state, UiVisitor& visitor, bool isRoot) {
    if (!object.activeInHierarchy() || object.isDestroyPending()) {
        return;
    }
    const Mask* mask = nullptr;
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (!component->enabled() || component->isDestroyPending()) {
            // At the root a disabled canvas does not stop the walk, nor does one about to be
            // destroyed below it.
            if (!isRoot && dynamic_cast<Canvas*>(component) && !component->isDestroyPending()) {
                return;  // a switched-off canvas hides its branch
            }
            continue;
        }
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component)) {
            // Several groups on one object apply in component order, each to the result of the one
            // before.
            CanvasGroup::Effect effect =
                group->Apply({state.alpha, state.interactable, state.blocksRaycasts});
            state.alpha = effect.alpha;
            state.interactable = effect.interactable;
            state.blocksRaycasts = effect.blocksRaycasts;
        } else if (const auto* m = dynamic_cast<const Mask*>(component)) {
            mask = m;
        }
    }
    // Visited before the clip is narrowed, so a mask does not cut its own graphic. The flag
    // concerns this object alone and is reset for the children.
    state.showGraphics = !mask || mask->showMaskGraphic;
    visitor.Visit(object, state);
    state.showGraphics = true;
    const auto* rt = dynamic_cast<const RectTransform*>(&object.transform());
    bool clips = mask && rt;
    if (clips) {
        RectF area = rt->screenRect();
        // The state carries the intersection of all masks so far, whereas PushClip receives this
        // mask's area alone, so a visitor must combine nested clips itself.
        state.clip = state.clipped ? Intersect(state.clip, area) : area;
        state.clipped = true;
        visitor.PushClip(area);
    }
    for (Transform* child : object.transform().children()) {
        Walk(child->gameObject(), state, visitor, false);
    }
    if (clips) {
        visitor.PopClip();
    }
}

}  // namespace

RectF Intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w);
    float y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give zero size, never a negative one: spans 0 to 10 and 20 to 30
    // give x 20 and width 0.
    return {x0, y0, std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)};
}

void WalkUi(GameObject& root, UiVisitor& visitor) {
    Walk(root, {}, visitor, true);
}

}  // namespace engine
