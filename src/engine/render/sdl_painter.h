#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/painter.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"

struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_FPoint;

namespace engine {

// Draws into the game view (the render target of one frame) with SDL's renderer. Takes
// game-view pixels with origin bottom left and hands SDL its top-left coordinates.
class SdlPainter : public Painter {
  public:
    explicit SdlPainter(std::weak_ptr<RenderContext> context) : context_(std::move(context)) {}

    // Starts a frame of a view `width` by `height` pixels, without a clip.
    void Begin(SDL_Renderer* renderer, int width, int height);
    // Drops clips an overlay left behind.
    void ResetClip();

    Vec2 size() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void Draw(const Texture& texture, const RectF& dst, const Color& tint = {}, bool flipX = false,
              float rotationDegrees = 0, const RectF* uv = nullptr) override;
    void Fill(const RectF& dst, const Color& color) override;
    void PushClip(const RectF& rect) override;
    void PopClip() override;

    // Draws `texture` into `dst`, turned by `rotationDegrees` (anticlockwise) about `pivot`
    // (0 to 1 within dst, from its bottom left), mirrored as asked.
    void DrawTurned(const Texture& texture, const RectF& dst, const Color& tint, bool flipX,
                    bool flipY, float rotationDegrees, Vec2 pivot, const RectF* uv = nullptr);

    // Whether drawing `texture` into `dst` so hides the whole view that what was drawn before
    // need not be. Only said where it saves work (the software renderer), never of a texture
    // that blends.
    bool Covers(const Texture& texture, const RectF& dst, const Color& tint,
                float rotationDegrees) const;
    // The part of the view (pixels, y up) that drawing `texture` into `dst` hides, a pixel in
    // from its edges against rounding and cut to the view; none where Covers could never say
    // so.
    std::optional<RectF> Hides(const Texture& texture, const RectF& dst, const Color& tint,
                               float rotationDegrees) const;

  private:
    struct PixelRect {
        int x;
        int y;
        int w;
        int h;
    };
    // Where an opaque texture drawn into `dst` lands (SDL's top-left pixels), for Covers.
    std::optional<PixelRect> PlacedOpaque(const Texture& texture, const RectF& dst,
                                          const Color& tint, float rotationDegrees) const;
    static PixelRect Placed(const SDL_FRect& to);
    // Copies `src` of `texture` unturned into `to` (SDL's top-left pixels).
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& to);
    void ApplyClip();
    // DrawTurned for a texture kept in bands of rows.
    void DrawBands(const Texture::Impl& impl, const SDL_Rect& src, const SDL_FRect& to,
                   const Color& tint, int flip, float rotationDegrees, SDL_FPoint centre);
    // The texture to copy for this tint and mirroring: a baked variant on the software
    // renderer when one can be kept, else the texture itself with `bake` false.
    SDL_Texture* Variant(const Texture& texture, const Color& tint, int flip, bool& bake);

    std::weak_ptr<RenderContext> context_;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::vector<RectF> clips_;  // each already within the one before
    bool clipEmpty_ = false;
    bool software_ = false;
};

}  // namespace engine
