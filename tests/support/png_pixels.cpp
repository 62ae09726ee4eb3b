#include "support/png_pixels.h"

#include <SDL_image.h>

#include <algorithm>

namespace testing_support {

std::optional<Brightnesses> ReadBrightnesses(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) {
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return std::nullopt;
    }
    Brightnesses image{rgba->w, rgba->h, {}};
    image.values.reserve(static_cast<std::size_t>(rgba->w * rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            image.values.push_back(row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2]);
        }
    }
    SDL_FreeSurface(rgba);
    return image;
}

std::optional<InkBox> ReadInkBox(const std::filesystem::path& image, int alphaAbove) {
    SDL_Surface* loaded = IMG_Load(image.string().c_str());
    if (!loaded) {
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return std::nullopt;
    }
    InkBox box{rgba->w, rgba->h, rgba->w, rgba->h, -1, -1};
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] > alphaAbove) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    SDL_FreeSurface(rgba);
    if (box.right < 0) {
        return std::nullopt;
    }
    return box;
}

int Brightness(const std::filesystem::path& png, int x, int y) {
    auto image = ReadBrightnesses(png);
    return image ? image->At(x, y) : -1;
}

}  // namespace testing_support
