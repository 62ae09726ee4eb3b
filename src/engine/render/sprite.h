#pragma once

#include <memory>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

class Texture;
class RasterCache;

// An image resource ("Sprites/Frog", an .svg or .png file). SVG images are rasterised at the
// pixel size they are drawn at, so they stay sharp at every window size; the render system's
// raster cache keeps the rasters (see RasterCache).
class Sprite : public Asset {
  public:
    static constexpr float kPixelsPerUnit = 100;
    // Longest side of a raster; larger draws scale the raster up.
    static constexpr int kMaxRasterSide = 4096;

    // The source's own size in pixels (an SVG's width and height).
    Vec2 pixelSize() const { return pixelSize_; }
    // World size at scale 1.
    Vec2 worldSize() const { return pixelSize_ / kPixelsPerUnit; }
    // 0 to 1 within the image; (0.5, 0.5) is the centre.
    Vec2 pivot() const { return pivot_; }

    // The image for drawing at `width` by `height` pixels, or null when it cannot be drawn
    // (no render system running, or a size of 0). A bitmap gives its one texture at its own
    // size; an SVG a raster of that size, or a slightly larger one while its size is changing.
    std::shared_ptr<Texture> Raster(int width, int height);
    // The same from the cache given (the render system's own way in).
    std::shared_ptr<Texture> Raster(RasterCache& cache, int width, int height);
    // A raster the cache already holds, the nearest to that size; none is made (for a sprite
    // that is hidden, kept ready for when it shows).
    std::shared_ptr<Texture> Held(RasterCache& cache, int width, int height) const;
    // Whether the image is an SVG, rasterised at the size it is drawn at.
    bool scalable() const;
    // How many times this sprite has been rasterised (for tests and benchmarks).
    int rasterCount() const { return rasterCount_; }

    struct Source;
    Sprite(std::shared_ptr<Source> source, Vec2 pixelSize, Vec2 pivot);
    ~Sprite() override;

  private:
    std::shared_ptr<Source> source_;
    Vec2 pixelSize_;
    Vec2 pivot_{0.5F, 0.5F};
    int rasterCount_ = 0;
    bool failureLogged_ = false;
};

}  // namespace engine
