#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/display_unavailable.h"
#include "engine/render/game_view.h"
#include "engine/render/painter.h"
#include "engine/render/text.h"

namespace engine {

class Engine;

struct RenderOptions {
    bool headless = false;             // SDL's offscreen driver and the software renderer
    bool software = false;             // the software renderer in a window too
    std::filesystem::path fontPath{};  // used when fontconfig finds no Noto Sans CJK
    std::string title = "Pondhop";     // the window's
    // The window's first size; the game letterboxes its 16:9 view into it. Sprites are
    // rasterised for the pixels they cover, so replays and previews run smaller.
    WindowSize window{};
    // False: nothing is drawn (tools that only play); the view's size is still kept.
    bool draw = true;
};

// Draws each frame in the Render phase: the background, the world's sprites through the main
// camera by sorting layer and order, then the overlays in their order; presents; writes
// requested screenshots. Installed as an engine service; keeps engine.screen() up to date.
class RenderSystem {
  public:
    // Opens the window (or the offscreen target), replacing a render system installed before;
    // registers the render components (Camera, SpriteRenderer) and the sprite loaders ("svg",
    // "png"). Throws DisplayUnavailable.
    static RenderSystem& Install(Engine& engine, const RenderOptions& options);
    static RenderSystem* Find(Engine& engine);
    virtual ~RenderSystem() = default;

    using Overlay = std::function<void(Painter&)>;
    // Overlays draw after the world, lower `order` first.
    virtual int AddOverlay(int order, Overlay draw) = 0;
    virtual void RemoveOverlay(int id) = 0;

    virtual TextRenderer& text() = 0;
    // Writes the frame `frame` (engine frame count) as a PNG once it is drawn.
    virtual void RequestScreenshot(std::int64_t frame, std::filesystem::path file) = 0;
    // Writes the frame being drawn now; false with a logged reason on failure.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
    // The requested screenshots not written so far, each with why: its write failed (logged
    // when it failed), or its frame has not been drawn.
    struct MissedScreenshot {
        std::filesystem::path file;
        std::string why;
        bool logged = false;
    };
    virtual std::vector<MissedScreenshot> MissedScreenshots() const = 0;
    // The colour of one pixel of the last drawn frame, in game view coordinates (tests).
    virtual Color ReadPixel(int x, int y) = 0;
    // What the sprites rasterised for the view's pixels take now, in bytes (benchmarks).
    virtual std::size_t RasterBytes() const = 0;
};

}  // namespace engine
