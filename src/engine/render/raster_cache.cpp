#include "engine/render/raster_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/render/texture_impl.h"

namespace engine {

RasterCache::RasterCache(std::shared_ptr<RenderContext> context, std::size_t budget)
    : context_(std::move(context)), budget_(budget) {
    ReadViewSize();
}

void RasterCache::ReadViewSize() {
    int w = 0;
    int h = 0;
    if (context_ && context_->renderer &&
        SDL_GetRendererOutputSize(context_->renderer, &w, &h) == 0) {
        viewPixels_ = static_cast<long>(w) * h;
    }
}

// Each step multiplies by the square root of 2: for base 100, a wanted 150 gives 1.17 steps,
// rounded up to 2, so the rung is 200. A wanted size below the base goes down the ladder: 60 gives
// 71.
int RasterCache::Rung(float base, int wanted) {
    if (base <= 0) {
        return wanted;
    }
    // Tolerates the rounding of a size that lies on a rung.
    double steps = std::ceil(2 * std::log2(wanted / static_cast<double>(base)) - 1e-3);
    auto rung = static_cast<int>(std::lround(static_cast<double>(base) * std::exp2(steps / 2)));
    // The tolerance can pick a rung just short of the request: base 2000 and wanted 2829 give
    // 2828, which is raised to 2829.
    return std::max(rung, wanted);
}

std::size_t RasterCache::pending() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : entries_) {
        n += entry.pending.size();
    }
    return n;
}

std::size_t RasterCache::count() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : entries_) {
        n += entry.rasters.size();
    }
    return n;
}

RasterCache::Raster* RasterCache::Find(Entry& entry, int width, int height) {
    for (Raster& r : entry.rasters) {
        if (r.width == width && r.height == height) {
            return &r;
        }
    }
    return nullptr;
}

RasterCache::Raster* RasterCache::Closest(Entry& entry, int width, int height) {
    Raster* best = nullptr;
    auto misfit = [&](const Raster& r) {
        double scale =
            std::max(static_cast<double>(r.width) / width, static_cast<double>(r.height) / height);
        // A larger raster scaled down looks better than a smaller one scaled up.
        return scale >= 1 ? scale : 4 / scale;
    };
    for (Raster& r : entry.rasters) {
        if (!best || misfit(r) < misfit(*best)) {
            best = &r;
        }
    }
    return best;
}

// Tells whether this very size was asked for in the previous frame, and notes the request for the
// next one. Several requests for one size within a frame are noted once and do not make it steady.
bool RasterCache::WasAskedBefore(Entry& entry, int width, int height) {
    std::erase_if(entry.asked, [&](const Asked& a) { return a.frame < frame_ - 1; });
    bool before = false;
    bool now = false;
    for (const Asked& a : entry.asked) {
        if (a.width == width && a.height == height) {
            before = before || a.frame == frame_ - 1;
            now = now || a.frame == frame_;
        }
    }
    if (!now) {
        entry.asked.push_back({width, height, frame_});
    }
    return before;
}

std::shared_ptr<Texture> RasterCache::Make(Entry& entry, const Sprite::Source& source, int width,
                                           int height, bool exact, std::string& error) {
    auto texture = source.Make(context_, width, height, error);
    if (!texture) {
        return nullptr;
    }
    bool bitmap = width == 0;
    entry.rasters.push_back({bitmap ? texture->width() : width, bitmap ? texture->height() : height,
                             texture, frame_, exact, HeldBytes(*texture)});
    bytes_ += entry.rasters.back().bytes;
    return texture;
}

std::shared_ptr<Texture> RasterCache::Get(const Sprite& sprite,
                                          const std::shared_ptr<const Sprite::Source>& source,
                                          int width, int height, bool& made, std::string& error) {
    made = false;
    if (!source || width <= 0 || height <= 0) {
        return nullptr;
    }
    Entry& entry = entries_[source.get()];
    if (entry.source.lock() != source) {
        // A new source, or one made where a freed one was.
        for (const Raster& r : entry.rasters) {
            bytes_ -= r.bytes;
        }
        for (const Pending& p : entry.pending) {
            workerPixels_ -= static_cast<long>(p.width) * p.height;
        }
        entry = Entry{source, {}, {}, -2, {}};
    }
    if (!source->scalable()) {
        // A bitmap has its one texture, whatever the size.
        if (!entry.rasters.empty()) {
            entry.rasters.front().drawn = frame_;
            return entry.rasters.front().texture;
        }
        made = true;
        return Make(entry, *source, 0, 0, true, error);
    }
    // Held to the longest side a raster may have, and to an area of a few screens of the same
    // shape, so that as the sprite grows on its raster's size stays put.
    double shrink =
        std::min(1.0, static_cast<double>(Sprite::kMaxRasterSide) / std::max(width, height));
    if (auto cap = kMaxRasterScreens * static_cast<double>(viewPixels_);
        cap > 0 && static_cast<double>(width) * height > cap) {
        shrink = std::min(shrink, std::sqrt(cap / (static_cast<double>(width) * height)));
    }
    if (shrink < 1) {
        width = std::max(1, static_cast<int>(width * shrink));
        height = std::max(1, static_cast<int>(height * shrink));
    }
    bool steady = WasAskedBefore(entry, width, height);
    if (Raster* r = Find(entry, width, height)) {
        r->drawn = frame_;
        return r->texture;
    }
    bool moving = !entry.rasters.empty() && !steady;
    entry.lastMiss = frame_;
    Vec2 base = sprite.pixelSize();
    int rungW = moving ? Rung(base.x, width) : width;
    int rungH = moving ? Rung(base.y, height) : height;
    if (moving) {
        if (Raster* r = Find(entry, rungW, rungH)) {
            r->drawn = frame_;
            return r->texture;
        }
    }
    auto pixels = static_cast<long>(rungW) * rungH;
    if (!entry.rasters.empty() && pixels > kWorkerPixels) {
        // Rungs of a large sprite cost more than they show while it moves: its raster is
        // scaled until the size settles.
        if (!moving) {
            OnWorker(entry, source, width, height);
        }
        Raster* r = Closest(entry, width, height);
        r->drawn = frame_;
        return r->texture;
    }
    // Sizes in motion and the settling after it share the frame's allowance; a sprite that
    // has nothing yet is always rasterised.
    if (!entry.rasters.empty() && motionPixels_ + pixels > kMotionPixelsPerFrame) {
        bool settling = steady && motionPixels_ == 0;
        if (!settling) {
            Raster* r = Closest(entry, width, height);
            r->drawn = frame_;
            return r->texture;
        }
    }
    if (!entry.rasters.empty()) {
        motionPixels_ += pixels;
    }
    auto texture = Make(entry, *source, rungW, rungH, !moving, error);
    made = texture != nullptr;
    if (made && steady) {
        DropRungs(entry);
    }
    return texture;
}

std::shared_ptr<Texture> RasterCache::Held(const std::shared_ptr<const Sprite::Source>& source,
                                           int width, int height) {
    auto it = source ? entries_.find(source.get()) : entries_.end();
    if (it == entries_.end() || it->second.source.lock() != source || width <= 0 || height <= 0) {
        return nullptr;
    }
    Raster* r = Closest(it->second, width, height);
    if (!r) {
        return nullptr;
    }
    r->drawn = frame_;
    return r->texture;
}

void RasterCache::DropRungs(Entry& entry) {
    std::erase_if(entry.rasters, [&](const Raster& r) {
        bool drop = !r.exact && r.drawn < frame_;
        if (drop) {
            bytes_ -= r.bytes;
        }
        return drop;
    });
}

bool RasterCache::OnWorker(Entry& entry, const std::shared_ptr<const Sprite::Source>& source,
                           int width, int height) {
    for (const Pending& p : entry.pending) {
        if (p.width == width && p.height == height) {
            return true;
        }
    }
    auto pixels = static_cast<long>(width) * height;
    // One raster at a time may be larger than the queue, else it would never be made.
    if (workerPixels_ > 0 && workerPixels_ + pixels > kWorkerQueuePixels) {
        return false;  // asked again in a later frame
    }
    workerPixels_ += pixels;
    entry.pending.push_back({width,
                             height,
                             frame_ + kWorkerFrames,
                             worker_.Submit([source, width, height] {
                                 Made made;
                                 made.surface = source->Rasterise(width, height, made.error);
                                 if (made.surface) {
                                     made.opaque = IsOpaque(*made.surface);
                                 }
                                 return made;
                             }),
                             {},
                             {}});
    return true;
}

void RasterCache::TakeDue() {
    for (auto& item : entries_) {
        // A named reference: lambdas cannot capture a structured binding on every compiler.
        Entry& entry = item.second;
        bool shown = std::any_of(entry.rasters.begin(), entry.rasters.end(),
                                 [&](const Raster& r) { return r.drawn >= frame_ - 1; });
        std::erase_if(entry.pending, [&](Pending& p) {
            if (p.due > frame_) {
                return false;
            }
            bool done = Advance(entry, p, shown);
            if (done) {
                // Counted until its bands are made too: a worker's raster is held till then.
                workerPixels_ -= static_cast<long>(p.width) * p.height;
            }
            return done;
        });
    }
}

bool RasterCache::Advance(Entry& entry, Pending& p, bool shown) {
    // A sprite no longer drawn, or one that has the size already, wants no more.
    if (!shown) {
        return true;
    }
    if (!p.surface) {
        Made made = p.made.get();
        if (!made.surface || Find(entry, p.width, p.height)) {
            return true;
        }
        if (static_cast<long>(p.width) * p.height <= kBandPixels) {
            Adopt(entry, p, MakeTexture(context_, *made.surface, made.opaque, nullptr));
            return true;
        }
        p.surface = std::move(made.surface);
        p.texture = StartBands(context_, *p.surface, made.opaque);
    }
    // A band a frame; shown whole once every band is made, a number of frames on that depends
    // on its size alone.
    int rows = std::max(1, static_cast<int>(kBandPixels / std::max(p.width, 1)));
    if (!AddBand(*p.texture, *p.surface, rows, nullptr)) {
        return true;
    }
    if (!BandsComplete(*p.texture)) {
        return false;
    }
    Adopt(entry, p, std::move(p.texture));
    return true;
}

void RasterCache::Adopt(Entry& entry, const Pending& pending, std::shared_ptr<Texture> texture) {
    if (!texture) {
        return;
    }
    std::size_t held = HeldBytes(*texture);
    const Texture* adopted = texture.get();
    bytes_ += held;
    entry.rasters.push_back(
        {pending.width, pending.height, std::move(texture), frame_, true, held});
    DropRungs(entry);
    // What it replaces goes now, not when the budget is passed: the largest sprites settle
    // through several sizes in a zoom, and each of theirs costs screens of pixels.
    auto askedFor = [&](const Raster& r) {
        return std::any_of(entry.asked.begin(), entry.asked.end(), [&](const Asked& a) {
            return a.frame >= frame_ - 1 && a.width == r.width && a.height == r.height;
        });
    };
    std::erase_if(entry.rasters, [&](const Raster& r) {
        bool drop = r.texture.get() != adopted && !askedFor(r);
        if (drop) {
            bytes_ -= r.bytes;
        }
        return drop;
    });
}

void RasterCache::BeginFrame() {
    ++frame_;
    ReadViewSize();
    motionPixels_ = 0;
    TakeDue();
}

void RasterCache::EndFrame(bool sceneChanged) {
    Recount();
    if (sceneChanged) {
        FreeUndrawn();
    }
    if (bytes_ > budget_) {
        Evict();
    }
    std::erase_if(entries_, [](const auto& e) {
        return e.second.rasters.empty() && e.second.asked.empty() && e.second.pending.empty();
    });
}

void RasterCache::Recount() {
    for (auto& item : entries_) {
        for (Raster& r : item.second.rasters) {
            std::size_t now = HeldBytes(*r.texture);
            bytes_ = bytes_ - r.bytes + now;
            r.bytes = now;
        }
    }
}

void RasterCache::FreeUndrawn() {
    for (auto& [key, entry] : entries_) {
        std::erase_if(entry.rasters, [&](const Raster& r) {
            bool drop = r.drawn < frame_;
            if (drop) {
                bytes_ -= r.bytes;
            }
            return drop;
        });
    }
}

void RasterCache::Evict() {
    // The least recently drawn first; what this frame drew stays.
    struct Candidate {
        std::int64_t drawn;
        Entry* entry;
        const Texture* texture;
        std::size_t bytes;
    };
    std::vector<Candidate> candidates;
    for (auto& [key, entry] : entries_) {
        for (const Raster& r : entry.rasters) {
            if (r.drawn < frame_) {
                candidates.push_back({r.drawn, &entry, r.texture.get(), r.bytes});
            }
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.drawn < b.drawn; });
    for (const Candidate& c : candidates) {
        if (bytes_ <= budget_) {
            break;
        }
        bytes_ -= c.bytes;
        std::erase_if(c.entry->rasters,
                      [&](const Raster& r) { return r.texture.get() == c.texture; });
    }
}

}  // namespace engine
