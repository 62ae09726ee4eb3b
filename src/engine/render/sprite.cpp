/*
 * Produces the textures that sprites are drawn with. A sprite asks the raster cache for a texture
 * at a pixel size, handing over its shared source; Make builds one from that source, either from
 * the decoded bitmap or by rasterising the SVG text at that size. Raster may cause a new texture
 * to be made and counts it, while Held only looks up what the cache has.
 */
#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/raster_cache.h"
#include "engine/render/sdl_render_system.h"
#include "engine/render/sprite_source.h"
#include "engine/render/texture_impl.h"

namespace engine {

void Sprite::Source::SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

Sprite::Source::Surface Sprite::Source::Rasterise(int width, int height, std::string& error) const {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    Surface surface(rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr);
    // The SVG loader leaves the stream open, so it is closed here whether or not decoding worked.
    if (rw) {
        SDL_RWclose(rw);
    }
    if (!surface) {
        error = IMG_GetError();
    } else if (width > 0 && height > 0 && surface->w <= width + 1 && surface->h <= height + 1) {
        // The rasteriser rounds a side up by a pixel at times; the raster keeps the size asked
        // for (so a full-bleed one stays opaque to its edge).
        surface->w = std::min(surface->w, width);
        // Asked for 64 by 64 and given 65 by 64, the surface is cut to 64 by 64. Only the visible
        // size changes: the pitch stays, so rows are still found at their old offsets. The clip
        // rectangle still has the old size and is reset to match.
        surface->h = std::min(surface->h, height);
        SDL_SetClipRect(surface.get(), nullptr);
    }
    return surface;
}

std::shared_ptr<Texture> Sprite::Source::Make(const std::shared_ptr<RenderContext>& ctx, int width,
                                              int height, std::string& error) const {
    // A bitmap has one size, so the width and height asked for are ignored.
    if (bitmap) {
        return MakeTexture(ctx, *bitmap, &error);
    }
    Surface surface = Rasterise(width, height, error);
    return surface ? MakeTexture(ctx, *surface, &error) : nullptr;
}

Sprite::Sprite(std::shared_ptr<Source> source, Vec2 pixelSize, Vec2 pivot)
    : source_(std::move(source)), pixelSize_(pixelSize), pivot_(pivot) {}

Sprite::~Sprite() = default;

bool Sprite::scalable() const {
    return source_ && source_->scalable();
}

std::shared_ptr<Texture> Sprite::Raster(int width, int height) {
    // Null without a current engine, or when its render system is not the SDL one, as only that
    // one owns a raster cache.
    auto* system = Engine::HasCurrent()
                       ? dynamic_cast<SdlRenderSystem*>(RenderSystem::Find(Engine::Current()))
                       : nullptr;
    return system ? Raster(system->rasters(), width, height) : nullptr;
}

std::shared_ptr<Texture> Sprite::Raster(RasterCache& cache, int width, int height) {
    if (!source_ || width <= 0 || height <= 0) {
        return nullptr;
    }
    bool made = false;
    std::string error;
    auto texture = cache.Get(*this, source_, width, height, made, error);
    if (made) {
        ++rasterCount_;
    } else if (!texture && !failureLogged_) {
        // The render system asks for a placed sprite's raster frame after frame, so a broken image
        // is reported once per sprite, not once per frame.
        failureLogged_ = true;
        Debug::LogError("sprite \"" + resourcePath() + "\" (" + source_->file +
                        ") cannot be drawn: " + error);
    }
    return texture;
}

std::shared_ptr<Texture> Sprite::Held(RasterCache& cache, int width, int height) const {
    return cache.Held(source_, width, height);
}

}  // namespace engine
