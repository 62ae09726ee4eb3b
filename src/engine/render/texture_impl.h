#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_context.h"
#include "engine/render/texture.h"

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

struct Texture::Impl {
    Impl(SDL_Texture* t, int w, int h, std::weak_ptr<RenderContext> owner)
        : texture(t), width(w), height(h), context(std::move(owner)), serial(NextSerial()) {}
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Whether this texture was made by `owner` (alive or not).
    template <class Owner>
    bool BelongsTo(const Owner& owner) const {
        return !context.owner_before(owner) && !owner.owner_before(context);
    }

    SDL_Texture* texture;
    int width;
    int height;
    std::weak_ptr<RenderContext> context;
    // Never the same for two textures, even where one takes the memory of another since
    // destroyed: what a frame digest knows a texture's pixels by, as they never change.
    std::uint64_t serial;
    // Every pixel fully covers what lies below: drawn without blending unless faded, which
    // lets the software renderer scale it by its fast path.
    bool opaque = false;

    // Copies with a colour and mirroring baked in, for renderers where tinting or mirroring
    // each draw costs far more than a plain copy (SDL's software renderer).
    struct Variant {
        std::uint32_t key;
        SDL_Texture* texture;
    };
    std::vector<Variant> variants;  // the most recently made last
    int variantsMade = 0;

    // A large raster may be kept as bands of rows, each a texture of its own, made over several
    // frames so that no one frame maps all of its memory (on the software renderer, page faults
    // of screens of pixels). Then `texture` is null and the bands, top first, cover it.
    struct Band {
        SDL_Texture* texture;
        int y;
        int height;
    };
    std::vector<Band> bands;

  private:
    static std::uint64_t NextSerial();
};

// Bytes of pixels the texture holds, with its tinted and mirrored copies.
std::size_t HeldBytes(const Texture& texture);

// A blendable texture made from `surface` (which stays the caller's); null with SDL's reason
// in `error` when the renderer refuses it.
std::shared_ptr<Texture> MakeTexture(const std::shared_ptr<RenderContext>& context,
                                     SDL_Surface& surface, std::string* error = nullptr);
// The same for a surface whose opacity is known (IsOpaque): one prepared off the main thread.
std::shared_ptr<Texture> MakeTexture(const std::shared_ptr<RenderContext>& context,
                                     SDL_Surface& surface, bool opaque, std::string* error);

// An empty texture of `surface`'s size, to be filled by AddBand; the surface stays the caller's
// and must outlive the filling.
std::shared_ptr<Texture> StartBands(const std::shared_ptr<RenderContext>& context,
                                    const SDL_Surface& surface, bool opaque);
// Adds the next band of at most `rows` rows of `surface` to `texture`; false with SDL's reason
// when the renderer refuses it.
bool AddBand(Texture& texture, SDL_Surface& surface, int rows, std::string* error);
// Whether every band of `texture` is there.
bool BandsComplete(const Texture& texture);

// Whether every pixel of `surface` hides what lies below. Safe off the main thread.
bool IsOpaque(SDL_Surface& surface);

}  // namespace engine
