/*
 * Decodes images through SDL_image into one fixed pixel layout and measures them for tests. Each
 * reader loads the file afresh, walks it row by row and reports an unreadable file through its
 * return value.
 */
#include "support/png_pixels.h"

#include <SDL_image.h>

#include <algorithm>
#include <memory>

namespace testing_support {

namespace {

// Lets unique_ptr free the surface on every return path; it is not called for null.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Rgba = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The image's pixels as RGBA bytes; null when it cannot be read.
Rgba LoadRgba(const std::filesystem::path& file) {
    Rgba loaded(IMG_Load(file.string().c_str()));
    // RGBA32 puts the bytes in the order r, g, b, a on any machine, which the offsets below rely
    // on.
    return Rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0)
                       : nullptr);
}

}  // namespace

std::optional<Brightnesses> ReadBrightnesses(const std::filesystem::path& png) {
    Rgba rgba = LoadRgba(png);
    if (!rgba) {
        return std::nullopt;
    }
    Brightnesses image{rgba->w, rgba->h, {}};
    image.values.reserve(static_cast<std::size_t>(rgba->w * rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad them beyond width * 4.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            image.values.push_back(row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2]);
        }
    }
    return image;
}

std::optional<InkBox> ReadInkBox(const std::filesystem::path& image, int alphaAbove) {
    Rgba rgba = LoadRgba(image);
    if (!rgba) {
        return std::nullopt;
    }
    // Starts inside out, so the first match sets every edge. In a 10 by 10 image, a lone pixel at
    // (3, 4) gives left 3, top 4, right 4, bottom 5.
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
    if (box.right < 0) {
        return std::nullopt;
    }
    return box;
}

// Decodes the whole file on each call, and x and y must lie inside the image.
int Brightness(const std::filesystem::path& png, int x, int y) {
    auto image = ReadBrightnesses(png);
    return image ? image->At(x, y) : -1;
}

}  // namespace testing_support
