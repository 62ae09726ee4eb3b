/*
 * Turns SDL surfaces into textures, whole through MakeTexture or a few rows at a time through
 * StartBands and then AddBand until BandsComplete. Both ways ask PreferredFormats and FormatFor
 * for the pixel format the renderer draws best, and Converted writes the pixels in it. Without
 * such a format, MakeTexture leaves the choice to SDL and AddBand keeps the surface's own.
 * Textures hold their context weakly, because destroying the renderer already frees its SDL
 * textures.
 */
#include "engine/render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/texture_impl.h"

namespace engine {

namespace {

// A texture of `format` holding rows `y` to `y + rows` of the surface's pixels, converted on
// the way in.
SDL_Texture* Converted(SDL_Renderer* renderer, SDL_Surface& surface, Uint32 format, int y,
                       int rows) {
    // Streaming access is what allows the texture to be locked and written in place.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, surface.w, rows);
    if (!texture) {
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    // Rows lie `pitch` bytes apart, which may be more than the width needs. The offset is widened
    // first so that a tall surface cannot overflow an int.
    const void* from =
        static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0 ||
        SDL_ConvertPixels(surface.w, rows, surface.format->format, from, surface.pitch, format,
                          pixels, pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_UnlockTexture(texture);
    return texture;
}

SDL_Texture* Converted(SDL_Renderer* renderer, SDL_Surface& surface, Uint32 format) {
    return Converted(renderer, surface, format, 0, surface.h);
}

// The pixel formats (SDL_PixelFormatEnum) a renderer keeps rasters in best, opaque ones and
// others; 0 where it takes what it is given.
struct TextureFormats {
    std::uint32_t opaque = 0;
    std::uint32_t blended = 0;
};

TextureFormats PreferredFormats(const RenderContext& context) {
    // The software renderer blends and scales fast only between like formats, and draws into
    // a window of 32-bit RGB; SVG rasters come as RGBA bytes.
    SDL_RendererInfo info{};
    SDL_Window* window = SDL_RenderGetWindow(context.renderer);
    if (!window || SDL_GetRendererInfo(context.renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        // Zeros make FormatFor answer 0, which sends callers to their fallback.
        return {};
    }
    Uint32 view = SDL_GetWindowPixelFormat(window);
    if (view != SDL_PIXELFORMAT_RGB888 && view != SDL_PIXELFORMAT_ARGB8888) {
        return {};
    }
    // Opaque rasters take the window's own format, so that copying them needs no conversion. The
    // others need an alpha channel, which RGB888 lacks.
    return {view, SDL_PIXELFORMAT_ARGB8888};
}

// Answers 0 for surfaces that Converted cannot carry over: it passes on only a format and a pitch,
// so a palette or colour key would be lost, and it reads the pixels without locking the surface.
std::uint32_t FormatFor(const TextureFormats& formats, const SDL_Surface& surface, bool opaque) {
    const SDL_PixelFormat* format = surface.format;
    if (format->BytesPerPixel != 4 || SDL_ISPIXELFORMAT_INDEXED(format->format) ||
        SDL_HasColorKey(const_cast<SDL_Surface*>(&surface)) || SDL_MUSTLOCK(&surface)) {
        return 0;
    }
    return opaque ? formats.opaque : formats.blended;
}

}  // namespace

bool IsOpaque(SDL_Surface& surface) {
    const SDL_PixelFormat* format = surface.format;
    // With no alpha mask only a colour key can make pixels transparent. Palette surfaces have no
    // mask either, and their low bit count makes them fall to false.
    if (format->Amask == 0) {
        return format->BitsPerPixel >= 24 && !SDL_HasColorKey(&surface);
    }
    // False is the careful answer when the pixels cannot be examined: the texture is then blended,
    // which costs time but draws correctly.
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
            // Alpha is compared in place. With the mask 0xFF000000, the pixel 0x80FFFFFF gives
            // 0x80000000, which differs from the mask, so the surface is not opaque.
            if ((row[x] & format->Amask) != format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

RenderContext::RenderContext(SDL_Renderer* r)
    : renderer(r), rasterFormat(SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888)) {}

RenderContext::~RenderContext() {
    // Takes every texture it made with it.
    SDL_DestroyRenderer(renderer);
    SDL_FreeFormat(rasterFormat);
}

std::uint64_t Texture::Impl::NextSerial() {
    // Textures are made on the main thread; the atomic only keeps that from mattering.
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, as the numbers only have to differ and guard no other data.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Texture::Impl::~Impl() {
    // Once the context has gone its renderer has freed these textures, and destroying them again
    // would touch freed memory. Holding the lock also keeps the renderer alive through the loops.
    if (context.lock()) {
        for (const Variant& v : variants) {
            SDL_DestroyTexture(v.texture);
        }
        for (const Band& b : bands) {
            SDL_DestroyTexture(b.texture);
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

// Counts four bytes a pixel for the texture and for each variant, so 100 by 50 pixels with two
// variants make 100 * 50 * 4 * 3 = 60000. Bands add nothing, as they cover the same area.
std::size_t HeldBytes(const Texture& texture) {
    return static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) *
           4 * (1 + texture.impl().variants.size());
}

std::shared_ptr<Texture> MakeTexture(const std::shared_ptr<RenderContext>& context,
                                     SDL_Surface& surface, std::string* error) {
    return MakeTexture(context, surface, IsOpaque(surface), error);
}

std::shared_ptr<Texture> MakeTexture(const std::shared_ptr<RenderContext>& context,
                                     SDL_Surface& surface, bool opaque, std::string* error) {
    SDL_Texture* texture = nullptr;
    if (std::uint32_t format = FormatFor(PreferredFormats(*context), surface, opaque);
        format != 0) {
        texture = Converted(context->renderer, surface, format);
    }
    // Reached both when no format is preferred and when the conversion failed, so a failed
    // conversion is not yet an error.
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

// Creates no SDL texture; only the size, opacity and owner are recorded, and BandsComplete stays
// false until AddBand has covered the height.
std::shared_ptr<Texture> StartBands(const std::shared_ptr<RenderContext>& context,
                                    const SDL_Surface& surface, bool opaque) {
    auto impl = std::make_unique<Texture::Impl>(nullptr, surface.w, surface.h, context);
    impl->opaque = opaque;
    return std::make_shared<Texture>(std::move(impl));
}

bool AddBand(Texture& texture, SDL_Surface& surface, int rows, std::string* error) {
    Texture::Impl& impl = texture.impl();
    auto context = impl.context.lock();
    // Each band starts where the last one ended, and the final one is cut to what is left: 250
    // rows taken 100 at a time give bands at 0, 100 and 200, the last 50 rows tall.
    int y = impl.bands.empty() ? 0 : impl.bands.back().y + impl.bands.back().height;
    rows = std::min(rows, surface.h - y);
    // Here `error` is left untouched. False also comes back when no rows remain, so BandsComplete
    // is what tells a finished texture from a failed one.
    if (!context || rows <= 0) {
        return false;
    }
    std::uint32_t format = FormatFor(PreferredFormats(*context), surface, impl.opaque);
    // SDL_CreateTextureFromSurface takes only whole surfaces, so a band always goes through
    // Converted, in the surface's own format if none is preferred.
    SDL_Texture* band = Converted(
        context->renderer, surface,
        format != 0 ? format : static_cast<std::uint32_t>(surface.format->format), y, rows);
    if (!band) {
        if (error) {
            *error = SDL_GetError();
        }
        return false;
    }
    SDL_SetTextureBlendMode(band, SDL_BLENDMODE_BLEND);
    impl.bands.push_back({band, y, rows});
    return true;
}

// The bands are contiguous from row 0, so the end of the last one tells how much is covered. A
// texture made whole has no bands and gives false.
bool BandsComplete(const Texture& texture) {
    const Texture::Impl& impl = texture.impl();
    return !impl.bands.empty() && impl.bands.back().y + impl.bands.back().height >= impl.height;
}

}  // namespace engine
