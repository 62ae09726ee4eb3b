#include "engine/render/sdl_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/texture_impl.h"

namespace engine {

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}

RectF Intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w);
    float y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)};
}

}  // namespace

void SdlPainter::Begin(SDL_Renderer* renderer, int width, int height) {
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

void SdlPainter::Draw(const Texture& texture, const RectF& dst, const Color& tint, bool flipX,
                      float rotationDegrees, const RectF* uv) {
    DrawTurned(texture, dst, tint, flipX, false, rotationDegrees, {0.5F, 0.5F}, uv);
}

void SdlPainter::DrawTurned(const Texture& texture, const RectF& dst, const Color& tint, bool flipX,
                            bool flipY, float rotationDegrees, Vec2 pivot, const RectF* uv) {
    const Texture::Impl& impl = texture.impl();
    if (!renderer_ || clipEmpty_ || dst.w <= 0 || dst.h <= 0 || tint.a <= 0 ||
        !impl.BelongsTo(context_)) {
        return;
    }
    SDL_Rect src{0, 0, impl.width, impl.height};
    if (uv) {
        // uv has its origin at the texture's bottom left; SDL's rows start at the top.
        auto w = static_cast<float>(impl.width);
        auto h = static_cast<float>(impl.height);
        int x0 = static_cast<int>(std::lround(uv->x * w));
        int x1 = static_cast<int>(std::lround((uv->x + uv->w) * w));
        int y0 = static_cast<int>(std::lround((1 - uv->y - uv->h) * h));
        int y1 = static_cast<int>(std::lround((1 - uv->y) * h));
        src = {x0, y0, x1 - x0, y1 - y0};
        if (src.w <= 0 || src.h <= 0) {
            return;
        }
    }
    SDL_FRect to{dst.x, static_cast<float>(height_) - dst.y - dst.h, dst.w, dst.h};
    SDL_FPoint centre{pivot.x * dst.w, (1 - pivot.y) * dst.h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(impl.texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(impl.texture, Channel(tint.a));
    // SDL turns clockwise on its y-down screen, which is anticlockwise on ours.
    SDL_RenderCopyExF(renderer_, impl.texture, uv ? &src : nullptr, &to,
                      -static_cast<double>(rotationDegrees), &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlPainter::Fill(const RectF& dst, const Color& color) {
    if (!renderer_ || clipEmpty_ || dst.w <= 0 || dst.h <= 0 || color.a <= 0) {
        return;
    }
    SDL_FRect to{dst.x, static_cast<float>(height_) - dst.y - dst.h, dst.w, dst.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_RenderFillRectF(renderer_, &to);
}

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
