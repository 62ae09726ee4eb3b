/*
 * Loads .svg and .png resources into sprites. Both kinds are decoded at once, which proves the
 * file readable and gives the sprite its size. After that an SVG keeps only its text, to be
 * rasterised later at the size drawn, while a PNG keeps its converted pixels. Failures are thrown
 * as ContentError with the file's path.
 */
#include "engine/render/sprite_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/core/content_error.h"
#include "engine/core/files.h"
#include "engine/core/resources.h"
#include "engine/render/sprite_source.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using Surface = std::unique_ptr<SDL_Surface, Sprite::Source::SurfaceDeleter>;

// Decodes `bytes` with `decode`, which gets an SDL stream over them.
template <class Decoder>
Surface Decode(const std::string& bytes, Decoder&& decode) {
    // The stream reads the bytes in place without copying them, so they must stay alive and
    // unmoved until it is closed below. Empty input gives no stream and so a null surface.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        return nullptr;
    }
    Surface surface(decode(rw));
    SDL_RWclose(rw);
    return surface;
}

}  // namespace

std::shared_ptr<Sprite> LoadSprite(const ResourceStore& store, const fs::path& file) {
    auto bytes = store.Read(file);
    if (!bytes) {
        throw ContentError(file.string() + ": cannot be read");
    }
    auto source = std::make_shared<Sprite::Source>();
    source->file = file.filename().string();
    bool svg = file.extension() == ".svg";
    // An SVG's own size is that of its raster at scale 1; the raster itself is not kept.
    Surface decoded = svg ? Decode(*bytes, [](SDL_RWops* rw) { return IMG_LoadSVG_RW(rw); })
                          : Decode(*bytes, [](SDL_RWops* rw) { return IMG_LoadPNG_RW(rw); });
    if (!decoded || decoded->w <= 0 || decoded->h <= 0) {
        throw ContentError(file.string() + ": not a readable " + (svg ? "SVG" : "PNG") +
                           " image (" + IMG_GetError() + ")");
    }
    // This size sets the sprite's world size: at 100 pixels per unit, a 200 by 100 image is 2 by 1
    // units at scale 1.
    Vec2 size{static_cast<float>(decoded->w), static_cast<float>(decoded->h)};
    if (svg) {
        // Moved only now that decoding is over, as the stream pointed into this string. Just one
        // of svg and bitmap is filled, and a set bitmap is what makes Source::Make skip
        // rasterising.
        source->svg = std::move(*bytes);
    } else {
        // One pixel format for every bitmap, whatever the file's (palette, grey, RGB).
        source->bitmap.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!source->bitmap) {
            throw ContentError(file.string() + ": cannot be converted (" + SDL_GetError() + ")");
        }
    }
    return std::make_shared<Sprite>(std::move(source), size, Vec2{0.5F, 0.5F});
}

void RegisterSpriteLoaders(ResourceStore& store) {
    // The loader keeps a reference to the store it is registered with, and reads the file back
    // through it.
    auto load = [&store](const fs::path& file, const std::string&) -> std::shared_ptr<Asset> {
        return LoadSprite(store, file);
    };
    store.RegisterLoader("svg", load);
    store.RegisterLoader("png", load);
}

}  // namespace engine
