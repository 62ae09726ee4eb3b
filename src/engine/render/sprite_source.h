#pragma once

#include <memory>
#include <string>

#include "engine/render/render_context.h"
#include "engine/render/sprite.h"

struct SDL_Surface;

namespace engine {

// What a sprite is drawn from: an SVG document, rasterised at each size asked for, or a
// decoded bitmap, turned into one texture and scaled when drawn.
struct Sprite::Source {
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const;
    };

    std::string file;  // for messages
    std::string svg;   // the document, when it is an SVG
    std::unique_ptr<SDL_Surface, SurfaceDeleter> bitmap;

    using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    bool scalable() const { return !bitmap; }
    // The SVG rasterised at that size, touching nothing else (so any thread may ask); null
    // with a reason.
    Surface Rasterise(int width, int height, std::string& error) const;
    // A new texture at that size (the bitmap's own size for bitmaps); null with a reason.
    std::shared_ptr<Texture> Make(const std::shared_ptr<RenderContext>& ctx, int width, int height,
                                  std::string& error) const;
};

}  // namespace engine
