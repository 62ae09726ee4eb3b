#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/raster_cache.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_painter.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/ttf_text.h"

struct SDL_Texture;

namespace engine {

class Camera;
class Sprite;
class SpriteRenderer;

// The render system on SDL: draws the frame into the game view, with letterbox bars around it
// in the window. What was drawn stays readable after the frame is presented (screenshots,
// ReadPixel).
class SdlRenderSystem final : public RenderSystem {
  public:
    SdlRenderSystem(Engine& engine, const RenderOptions& options);
    ~SdlRenderSystem() override;
    SdlRenderSystem(const SdlRenderSystem&) = delete;
    SdlRenderSystem& operator=(const SdlRenderSystem&) = delete;

    int AddOverlay(int order, Overlay draw) override;
    void RemoveOverlay(int id) override;
    TextRenderer& text() override { return text_; }
    void RequestScreenshot(std::int64_t frame, std::filesystem::path file) override;
    bool SaveScreenshot(const std::filesystem::path& file) override;
    std::vector<MissedScreenshot> MissedScreenshots() const override;
    Color ReadPixel(int x, int y) override;

    const std::shared_ptr<RenderContext>& context() const { return display_.context(); }
    RasterCache& rasters() { return rasters_; }
    std::size_t RasterBytes() const override { return rasters_.bytes(); }

  private:
    struct OverlayEntry {
        int order;
        int id;
        Overlay draw;
        bool removed = false;  // while overlays were drawing
    };
    struct Shot {
        std::int64_t frame;
        std::filesystem::path file;
    };
    struct Drawn {
        int layer;
        int order;
        std::uint64_t sequence;
        SpriteRenderer* renderer;
    };

    void UpdateView();
    void Render();
    // Where and how a sprite is drawn in this frame, at `width` by `height` pixels.
    struct Placed {
        Sprite* sprite;
        int width;
        int height;
        RectF dst;
        Color color;
        bool flipX;
        bool flipY;
        float rotation;
        Vec2 pivot;
    };
    void Place(SpriteRenderer& renderer, Vec3 eye, float unitsPerPixel);
    // What of placed_ shows: from `first` on, what a later one does not hide wholly; and
    // before `coverAt`, only outside `cover`, the part of the view a large opaque sprite hides
    // (the field over the world's backdrop at zoom).
    struct Shown {
        std::size_t first = 0;
        std::size_t coverAt = 0;
        RectF cover;
    };
    Shown WhatShows();
    // Where every sprite goes in this frame (placed_, background_), and what of it shows.
    Shown PlaceWorld();
    void DrawWorld(const Shown& shown);
    // What this frame would draw, as a fingerprint (the overlays draw into it).
    std::uint64_t Digest(const Shown& shown, int outW, int outH, bool drawable);
    // Draws a placed sprite, only outside `cover` when given.
    void DrawPlaced(const Placed& placed, const Texture& texture, const RectF* cover);
    void DrawOverlays(Painter& painter);
    void Insert(OverlayEntry entry);
    void WriteDueScreenshots();
    // Empty when written, else why not, logged.
    std::string WriteScreenshot(const std::filesystem::path& file);
    // Where the game view can be read: the target texture (null: the window) and the area.
    SDL_Texture* ReadSource(ViewRect& region) const;

    Engine& engine_;
    bool draw_;
    Display display_;
    TtfText text_;
    SdlPainter painter_;
    RasterCache rasters_;
    std::int64_t sceneLoads_ = 0;  // the scene manager's count when the last frame was drawn
    SortingLayers layers_;
    // The software renderer draws straight into the window, whose surface keeps the frame
    // after it is shown; a GPU's back buffer does not, so there the game view is a texture.
    bool direct_;
    std::unique_ptr<Texture> view_;  // the game view's render target, when not direct
    ViewRect viewRect_;
    std::vector<OverlayEntry> overlays_;  // by order, then by when they were added
    std::vector<OverlayEntry> addedWhileDrawing_;
    bool drawingOverlays_ = false;
    int nextOverlay_ = 1;
    std::vector<Shot> shots_;
    std::vector<MissedScreenshot> failedShots_;
    std::vector<Drawn> drawList_;
    std::vector<Placed> placed_;
    Color background_;
    // The last drawn frame: its digest and number. One in this many frames is drawn anyway.
    static constexpr std::int64_t kRedrawFrames = 60;
    std::uint64_t drawnDigest_ = 0;
    std::uint64_t shownDigest_ = 0;  // the last frame's picture, drawn or not
    std::chrono::steady_clock::time_point drawnAt_;
    std::chrono::duration<double> minDrawInterval_;
    std::int64_t drawnFrame_ = -kRedrawFrames;
    bool redrawDue_ = false;  // the window was uncovered: draw even an unchanged picture
    bool targetFailureLogged_ = false;
    int inputHook_ = 0;
    int renderHook_ = 0;
};

}  // namespace engine
