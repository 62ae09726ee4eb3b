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

// The software renderer blends and scales fast only between like formats, and draws into a
// window of 32-bit RGB; SVG rasters come as RGBA bytes. The format a texture is best kept in
// there, or 0 to keep the surface's own.
Uint32 SoftwareFormat(SDL_Renderer* renderer, const SDL_Surface& surface, bool opaque) {
    SDL_RendererInfo info{};
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window || SDL_GetRendererInfo(renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return 0;
    }
    Uint32 view = SDL_GetWindowPixelFormat(window);
    if (view != SDL_PIXELFORMAT_RGB888 && view != SDL_PIXELFORMAT_ARGB8888) {
        return 0;
    }
    const SDL_PixelFormat* format = surface.format;
    if (format->BytesPerPixel != 4 || SDL_ISPIXELFORMAT_INDEXED(format->format) ||
        SDL_HasColorKey(const_cast<SDL_Surface*>(&surface)) || SDL_MUSTLOCK(&surface)) {
        return 0;
    }
    Uint32 wanted = opaque ? view : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    return wanted == format->format ? 0 : wanted;
}

// A texture of `format` holding the surface's pixels, converted on the way in.
SDL_Texture* Converted(SDL_Renderer* renderer, SDL_Surface& surface, Uint32 format) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, surface.w, surface.h);
    if (!texture) {
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0 ||
        SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels,
                          surface.pitch, format, pixels, pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_UnlockTexture(texture);
    return texture;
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

std::shared_ptr<Texture> MakeTexture(const std::shared_ptr<RenderContext>& context,
                                     SDL_Surface& surface, std::string* error) {
    bool opaque = Opaque(surface);
    SDL_Texture* texture = nullptr;
    if (Uint32 format = SoftwareFormat(context->renderer, surface, opaque); format != 0) {
        texture = Converted(context->renderer, surface, format);
    }
    if (!texture) {
        texture = SDL_CreateTextureFromSurface(context->renderer, &surface);
    }
    if (!texture) {
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto impl = std::make_unique<Texture::Impl>(texture, surface.w, surface.h, context);
    impl->opaque = opaque;
    return std::make_shared<Texture>(std::move(impl));
}

}  // namespace engine
