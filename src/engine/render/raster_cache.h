#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/raster_worker.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_source.h"

namespace engine {

class Texture;

// The rasters of every sprite, made by one renderer. A sprite drawn at a size it holds no
// raster of gets one at exactly that size, unless its size is changing from frame to frame
// (a zoom, a growing panel): then it is drawn from a rung of a ladder of sizes, the sprite's
// own size times powers of the square root of 2, each made at most once and scaled down to
// the size drawn. Once the size stays for a frame, an exact raster is made again, so a still
// picture is as sharp as ever. Rasters made for sizes in motion are held to a number of pixels
// a frame; a sprite whose rung is not made yet is drawn from the raster it has that is
// closest in size. A large sprite that already has a raster gets no rungs: it is drawn from the
// raster it has while it moves, and its settled size is made on a worker thread and drawn from a
// fixed number of frames later (waiting for it then if need be, so that what a frame shows does
// not depend on the machine's speed), or, as large as a screen, a few frames after that, made
// into a texture a band of rows a frame. Rasters not drawn lately go
// when the memory budget is exceeded, and those a new scene does not draw in its first frame go
// with the old scene.
class RasterCache {
  public:
    // Bytes of rasters kept at most, with the tinted and mirrored copies the painter makes of
    // them, besides those drawn in the current frame.
    static constexpr std::size_t kDefaultBudget = std::size_t{48} << 20;
    // Pixels of new rasters a frame may make for sizes in motion.
    static constexpr long kMotionPixelsPerFrame = 400'000;
    // Rasters larger than this are made on the worker, when the sprite has one to show
    // meanwhile.
    static constexpr long kWorkerPixels = 160'000;
    // Frames from asking the worker for a raster to drawing it: half a second at 60 a second,
    // room for the largest sprites on a busy core.
    static constexpr std::int64_t kWorkerFrames = 30;
    // Pixels of rasters the worker may have in hand at once, till they are textures: each
    // costs its size twice while it is made into one. A larger raster goes alone.
    static constexpr long kWorkerQueuePixels = 2'000'000;
    // A raster of the worker's larger than this is made into its texture a band of rows of
    // about this many pixels a frame.
    static constexpr long kBandPixels = 1'000'000;
    // A sprite drawn larger than this many screens shows a small part of itself (a level's
    // backdrop in the win zoom): its raster is held to that many screens of pixels and scaled
    // up, so that it does not cost several screens of memory for the strip that shows.
    static constexpr double kMaxRasterScreens = 2.5;

    explicit RasterCache(std::shared_ptr<RenderContext> context,
                         std::size_t budget = kDefaultBudget);

    // The raster of `sprite` for drawing at `width` by `height` pixels; null with a reason in
    // `error` when it cannot be made. `made` tells whether a new raster was made.
    std::shared_ptr<Texture> Get(const Sprite& sprite,
                                 const std::shared_ptr<const Sprite::Source>& source, int width,
                                 int height, bool& made, std::string& error);

    // The raster of `source` it holds that is closest to `width` by `height`, marked as drawn
    // in this frame so that it stays; null when it holds none. Makes none and counts as no
    // ask for that size (for a sprite that does not show).
    std::shared_ptr<Texture> Held(const std::shared_ptr<const Sprite::Source>& source, int width,
                                  int height);

    // Starts a frame: rasters are marked as drawn in it from now on.
    void BeginFrame();
    // Ends a frame: enforces the budget, and after a scene switch frees what the frame did not
    // draw.
    void EndFrame(bool sceneChanged);
    // Frees every raster not drawn in the current frame.
    void FreeUndrawn();

    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    void SetBudget(std::size_t bytes) { budget_ = bytes; }
    // Rasters held, over all sprites.
    std::size_t count() const;
    // Rasters asked of the worker and not taken yet.
    std::size_t pending() const;

    // The smallest rung of the ladder over `base` pixels that is at least `wanted` pixels.
    static int Rung(float base, int wanted);

  private:
    struct Raster {
        int width;  // asked for: the rasteriser may round the texture's own a pixel off
        int height;
        std::shared_ptr<Texture> texture;
        std::int64_t drawn;  // the last frame it was drawn in
        bool exact;          // made for a size asked for, not a rung
        std::size_t bytes;   // counted in the budget, the painter's copies of it included
    };
    struct Asked {
        int width;
        int height;
        std::int64_t frame;
    };
    struct Made {
        Sprite::Source::Surface surface;  // in the format its texture keeps
        bool opaque = false;
        std::string error;
    };
    struct Pending {
        int width;
        int height;
        std::int64_t due;  // the frame that takes it
        std::future<Made> made;
        // Taken, a large raster is made into its texture a band at a time.
        Sprite::Source::Surface surface;
        std::shared_ptr<Texture> texture;
    };
    struct Entry {
        std::weak_ptr<const Sprite::Source> source;
        std::vector<Raster> rasters;
        std::vector<Asked> asked;    // sizes asked for in this frame and the one before
        std::int64_t lastMiss = -2;  // the last frame a size without its raster was asked for
        std::vector<Pending> pending;
    };

    Raster* Find(Entry& entry, int width, int height);
    // The raster closest to the size asked for, larger ones first; null when there is none.
    Raster* Closest(Entry& entry, int width, int height);
    std::shared_ptr<Texture> Make(Entry& entry, const Sprite::Source& source, int width, int height,
                                  bool exact, std::string& error);
    bool WasAskedBefore(Entry& entry, int width, int height);
    // Whether the worker is making, or may now be given, the raster of that settled size.
    bool OnWorker(Entry& entry, const std::shared_ptr<const Sprite::Source>& source, int width,
                  int height);
    // Takes the worker's rasters due in this frame.
    void TakeDue();
    // Holds the texture of a raster the worker made.
    void Adopt(Entry& entry, const Pending& pending, std::shared_ptr<Texture> texture);
    // The rungs that led to a settled size are of no more use.
    void DropRungs(Entry& entry);
    // Takes a due raster of the worker's a step on; true once it is done with, made or not.
    bool Advance(Entry& entry, Pending& pending, bool shown);
    void Evict();
    // Counts again what each raster holds: the painter may have made copies of it.
    void Recount();
    void ReadViewSize();

    std::shared_ptr<RenderContext> context_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::int64_t frame_ = 0;
    long motionPixels_ = 0;  // made this frame for sizes in motion
    long workerPixels_ = 0;  // in the worker's hands
    long viewPixels_ = 0;    // of the renderer's output, read at the start of each frame
    std::map<const Sprite::Source*, Entry> entries_;
    // Last, so that it stops before the entries whose results it makes go.
    RasterWorker<Made> worker_;
};

}  // namespace engine
