/*
 * Turns game-view draw calls into SDL render calls, changing the y-up rectangles it is given into
 * SDL's top-left ones. Begin sets the renderer, view size and an empty clip stack that the later
 * calls of a frame rely on. Textures go through DrawTurned, which hands banded ones to DrawBands
 * and others to a tinted or mirrored copy from Variant or to the texture itself; unturned, they
 * end in Copy. PushClip and PopClip keep a stack whose top ApplyClip gives to SDL, and drawing
 * stops while that clip is empty. On the software renderer alone, copies are baked, cut to the
 * view, and reported as hiding what lies below.
 */
#include "engine/render/sdl_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/sdl_color.h"
#include "engine/render/texture_impl.h"

namespace engine {

namespace {

// A turned sprite leaves uncovered corners in its box, so it blends whatever its pixels.
SDL_BlendMode BlendFor(const Texture::Impl& impl, const Color& tint, float rotationDegrees) {
    bool cover = impl.opaque && SdlChannel(tint.a) == 255 && rotationDegrees == 0;
    return cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// Rectangles that do not meet give a zero width or height, not a negative one: spans 0 to 10 and
// 20 to 25 give x 20 and width 0.
RectF Intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w);
    float y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)};
}

}  // namespace

void SdlPainter::Begin(SDL_Renderer* renderer, int width, int height) {
    // The renderer's kind is asked for only when the renderer changes, so this comparison must
    // come before renderer_ is overwritten. A null renderer or a failed query counts as not
    // software.
    if (renderer != renderer_) {
        SDL_RendererInfo info{};
        software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    renderer_ = renderer;
    width_ = width;
    height_ = height;
    clips_.clear();
    ApplyClip();
}

void SdlPainter::ResetClip() {
    if (!clips_.empty()) {
        clips_.clear();
        ApplyClip();
    }
}

// Turns about the middle of dst.
void SdlPainter::Draw(const Texture& texture, const RectF& dst, const Color& tint, bool flipX,
                      float rotationDegrees, const RectF* uv) {
    DrawTurned(texture, dst, tint, flipX, false, rotationDegrees, {0.5F, 0.5F}, uv);
}

void SdlPainter::DrawTurned(const Texture& texture, const RectF& dst, const Color& tint, bool flipX,
                            bool flipY, float rotationDegrees, Vec2 pivot, const RectF* uv) {
    const Texture::Impl& impl = texture.impl();
    // An empty clip has to be caught here, since ApplyClip leaves SDL's former clip rectangle in
    // force then.
    if (!renderer_ || clipEmpty_ || dst.w <= 0 || dst.h <= 0 || tint.a <= 0 ||
        !impl.BelongsTo(context_)) {
        return;
    }
    SDL_Rect src{0, 0, impl.width, impl.height};
    if (uv) {
        // uv has its origin at the texture's bottom left; SDL's rows start at the top.
        auto w = static_cast<float>(impl.width);
        auto h = static_cast<float>(impl.height);
        // Both edges are rounded, not an edge and a size, so parts that share a uv edge share a
        // pixel edge. With h 100, uv y 0 and height 0.25 give rows 75 to 100, the bottom quarter.
        int x0 = static_cast<int>(std::lround(uv->x * w));
        int x1 = static_cast<int>(std::lround((uv->x + uv->w) * w));
        int y0 = static_cast<int>(std::lround((1 - uv->y - uv->h) * h));
        int y1 = static_cast<int>(std::lround((1 - uv->y) * h));
        src = {x0, y0, x1 - x0, y1 - y0};
        if (src.w <= 0 || src.h <= 0) {
            return;
        }
    }
    // In a view 720 high, a dst at y 100 and 50 high has its top at SDL row 720 - 100 - 50 = 570.
    SDL_FRect to{dst.x, static_cast<float>(height_) - dst.y - dst.h, dst.w, dst.h};
    // SDL measures the centre from the top left of the destination, so the pivot's y is turned
    // over too.
    SDL_FPoint centre{pivot.x * dst.w, (1 - pivot.y) * dst.h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // Bands are textures of their own, so they are drawn before Variant, which copies
    // impl.texture, comes into play.
    if (!impl.bands.empty()) {
        DrawBands(impl, src, to, tint, flip, rotationDegrees, centre);
        return;
    }
    bool baked = false;
    SDL_Texture* source = Variant(texture, tint, flip, baked);
    if (baked) {
        // The part to show, as it lies in the mirrored copy.
        if ((flip & SDL_FLIP_HORIZONTAL) != 0) {
            // In a copy 100 wide, columns 10 to 39 (x 10, w 30) lie mirrored at 100 - 10 - 30 =
            // 60, columns 60 to 89.
            src.x = impl.width - src.x - src.w;
        }
        if ((flip & SDL_FLIP_VERTICAL) != 0) {
            src.y = impl.height - src.y - src.h;
        }
        // Colour and mirroring are already in the copy's pixels, so only alpha is left to set, and
        // no flip is passed below.
        SDL_SetTextureAlphaMod(source, SdlChannel(tint.a));
        SDL_SetTextureBlendMode(source, BlendFor(impl, tint, rotationDegrees));
        if (rotationDegrees == 0) {
            Copy(source, src, to);
        } else {
            SDL_RenderCopyExF(renderer_, source, uv ? &src : nullptr, &to,
                              -static_cast<double>(rotationDegrees), &centre, SDL_FLIP_NONE);
        }
        return;
    }
    // SDL keeps these settings on the texture between draws, so each draw sets them all again;
    // otherwise the last tint, or what Variant set while baking, would carry over.
    SDL_SetTextureColorMod(impl.texture, SdlChannel(tint.r), SdlChannel(tint.g),
                           SdlChannel(tint.b));
    SDL_SetTextureAlphaMod(impl.texture, SdlChannel(tint.a));
    SDL_SetTextureBlendMode(impl.texture, BlendFor(impl, tint, rotationDegrees));
    if (rotationDegrees == 0 && flip == 0) {
        // The software renderer's turning path scales the whole sprite into a scratch surface
        // first, on screen or not; this one scales only what the view shows.
        Copy(impl.texture, src, to);
        return;
    }
    // SDL turns clockwise on its y-down screen, which is anticlockwise on ours.
    SDL_RenderCopyExF(renderer_, impl.texture, uv ? &src : nullptr, &to,
                      -static_cast<double>(rotationDegrees), &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlPainter::DrawBands(const Texture::Impl& impl, const SDL_Rect& src, const SDL_FRect& to,
                           const Color& tint, int flip, float rotationDegrees, SDL_FPoint centre) {
    // Each band is drawn where its rows of `src` fall in `to`; unturned, the edges between
    // bands lie on whole pixels, so that no row is left out or drawn twice.
    PixelRect placed = Placed(to);
    // Mirroring takes the turned path as well, because Copy cannot flip.
    bool turned = rotationDegrees != 0 || flip != 0;
    double perRow =
        turned ? static_cast<double>(to.h) / src.h : static_cast<double>(placed.h) / src.h;
    for (const Texture::Impl::Band& band : impl.bands) {
        int top = std::max(src.y, band.y);
        int bottom = std::min(src.y + src.h, band.y + band.height);
        if (bottom <= top) {
            continue;
        }
        // Rows of `src` count from the top of the whole texture, those of `part` from the top of
        // the band.
        SDL_Rect part{src.x, top - band.y, src.w, bottom - top};
        // Rows from the top of `to`: mirrored, the band's last row comes first.
        int from = (flip & SDL_FLIP_VERTICAL) != 0 ? src.y + src.h - bottom : top - src.y;
        // For 100 rows mirrored vertically, a band of rows 0 to 40 gets from 60 and until 100, the
        // lower end of `to`.
        int until = from + (bottom - top);
        SDL_SetTextureColorMod(band.texture, SdlChannel(tint.r), SdlChannel(tint.g),
                               SdlChannel(tint.b));
        SDL_SetTextureAlphaMod(band.texture, SdlChannel(tint.a));
        SDL_SetTextureBlendMode(band.texture, BlendFor(impl, tint, rotationDegrees));
        if (!turned) {
            // One band's until is the next one's from, so both round to the same pixel. At 0.5
            // pixels a row, rows 0 to 5 and 5 to 10 land on pixels 0 to 3 and 3 to 5.
            auto y0 = static_cast<int>(std::lround(from * perRow));
            auto y1 = static_cast<int>(std::lround(until * perRow));
            if (y1 > y0) {
                SDL_FRect shown{static_cast<float>(placed.x), static_cast<float>(placed.y + y0),
                                static_cast<float>(placed.w), static_cast<float>(y1 - y0)};
                Copy(band.texture, part, shown);
            }
            continue;
        }
        auto y0 = static_cast<float>(from * perRow);
        SDL_FRect shown{to.x, to.y + y0, to.w, static_cast<float>((until - from) * perRow)};
        // The centre is relative to each band's own rectangle; taking off y0 makes all bands turn
        // about one point, even one outside the band.
        SDL_FPoint about{centre.x, centre.y - y0};
        SDL_RenderCopyExF(renderer_, band.texture, &part, &shown,
                          -static_cast<double>(rotationDegrees), &about,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

// The casts cut toward zero, so -3.7 becomes -3 and 3.7 becomes 3.
SdlPainter::PixelRect SdlPainter::Placed(const SDL_FRect& to) {
    // As the software renderer places a copy: each coordinate cut to a whole pixel.
    return {static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w),
            static_cast<int>(to.h)};
}

void SdlPainter::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& to) {
    PixelRect placed = Placed(to);
    bool scaled = placed.w != src.w || placed.h != src.h;
    bool inside = placed.x >= 0 && placed.y >= 0 && placed.x + placed.w <= width_ &&
                  placed.y + placed.h <= height_;
    if (!software_ || !scaled || inside) {
        SDL_RenderCopyF(renderer_, texture, &src, &to);
        return;
    }
    // The software renderer scales a copy that reaches past the view whole into a scratch
    // surface and blits what shows; at zoom that is several screens of pixels a sprite. Only
    // the part in view is scaled here, from the source pixels nearest its edges.
    int x0 = std::max(placed.x, 0);
    int y0 = std::max(placed.y, 0);
    int x1 = std::min(placed.x + placed.w, width_);
    int y1 = std::min(placed.y + placed.h, height_);
    // Besides copies outside the view, this stops those cut to no width or height, which would
    // divide by zero below.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    double perX = static_cast<double>(src.w) / placed.w;
    double perY = static_cast<double>(src.h) / placed.h;
    auto at = [](int origin, int offset, double per) {
        return origin + static_cast<int>(std::lround(offset * per));
    };
    // A source 100 wide placed at x -200 and 400 wide has perX 0.25. In a view 100 wide, pixels 0
    // to 100 then come from columns 50 to 75.
    int u0 = at(src.x, x0 - placed.x, perX);
    int u1 = at(src.x, x1 - placed.x, perX);
    int v0 = at(src.y, y0 - placed.y, perY);
    int v1 = at(src.y, y1 - placed.y, perY);
    if (u1 <= u0 || v1 <= v0) {
        return;
    }
    SDL_Rect part{u0, v0, u1 - u0, v1 - v0};
    SDL_Rect shown{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderCopy(renderer_, texture, &part, &shown);
}

// Gives nothing when the draw would blend, as with a see-through tint or a turn. Clips are not
// looked at, so the answer holds for drawing without one.
std::optional<SdlPainter::PixelRect> SdlPainter::PlacedOpaque(const Texture& texture,
                                                              const RectF& dst, const Color& tint,
                                                              float rotationDegrees) const {
    const Texture::Impl& impl = texture.impl();
    if (!software_ || !renderer_ || BlendFor(impl, tint, rotationDegrees) != SDL_BLENDMODE_NONE ||
        !impl.BelongsTo(context_)) {
        return std::nullopt;
    }
    SDL_FRect to{dst.x, static_cast<float>(height_) - dst.y - dst.h, dst.w, dst.h};
    return Placed(to);
}

bool SdlPainter::Covers(const Texture& texture, const RectF& dst, const Color& tint,
                        float rotationDegrees) const {
    std::optional<PixelRect> placed = PlacedOpaque(texture, dst, tint, rotationDegrees);
    return placed && placed->x <= 0 && placed->y <= 0 && placed->x + placed->w >= width_ &&
           placed->y + placed->h >= height_;
}

std::optional<RectF> SdlPainter::Hides(const Texture& texture, const RectF& dst, const Color& tint,
                                       float rotationDegrees) const {
    std::optional<PixelRect> placed = PlacedOpaque(texture, dst, tint, rotationDegrees);
    // Taking a pixel off each side of two or fewer leaves nothing.
    if (!placed || placed->w <= 2 || placed->h <= 2) {
        return std::nullopt;
    }
    // Back to y up: in a view 100 high, a placed y of 10 and height of 20 give a bottom of 71 and
    // a height of 18.
    RectF hidden{static_cast<float>(placed->x + 1),
                 static_cast<float>(height_ - placed->y - placed->h + 1),
                 static_cast<float>(placed->w - 2), static_cast<float>(placed->h - 2)};
    // A texture placed wholly outside the view gives a rectangle without area here, not nullopt.
    return Intersect(hidden, {0, 0, static_cast<float>(width_), static_cast<float>(height_)});
}

// Looks for a kept copy with this tint and flip, and makes one if there is none. With `bake` true
// the caller must mirror its source rectangle and leave colour and flip alone. The copy belongs to
// impl.variants, which destroys it when newer ones push it out.
SDL_Texture* SdlPainter::Variant(const Texture& texture, const Color& tint, int flip, bool& bake) {
    // A texture whose tint keeps changing (a colour fade) is not worth copying each frame.
    constexpr int kMaxVariantsMade = 32;
    constexpr std::size_t kKeptVariants = 4;
    Texture::Impl& impl = texture.impl();
    Uint8 r = SdlChannel(tint.r);
    Uint8 g = SdlChannel(tint.g);
    Uint8 b = SdlChannel(tint.b);
    bake = false;
    // The count of copies made is not lowered when one is dropped, and it is checked before the
    // lookup, so past the limit kept copies are no longer used either.
    if (!software_ || (r == 255 && g == 255 && b == 255 && flip == 0) ||
        impl.variantsMade >= kMaxVariantsMade) {
        return impl.texture;
    }
    // Flip sits above the three colour bytes: red 255, green 128, blue 0 mirrored horizontally
    // give 0x01FF8000. Alpha is left out because it is set at each draw, so a sprite fading out
    // keeps using one copy.
    std::uint32_t key = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b |
                        (static_cast<std::uint32_t>(flip) << 24);
    for (const auto& v : impl.variants) {
        if (v.key == key) {
            bake = true;
            return v.texture;
        }
    }
    Uint32 format = 0;
    SDL_QueryTexture(impl.texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, impl.width, impl.height);
    if (!made) {
        return impl.texture;
    }
    // Drawing into the copy moves the renderer's target, viewport and clip; all come back.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_SetRenderTarget(renderer_, made);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Without blending, the source's own alpha is written into the copy as it is, instead of being
    // mixed with the cleared target.
    SDL_SetTextureBlendMode(impl.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(impl.texture, r, g, b);
    SDL_SetTextureAlphaMod(impl.texture, 255);
    SDL_RenderCopyEx(renderer_, impl.texture, nullptr, nullptr, 0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureBlendMode(impl.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetViewport(renderer_, &viewport);
    ApplyClip();
    // Copies are appended as they are made, so the front one is the oldest. The entry holds a bare
    // pointer, so its texture is destroyed before it is erased.
    if (impl.variants.size() >= kKeptVariants) {
        SDL_DestroyTexture(impl.variants.front().texture);
        impl.variants.erase(impl.variants.begin());
    }
    impl.variants.push_back({key, made});
    ++impl.variantsMade;
    bake = true;
    return made;
}

void SdlPainter::Fill(const RectF& dst, const Color& color) {
    if (!renderer_ || clipEmpty_ || dst.w <= 0 || dst.h <= 0 || color.a <= 0) {
        return;
    }
    SDL_FRect to{dst.x, static_cast<float>(height_) - dst.y - dst.h, dst.w, dst.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Set for each fill, since Variant leaves its own clear colour on the renderer.
    SDL_SetRenderDrawColor(renderer_, SdlChannel(color.r), SdlChannel(color.g), SdlChannel(color.b),
                           SdlChannel(color.a));
    SDL_RenderFillRectF(renderer_, &to);
}

// Each clip is cut to the one below it, so the top alone is the whole clip and popping it brings
// the former one back.
void SdlPainter::PushClip(const RectF& rect) {
    RectF whole{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    clips_.push_back(Intersect(rect, clips_.empty() ? whole : clips_.back()));
    ApplyClip();
}

void SdlPainter::PopClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
        ApplyClip();
    }
}

void SdlPainter::ApplyClip() {
    clipEmpty_ = false;
    if (!renderer_) {
        return;
    }
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const RectF& c = clips_.back();
    // Edges are rounded, then subtracted: x 10.4 and width 5.2 run from 10 to 16, 6 pixels wide.
    int x0 = static_cast<int>(std::lround(c.x));
    int x1 = static_cast<int>(std::lround(c.x + c.w));
    int top = static_cast<int>(std::lround(static_cast<float>(height_) - c.y - c.h));
    int bottom = static_cast<int>(std::lround(static_cast<float>(height_) - c.y));
    SDL_Rect r{x0, top, x1 - x0, bottom - top};
    // SDL reads an empty rectangle as no clip at all; so nothing draws instead.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) {
        SDL_RenderSetClipRect(renderer_, &r);
    }
}

}  // namespace engine
