/*
 * Keeps unowned pointers to the enabled canvases of an engine and sorts the roots on request; a
 * canvas adds itself in OnEnable and must remove itself in OnDisable, before its pointer goes
 * stale.
 */
#include "engine/ui/canvas_registry.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"

namespace engine {

CanvasRegistry& CanvasRegistry::Of(Engine& engine) {
    if (auto* found = engine.services().Find<CanvasRegistry>()) {
        return *found;
    }
    return engine.services().Provide(std::make_unique<CanvasRegistry>());
}

std::uint64_t CanvasRegistry::Add(Canvas& canvas) {
    // Keeps each canvas in the list at most once; adding it again still gives it a new, higher
    // number.
    Remove(canvas);
    canvases_.push_back(&canvas);
    return nextSequence_++;
}

void CanvasRegistry::Remove(const Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> CanvasRegistry::InDrawOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_) {
        // Nested canvases register as well, so they are filtered out here, by their parent at the
        // time of the call.
        if (c->isActiveAndEnabled() && c->isRootCanvas()) {
            out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) {
            return a->sortingOrder() < b->sortingOrder();
        }
        return a->enableSequence() < b->enableSequence();
    });
    return out;
}

}  // namespace engine
