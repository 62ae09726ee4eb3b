#include "engine/render/texture.h"

#include <SDL.h>

#include <cstddef>
#include <string>

#include "engine/render/texture_impl.h"

namespace engine {

namespace {

bool Opaque(SDL_Surface& surface) {
    const SDL_PixelFormat* format = surface.format;
    if (format->Amask == 0) {
        return format->BitsPerPixel >= 24 && !SDL_HasColorKey(&surface);
    }
    if (format->BytesPerPixel != 4 || SDL_LockSurface(&surface) != 0) {
        return false;
    }
    bool opaque = true;
    // Most art has a transparent corner, so this ends at once.
    for (int y = 0; y < surface.h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & format->Amask) != format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

}  // namespace

RenderContext::~RenderContext() {
    // Takes every texture it made with it.
    SDL_DestroyRenderer(renderer);
}

Texture::Impl::~Impl() {
    if (context.lock()) {
        for (const Variant& v : variants) {
            SDL_DestroyTexture(v.texture);
        }
        SDL_DestroyTexture(texture);
    }
}

Texture::Texture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Texture::~Texture() = default;

int Texture::width() const {
    return impl_->width;
}

int Texture::height() const {
    return impl_->height;
}

std::size_t HeldBytes(const Texture& texture) {
    return static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) *
           4 * (1 + texture.impl().variants.size());
}

std::shared_ptr<Texture> MakeTexture(const std::shared_ptr<RenderContext>& context,
                                     SDL_Surface& surface, std::string* error) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(context->renderer, &surface);
    if (!texture) {
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto impl = std::make_unique<Texture::Impl>(texture, surface.w, surface.h, context);
    impl->opaque = Opaque(surface);
    return std::make_shared<Texture>(std::move(impl));
}

}  // namespace engine
