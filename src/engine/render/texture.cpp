/*
 * Makes SDL textures from surfaces and settles who destroys them. A texture holds its context
 * weakly, so whichever of the two goes first releases the SDL texture, and it is released once.
 */
#include "engine/render/texture.h"

#include <SDL.h>

#include <string>

#include "engine/render/texture_impl.h"

namespace engine {

RenderContext::~RenderContext() {
    // Takes every texture it made with it.
    SDL_DestroyRenderer(renderer);
}

Texture::Impl::~Impl() {
    // When the context is gone, its renderer has destroyed these textures already, and destroying
    // them again would touch freed memory.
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

std::shared_ptr<Texture> MakeTexture(const std::shared_ptr<RenderContext>& context,
                                     SDL_Surface& surface, std::string* error) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(context->renderer, &surface);
    if (!texture) {
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    // Set for every texture, so that those made from surfaces without an alpha channel blend too.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(
        std::make_unique<Texture::Impl>(texture, surface.w, surface.h, context));
}

}  // namespace engine
