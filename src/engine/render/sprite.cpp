#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sdl_render_system.h"
#include "engine/render/sprite_source.h"
#include "engine/render/texture_impl.h"

namespace engine {

void Sprite::Source::SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

std::shared_ptr<Texture> Sprite::Source::Make(const std::shared_ptr<RenderContext>& ctx, int width,
                                              int height, std::string& error) const {
    if (bitmap) {
        return MakeTexture(ctx, *bitmap, &error);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) {
        SDL_RWclose(rw);
    }
    if (!surface) {
        error = IMG_GetError();
        return nullptr;
    }
    auto texture = MakeTexture(ctx, *surface, &error);
    SDL_FreeSurface(surface);
    return texture;
}

Sprite::Sprite(std::shared_ptr<Source> source, Vec2 pixelSize, Vec2 pivot)
    : source_(std::move(source)), pixelSize_(pixelSize), pivot_(pivot) {}

Sprite::~Sprite() = default;

bool Sprite::scalable() const {
    return source_ && source_->scalable();
}

std::shared_ptr<Texture> Sprite::Raster(int width, int height) {
    auto* system = Engine::HasCurrent()
                       ? dynamic_cast<SdlRenderSystem*>(RenderSystem::Find(Engine::Current()))
                       : nullptr;
    return system ? Raster(system->context(), width, height) : nullptr;
}

std::shared_ptr<Texture> Sprite::Raster(const std::shared_ptr<RenderContext>& context, int width,
                                        int height) {
    if (!context || !source_ || width <= 0 || height <= 0) {
        return nullptr;
    }
    // Rasters made by a render system that has been replaced are of no use.
    if (!rasters_.empty() && !rasters_.begin()->second->impl().BelongsTo(context)) {
        rasters_.clear();
        recent_.clear();
    }
    std::pair<int, int> key{width, height};
    if (!source_->scalable()) {
        key = {0, 0};  // one texture, whatever the size
    } else if (int longest = std::max(width, height); longest > kMaxRasterSide) {
        double shrink = static_cast<double>(kMaxRasterSide) / longest;
        key = {std::max(1, static_cast<int>(width * shrink)),
               std::max(1, static_cast<int>(height * shrink))};
    }
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        auto used = std::find(recent_.begin(), recent_.end(), key);
        std::rotate(used, used + 1, recent_.end());
        return it->second;
    }
    std::string error;
    auto texture = source_->Make(context, key.first, key.second, error);
    if (!texture) {
        if (!failureLogged_) {
            failureLogged_ = true;
            Debug::LogError("sprite \"" + resourcePath() + "\" (" + source_->file +
                            ") cannot be drawn: " + error);
        }
        return nullptr;
    }
    ++rasterCount_;
    if (recent_.size() >= kKeptRasters) {
        rasters_.erase(recent_.front());
        recent_.erase(recent_.begin());
    }
    rasters_.emplace(key, texture);
    recent_.push_back(key);
    return texture;
}

}  // namespace engine
