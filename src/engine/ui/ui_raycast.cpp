/*
 * Finds the graphic under a screen point by walking each canvas in the order it is drawn. Within a
 * canvas the last match wins, while the canvases themselves are tried from the topmost down, so
 * the first canvas with a hit ends the search. Pointer checks for gameplay use the same search.
 */
#include "engine/ui/ui_raycast.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

class RaycastVisitor : public UiVisitor {
  public:
    explicit RaycastVisitor(Vec2 point) : point_(point) {}

    void Visit(GameObject& object, const UiNodeState& state) override {
        // Skips just this object's graphics; the walk still goes on to its children with their own
        // state.
        if (!state.blocksRaycasts || (state.clipped && !state.clip.Contains(point_))) {
            return;
        }
        for (const auto& c : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (graphic && graphic->raycastTarget && graphic->isActiveAndEnabled() &&
                graphic->Raycast(point_)) {
                // Overwrites any earlier hit, which also makes a later graphic on the same object
                // win.
                hit = {&object, graphic};  // drawn later, so on top
            }
        }
    }

    UiHit hit;

  private:
    Vec2 point_;
};

}  // namespace

UiHit RaycastUi(Engine& engine, Vec2 screen) {
    std::vector<Canvas*> canvases = CanvasRegistry::Of(engine).InDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        RaycastVisitor visitor(screen);
        WalkUi((*it)->gameObject(), visitor);
        if (visitor.hit.object) {
            return visitor.hit;
        }
    }
    return {};
}

bool IsPointerOverUI(Engine& engine) {
    return RaycastUi(engine, engine.input().pointerPosition()).object != nullptr;
}

bool IsPointerOverUI() {
    // Without a current engine the answer is false, and Engine::Current is not called.
    return Engine::HasCurrent() && IsPointerOverUI(Engine::Current());
}

Vec2 ScreenCenterOf(const RectTransform& rt) {
    RectF r = rt.screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace engine
