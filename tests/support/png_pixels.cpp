#include "support/png_pixels.h"

#include <SDL_image.h>

namespace testing_support {

int Brightness(const std::filesystem::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) {
        return -1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return -1;
    }
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    int sum = row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2];
    SDL_FreeSurface(rgba);
    return sum;
}

}  // namespace testing_support
