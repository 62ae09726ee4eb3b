/*
 * Keeps a list of plain pointers to the enabled sprite renderers without owning them, so a
 * renderer has to be removed before it is destroyed.
 */
#include "engine/render/sprite_registry.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

SpriteRegistry* SpriteRegistry::Find(Engine& engine) {
    return engine.services().Find<SpriteRegistry>();
}

void SpriteRegistry::Add(SpriteRenderer& renderer) {
    // Adding a renderer that is already listed changes nothing.
    if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end()) {
        renderers_.push_back(&renderer);
    }
}

void SpriteRegistry::Remove(SpriteRenderer& renderer) {
    std::erase(renderers_, &renderer);
}

}  // namespace engine

namespace engine {

void SpriteRegistry::AdoptExisting(const World& world) {
    for (SpriteRenderer* renderer : world.FindObjectsOfType<SpriteRenderer>()) {
        if (renderer->isActiveAndEnabled()) {
            // 0 means not numbered yet; a number given earlier is kept.
            if (renderer->sequence_ == 0) {
                renderer->sequence_ = NextSequence();
            }
            Add(*renderer);
            // Without this flag OnDisable and the destructor would skip Remove and leave a
            // dangling pointer in the list.
            renderer->listed_ = true;
        }
    }
}

}  // namespace engine
