#pragma once

#include <memory>

struct SDL_Renderer;

namespace engine {

// The renderer that textures belong to. Only the render system holds it; textures and sprite
// sources keep a weak reference, so they never touch a renderer that is gone.
struct RenderContext {
    explicit RenderContext(SDL_Renderer* r) : renderer(r) {}
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    SDL_Renderer* renderer;
};

}  // namespace engine
