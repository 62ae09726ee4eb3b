#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_PixelFormat;

namespace engine {

// The renderer that textures belong to. Only the render system holds it; textures and sprite
// sources keep a weak reference, so they never touch a renderer that is gone.
struct RenderContext {
    explicit RenderContext(SDL_Renderer* r);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    SDL_Renderer* renderer;
    // SDL shares one format object among the surfaces of a format, made by the first surface
    // and freed with the last. The SVG rasters' is made here, on the main thread, and kept: the
    // raster worker then only takes references to it, and no format is made on one thread and
    // read on another behind SDL's own lock (which a thread checker cannot see).
    SDL_PixelFormat* rasterFormat;
};

}  // namespace engine
