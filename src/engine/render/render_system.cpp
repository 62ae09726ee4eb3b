#include "engine/render/render_system.h"

#include "engine/core/engine.h"
#include "engine/render/render_components.h"
#include "engine/render/sdl_render_system.h"
#include "engine/render/sprite_registry.h"

namespace engine {

RenderSystem& RenderSystem::Install(Engine& engine, const RenderOptions& options) {
    // One window at a time: the old one closes before the new one opens.
    engine.services().Remove<RenderSystem>();
    RegisterRenderComponents(engine.components());
    // Before the render system, so that it outlives it (services go newest first).
    if (!SpriteRegistry::Find(engine)) {
        engine.services().Provide(std::make_unique<SpriteRegistry>()).AdoptExisting(engine.world());
    }
    std::unique_ptr<RenderSystem> system = std::make_unique<SdlRenderSystem>(engine, options);
    return engine.services().Provide(std::move(system));
}

RenderSystem* RenderSystem::Find(Engine& engine) {
    return engine.services().Find<RenderSystem>();
}

}  // namespace engine
