#include "engine/render/sdl_render_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/frame_digest.h"
#include "engine/render/sdl_color.h"
#include "engine/render/sprite_loader.h"
#include "engine/render/sprite_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_impl.h"
#include "engine/render/view_pixels.h"

namespace engine {

SdlRenderSystem::SdlRenderSystem(Engine& engine, const RenderOptions& options)
    : engine_(engine),
      draw_(options.draw),
      display_(options.title, options.window, options.headless, options.software),
      text_(display_.context(), options.fontPath),
      painter_(display_.context()),
      rasters_(display_.context()),
      layers_(SortingLayers::Load(
          engine.content(), engine.app().assetsDir / "ProjectSettings" / "SortingLayers.json")),
      direct_(display_.software()),
      minDrawInterval_(display_.MinDrawInterval()) {
    RegisterSpriteLoaders(engine.resources());
    UpdateView();
    inputHook_ = engine.AddHook(Phase::Input, [this] {
        display_.Pump(engine_);
        UpdateView();
    });
    renderHook_ = engine.AddHook(Phase::Render, [this] { Render(); });
    if (!options.headless) {
        engine.pace().SetWait(
            [this](FramePace::Clock::time_point until) { display_.WaitForEvent(until); });
    }
}

SdlRenderSystem::~SdlRenderSystem() {
    engine_.RemoveHook(inputHook_);
    engine_.RemoveHook(renderHook_);
    engine_.pace().SetWait({});
}

void SdlRenderSystem::UpdateView() {
    ViewRect rect = display_.View();
    viewRect_ = rect;
    if (rect.w <= 0 || rect.h <= 0) {
        return;  // minimised: nothing to draw, and the game keeps its last size
    }
    engine_.screen() = {rect.w, rect.h};
    if (direct_ || (view_ && view_->width() == rect.w && view_->height() == rect.h)) {
        return;
    }
    // If the new target cannot be made, view_ stays null: Render then treats the frame as not
    // drawable, and the next UpdateView tries again.
    view_.reset();
    SDL_Renderer* renderer = display_.renderer();
    SDL_Texture* target = SDL_CreateTexture(renderer, display_.ViewFormat(),
                                            SDL_TEXTUREACCESS_TARGET, rect.w, rect.h);
    if (!target) {
        // Creation is retried on later calls, so the flag keeps a lasting failure from logging
        // every frame.
        if (!targetFailureLogged_) {
            targetFailureLogged_ = true;
            Debug::LogError(std::string("the game view cannot be drawn: ") + SDL_GetError());
        }
        return;
    }
    // Copied one to one into the window; its alpha says nothing about the bars.
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    view_ = std::make_unique<Texture>(
        std::make_unique<Texture::Impl>(target, rect.w, rect.h, display_.context()));
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    // A new target's contents are undefined, so it starts out opaque black in case it is read
    // before a frame is drawn.
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, previous);
}

void SdlRenderSystem::Render() {
    UpdateView();
    if (!draw_) {
        return;
    }
    SDL_Renderer* renderer = display_.renderer();
    bool drawable = viewRect_.w > 0 && viewRect_.h > 0 && (direct_ || view_);
    auto [outW, outH] = display_.DrawableSize();
    bool bars = !drawable || viewRect_.w != outW || viewRect_.h != outH;
    rasters_.BeginFrame();
    if (drawable) {
        painter_.Begin(renderer, viewRect_.w, viewRect_.h);
    }
    // The same picture as the last one drawn is not drawn again: the window or the page keeps
    // showing it, and the frame costs its walk alone. Now and then it is drawn all the same,
    // so that nothing the digest cannot see stays wrong for long; a window uncovered is drawn
    // at once.
    Shown shown = drawable ? PlaceWorld() : Shown{};
    std::uint64_t digest = Digest(shown, outW, outH, drawable);
    engine_.pace().Shown(digest != shownDigest_);
    shownDigest_ = digest;
    std::int64_t frame = engine_.time().frameCount();
    bool shotDue = std::any_of(shots_.begin(), shots_.end(),
                               [frame](const Shot& s) { return s.frame <= frame; });
    // Nor is a picture drawn sooner after the last than the display shows them (the start-up
    // screens run 200 frames a second); the one after it is, as it differs from the last drawn.
    auto now = std::chrono::steady_clock::now();
    redrawDue_ = display_.TakeRedrawNeeded() || redrawDue_;
    bool same = digest == drawnDigest_ && frame - drawnFrame_ < kRedrawFrames && !redrawDue_;
    if ((same || now - drawnAt_ < minDrawInterval_) && !shotDue) {
        placed_.clear();
        rasters_.EndFrame(false);
        return;
    }
    drawnDigest_ = digest;
    drawnFrame_ = frame;
    redrawDue_ = false;
    drawnAt_ = now;
    SDL_SetRenderTarget(renderer, direct_ ? nullptr : view_ ? view_->impl().texture : nullptr);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    if (direct_ && bars) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (drawable) {
        SDL_Rect view{viewRect_.x, viewRect_.y, viewRect_.w, viewRect_.h};
        if (direct_) {
            SDL_RenderSetViewport(renderer, &view);
        }
        DrawWorld(shown);
        DrawOverlays(painter_);
        painter_.ResetClip();
        SDL_RenderSetViewport(renderer, nullptr);
        if (!direct_) {
            SDL_SetRenderTarget(renderer, nullptr);
            if (bars) {
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
            }
            SDL_RenderCopy(renderer, view_->impl().texture, nullptr, &view);
        }
    } else if (!direct_) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderPresent(renderer);
    WriteDueScreenshots();
    // A new scene's first frame shows what of the old one's rasters is still drawn.
    std::int64_t loads = engine_.scenes().loadCount();
    rasters_.EndFrame(drawable && loads != sceneLoads_);
    if (drawable) {
        sceneLoads_ = loads;
    }
}

std::uint64_t SdlRenderSystem::Digest(const Shown& shown, int outW, int outH, bool drawable) {
    FrameDigest digest;
    digest.Put(viewRect_);
    digest.Put(outW);
    digest.Put(outH);
    digest.Put(drawable);
    if (!drawable) {
        return digest.value();
    }
    digest.Put(background_);
    digest.Put(shown.first);
    digest.Put(shown.coverAt);
    digest.Put(shown.cover);
    for (std::size_t i = shown.first; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        auto texture = p.sprite->Raster(rasters_, p.width, p.height);
        if (!texture) {
            continue;
        }
        digest.PutTexture(*texture);
        digest.Put(p.dst);
        digest.Put(p.color);
        digest.Put(p.flipX);
        digest.Put(p.flipY);
        digest.Put(p.rotation);
        digest.Put(p.pivot);
    }
    DigestPainter painter(painter_.size(), digest);
    DrawOverlays(painter);
    return digest.value();
}

SdlRenderSystem::Shown SdlRenderSystem::PlaceWorld() {
    Camera* camera = Camera::main();
    SpriteRegistry* registry = SpriteRegistry::Find(engine_);
    float unitsPerPixel = camera ? camera->UnitsPerPixel() : 0;
    placed_.clear();
    if (registry && unitsPerPixel > 0) {
        drawList_.clear();
        for (SpriteRenderer* r : registry->renderers()) {
            if (r->sprite && r->color.a > 0 && r->isActiveAndEnabled()) {
                drawList_.push_back(
                    {layers_.IndexOf(r->sortingLayerName), r->sortingOrder, r->creationOrder(), r});
            }
        }
        std::sort(drawList_.begin(), drawList_.end(), [](const Drawn& a, const Drawn& b) {
            if (a.layer != b.layer) {
                return a.layer < b.layer;
            }
            if (a.order != b.order) {
                return a.order < b.order;
            }
            return a.sequence < b.sequence;
        });
        Vec3 eye = camera->transform().position();
        for (const Drawn& d : drawList_) {
            Place(*d.renderer, eye, unitsPerPixel);
        }
    }
    background_ = camera ? camera->backgroundColor : Camera::kDefaultBackground;
    return WhatShows();
}

void SdlRenderSystem::DrawWorld(const Shown& shown) {
    SDL_Renderer* renderer = display_.renderer();
    if (shown.first == 0) {
        // A fill, not a clear: a clear would ignore the viewport and paint the bars too.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, SdlChannel(background_.r), SdlChannel(background_.g),
                               SdlChannel(background_.b), 255);
        SDL_RenderFillRect(renderer, nullptr);
    }
    for (std::size_t i = shown.first; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        if (auto texture = p.sprite->Raster(rasters_, p.width, p.height)) {
            DrawPlaced(p, *texture, i < shown.coverAt ? &shown.cover : nullptr);
        }
    }
    placed_.clear();
}

void SdlRenderSystem::DrawPlaced(const Placed& p, const Texture& texture, const RectF* cover) {
    if (!cover) {
        painter_.DrawTurned(texture, p.dst, p.color, p.flipX, p.flipY, p.rotation, p.pivot);
        return;
    }
    // The bands above and below the cover, then those beside it.
    auto w = static_cast<float>(viewRect_.w);
    auto h = static_cast<float>(viewRect_.h);
    float top = cover->y + cover->h;
    float right = cover->x + cover->w;
    for (const RectF& band :
         {RectF{0, 0, w, cover->y}, RectF{0, top, w, h - top},
          RectF{0, cover->y, cover->x, cover->h}, RectF{right, cover->y, w - right, cover->h}}) {
        if (band.w > 0 && band.h > 0) {
            painter_.PushClip(band);
            painter_.DrawTurned(texture, p.dst, p.color, p.flipX, p.flipY, p.rotation, p.pivot);
            painter_.PopClip();
        }
    }
}

SdlRenderSystem::Shown SdlRenderSystem::WhatShows() {
    // What a later opaque sprite hides wholly (the world's backdrop under the field at zoom)
    // keeps the raster it has, undrawn: a raster made for the size it would show at costs
    // screens of pixels and shows nothing. Where such a sprite hides a large part of the view,
    // what lies under it is drawn only around it: at zoom the backdrop is scaled up from a
    // raster held to a few screens, and scaling the whole view of it cost milliseconds.
    Shown shown;
    auto w = static_cast<float>(viewRect_.w);
    auto h = static_cast<float>(viewRect_.h);
    for (std::size_t i = placed_.size(); i-- > 0;) {
        const Placed& p = placed_[i];
        auto held = p.sprite->Held(rasters_, p.width, p.height);
        if (!held) {
            continue;
        }
        if (painter_.Covers(*held, p.dst, p.color, p.rotation)) {
            shown.first = i;
            break;
        }
        if (shown.coverAt == 0) {
            if (std::optional<RectF> hides = painter_.Hides(*held, p.dst, p.color, p.rotation);
                hides && hides->w * hides->h >= w * h / 4) {
                shown.coverAt = i;
                shown.cover = *hides;
            }
        }
    }
    for (std::size_t i = 0; i < shown.first; ++i) {
        placed_[i].sprite->Held(rasters_, placed_[i].width, placed_[i].height);
    }
    return shown;
}

void SdlRenderSystem::Place(SpriteRenderer& r, Vec3 eye, float unitsPerPixel) {
    const Transform& t = r.transform();
    Vec3 position = t.position();
    Vec3 scale = t.lossyScale();
    Vec2 world = r.sprite->worldSize();
    float w = std::round(world.x * std::abs(scale.x) / unitsPerPixel);
    float h = std::round(world.y * std::abs(scale.y) / unitsPerPixel);
    if (w < 1 || h < 1) {
        return;
    }
    auto viewW = static_cast<float>(viewRect_.w);
    auto viewH = static_cast<float>(viewRect_.h);
    float x = viewW / 2 + (position.x - eye.x) / unitsPerPixel;
    float y = viewH / 2 + (position.y - eye.y) / unitsPerPixel;
    // Whatever the turn, the image stays within this distance of its pivot.
    float reach = std::hypot(w, h);
    if (x + reach < 0 || x - reach > viewW || y + reach < 0 || y - reach > viewH) {
        return;
    }
    // A negative scale mirrors, as the flags do.
    bool flipX = r.flipX != (scale.x < 0);
    bool flipY = r.flipY != (scale.y < 0);
    Vec2 pivot = r.sprite->pivot();
    if (flipX) {
        pivot.x = 1 - pivot.x;
    }
    if (flipY) {
        pivot.y = 1 - pivot.y;
    }
    RectF dst{x - pivot.x * w, y - pivot.y * h, w, h};
    placed_.push_back({r.sprite.get(), static_cast<int>(w), static_cast<int>(h), dst, r.color,
                       flipX, flipY, t.rotation(), pivot});
}

void SdlRenderSystem::DrawOverlays(Painter& painter) {
    drawingOverlays_ = true;
    // The list stays put during the walk: an overlay may add or remove overlays as it draws.
    for (OverlayEntry& overlay : overlays_) {
        if (!overlay.removed) {
            overlay.draw(painter);
            if (&painter == &painter_) {
                painter_.ResetClip();
            }
        }
    }
    drawingOverlays_ = false;
    std::erase_if(overlays_, [](const OverlayEntry& e) { return e.removed; });
    for (OverlayEntry& added : addedWhileDrawing_) {
        Insert(std::move(added));
    }
    addedWhileDrawing_.clear();
}

void SdlRenderSystem::Insert(OverlayEntry entry) {
    // upper_bound lands after entries of equal order, so those draw in the order they were added:
    // a new 5 among 1, 5, 9 goes between 5 and 9.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), entry.order,
                               [](int order, const OverlayEntry& e) { return order < e.order; });
    overlays_.insert(at, std::move(entry));
}

int SdlRenderSystem::AddOverlay(int order, Overlay draw) {
    // An empty function still uses up an id, so the caller gets one it can pass to RemoveOverlay,
    // which then finds nothing. Storing it would make the call in DrawOverlays throw.
    int id = nextOverlay_++;
    if (!draw) {
        return id;
    }
    if (drawingOverlays_) {
        addedWhileDrawing_.push_back({order, id, std::move(draw)});  // drawn from the next frame
    } else {
        Insert({order, id, std::move(draw)});
    }
    return id;
}

void SdlRenderSystem::RemoveOverlay(int id) {
    // An overlay added and removed during the same walk is erased at once, since the walk does not
    // touch this list.
    std::erase_if(addedWhileDrawing_, [id](const OverlayEntry& e) { return e.id == id; });
    for (auto it = overlays_.begin(); it != overlays_.end(); ++it) {
        if (it->id == id) {
            if (drawingOverlays_) {
                it->removed = true;  // it may be the one drawing now; it goes after the walk
            } else {
                overlays_.erase(it);
            }
            return;
        }
    }
}

void SdlRenderSystem::RequestScreenshot(std::int64_t frame, std::filesystem::path file) {
    shots_.push_back({frame, std::move(file)});
}

// Requests for the current frame or an earlier one are due: one for frame 10 is written at frame
// 12 if it is still waiting. Each due request leaves the list whether or not its write succeeds,
// so a failure is kept in failedShots_ and not retried.
void SdlRenderSystem::WriteDueScreenshots() {
    if (shots_.empty()) {
        return;
    }
    std::int64_t now = engine_.time().frameCount();
    std::erase_if(shots_, [&](const Shot& shot) {
        if (shot.frame > now) {
            return false;
        }
        if (std::string error = WriteScreenshot(shot.file); !error.empty()) {
            failedShots_.push_back({shot.file, std::move(error), true});
        }
        return true;
    });
}

// Failed writes come first, then requests still waiting; `logged` is false for the latter because
// nothing has reported them yet.
std::vector<RenderSystem::MissedScreenshot> SdlRenderSystem::MissedScreenshots() const {
    std::vector<MissedScreenshot> missed = failedShots_;
    for (const Shot& shot : shots_) {
        missed.push_back(
            {shot.file, "frame " + std::to_string(shot.frame) + " was not reached", false});
    }
    return missed;
}

// When drawing directly, the region is offset by the bars; otherwise it is the whole texture.
// Without a view_ it is empty, which tells WriteScreenshot that there is nothing to read.
SDL_Texture* SdlRenderSystem::ReadSource(ViewRect& region) const {
    if (direct_) {
        region = viewRect_;
        return nullptr;
    }
    region = view_ ? ViewRect{0, 0, view_->width(), view_->height()} : ViewRect{};
    return view_ ? view_->impl().texture : nullptr;
}

bool SdlRenderSystem::SaveScreenshot(const std::filesystem::path& file) {
    return WriteScreenshot(file).empty();
}

std::string SdlRenderSystem::WriteScreenshot(const std::filesystem::path& file) {
    ViewRect region;
    SDL_Texture* source = ReadSource(region);
    // Set beforehand because an empty region stops the && before SaveTargetPng is called, leaving
    // no other reason to report.
    std::string error = "there is no game view to read";
    bool saved = region.w > 0 && region.h > 0 &&
                 SaveTargetPng(display_.renderer(), source, region, file, error);
    if (saved) {
        return {};
    }
    Debug::LogError("screenshot " + file.string() + " not written: " + error);
    return error;
}

Color SdlRenderSystem::ReadPixel(int x, int y) {
    ViewRect region;
    SDL_Texture* source = ReadSource(region);
    return ReadTargetPixel(display_.renderer(), source, region, x, y);
}

}  // namespace engine
