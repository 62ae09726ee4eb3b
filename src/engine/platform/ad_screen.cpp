/*
 * Turns a page handed over from any thread into a full-screen ad on the main thread. Present parks
 * the page in pending_ and sets busy_; the next Frame moves it into current_, takes over the input
 * and from then on counts its time. Take swallows input while the page is up and ends it through
 * Finish, which frees busy_ for the next page. SyncOverlays then brings the render system's
 * overlays in line with current_ and the banner flag. The mutex guards only what other threads
 * hand over, and handlers are called with it released.
 */
#include "engine/platform/ad_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/overlay_text.h"
#include "engine/render/render_system.h"

namespace engine::platform {

namespace {

constexpr Color kText{1, 1, 1, 1};
constexpr Color kDarkText{0.1F, 0.1F, 0.1F, 1};
constexpr Color kProgress{0.95F, 0.80F, 0.25F, 1};

}  // namespace

AdScreen::AdScreen(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(Phase::Input, [this] { Frame(); });
}

AdScreen::~AdScreen() {
    Detach();
}

// Safe to repeat: the flag is set first, so the destructor does nothing after an earlier call. The
// hook, the taker and the overlays hold lambdas that capture this, so they have to be gone before
// the object is.
void AdScreen::Detach() {
    if (detached_) {
        return;
    }
    detached_ = true;
    engine_.RemoveHook(hook_);
    if (taker_ != 0) {
        engine_.input().RemoveTaker(taker_);
        taker_ = 0;
    }
    // Only the render system that took the overlays is told; a later one never had them.
    if (overlayOwner_ && RenderSystem::Find(engine_) == overlayOwner_) {
        if (pageOverlay_ != 0) {
            overlayOwner_->RemoveOverlay(pageOverlay_);
        }
        if (bannerOverlay_ != 0) {
            overlayOwner_->RemoveOverlay(bannerOverlay_);
        }
    }
    overlayOwner_ = nullptr;
    pageOverlay_ = 0;
    bannerOverlay_ = 0;
}

// busy_ stays set from here until Finish, so it covers a waiting page as well as a visible one. A
// second page is refused, not queued, and its handlers are not called.
bool AdScreen::Present(Page page) {
    std::lock_guard lock(mutex_);
    if (busy_) {
        return false;
    }
    busy_ = true;
    pending_ = std::move(page);
    return true;
}

void AdScreen::SetBanner(std::uint64_t id, bool visible, const std::string& label) {
    std::lock_guard lock(mutex_);
    if (visible) {
        banners_[id] = label;
    } else {
        banners_.erase(id);
    }
    // Mirrors whether the map has entries, so that SyncOverlays can test for banners on each frame
    // without taking the lock.
    bannerVisible_.store(!banners_.empty());
}

std::optional<AdScreen::Kind> AdScreen::showingKind() const {
    if (!current_) {
        return std::nullopt;
    }
    return current_->page.kind;
}

// Only an interstitial makes the player wait: with a countdown of 3 it can be closed once elapsed
// reaches 3.0. A rewarded page may be left at any time, but leaving before its countdown ends
// forfeits the reward, since Frame grants it only while the page is current.
bool AdScreen::closable() const {
    if (!current_) {
        return false;
    }
    return current_->page.kind != Kind::Interstitial ||
           current_->elapsed >= current_->page.countdown;
}

Vec2 AdScreen::ViewSize() const {
    const Screen& screen = engine_.screen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

std::optional<RectF> AdScreen::closeButton() const {
    if (!closable()) {
        return std::nullopt;
    }
    // Sizes are given for a view 720 pixels high and scaled by the real height. Here y grows
    // upwards, so this is the top right corner: at 1280x720 the button is 64 pixels wide and
    // starts at x 1192, y 632.
    Vec2 view = ViewSize();
    float s = view.y / 720.0F;
    float size = 64 * s;
    return RectF{view.x - 24 * s - size, view.y - 24 * s - size, size, size};
}

RectF AdScreen::bannerRect() const {
    Vec2 view = ViewSize();
    float s = view.y / 720.0F;
    // The width is capped at the view's for narrow screens. At 1280x720 the banner is 640 wide and
    // starts at x 320; at 720x1280 the scaled width would be about 1138, so it fills all 720 from
    // x 0.
    float w = std::min(view.x, 640 * s);
    return {(view.x - w) / 2, 0, w, 100 * s};
}

bool AdScreen::Close() {
    if (!closable()) {
        return false;
    }
    Finish();
    return true;
}

// A page opened in this call starts with zero elapsed time and is first advanced on the next
// frame.
void AdScreen::Frame() {
    if (current_) {
        current_->elapsed += static_cast<double>(engine_.time().unscaledDeltaTime());
        if (current_->page.kind == Kind::Rewarded && !current_->rewarded &&
            current_->elapsed >= current_->page.countdown) {
            // Marked before the handler runs, so that the reward is given once per page even
            // though later frames still meet the countdown.
            current_->rewarded = true;
            if (current_->page.rewardEarned) {
                current_->page.rewardEarned();
            }
        }
    } else {
        std::optional<Page> next;
        {
            std::lock_guard lock(mutex_);
            // Taken out under the lock but opened after it is released: the opened handler may
            // call Present, which locks the same non-recursive mutex.
            std::swap(next, pending_);
        }
        if (next) {
            Open(std::move(*next));
        }
    }
    SyncOverlays();
}

void AdScreen::Open(Page page) {
    current_ = Shown{std::move(page)};
    // Before this frame's input is applied, so that not even this frame's taps get through.
    taker_ = engine_.input().AddTaker([this](const InputEvent& e) { return Take(e); });
    if (current_->page.opened) {
        current_->page.opened();
    }
}

void AdScreen::Finish() {
    if (!current_) {
        return;
    }
    engine_.input().RemoveTaker(taker_);
    taker_ = 0;
    // Moved out first because the reset destroys the page along with its handlers.
    std::function<void()> closed = std::move(current_->page.closed);
    current_.reset();
    {
        std::lock_guard lock(mutex_);
        // Freed before the closed handler runs, so that the handler can present the next page
        // straight away. That page opens in a later Frame.
        busy_ = pending_.has_value();
    }
    SyncOverlays();
    if (closed) {
        closed();
    }
}

// Returns true for each event while a page is up, whether or not the page uses it, so the game
// below sees none of them.
bool AdScreen::Take(const InputEvent& e) {
    if (!current_) {
        return false;
    }
    std::optional<RectF> button = closeButton();
    switch (e.kind) {
        case InputEventKind::PointerDown:
            // A tap must both start and end on the button. A press made before the countdown ends
            // finds no button, so holding the finger there until it appears does not close the ad.
            current_->pressed = button && button->Contains(e.screen);
            break;
        case InputEventKind::PointerUp:
            if (current_->pressed && button && button->Contains(e.screen)) {
                // Finish clears current_, so nothing after this may touch the page.
                Finish();
            } else {
                current_->pressed = false;
            }
            break;
        case InputEventKind::BackKey:
            Close();  // as the system's back button does, once the ad may be left
            break;
        default:
            break;
    }
    return true;
}

void AdScreen::SyncOverlays() {
    // Finish can still be reached through Close after Detach; without this check it could register
    // overlays again.
    if (detached_) {
        return;
    }
    RenderSystem* render = RenderSystem::Find(engine_);
    if (render != overlayOwner_) {
        // A new render system (or none): the old one's overlays went with it.
        overlayOwner_ = render;
        pageOverlay_ = 0;
        bannerOverlay_ = 0;
    }
    if (!render) {
        return;
    }
    if (current_ && pageOverlay_ == 0) {
        pageOverlay_ = render->AddOverlay(kAdOverlayOrder, [this](Painter& p) { DrawPage(p); });
    } else if (!current_ && pageOverlay_ != 0) {
        render->RemoveOverlay(pageOverlay_);
        pageOverlay_ = 0;
    }
    bool banner = bannerVisible_.load();
    if (banner && bannerOverlay_ == 0) {
        bannerOverlay_ =
            render->AddOverlay(kBannerOverlayOrder, [this](Painter& p) { DrawBanners(p); });
    } else if (!banner && bannerOverlay_ != 0) {
        render->RemoveOverlay(bannerOverlay_);
        bannerOverlay_ = 0;
    }
}

void AdScreen::DrawPage(Painter& painter) {
    RenderSystem* render = RenderSystem::Find(engine_);
    if (!current_ || !render) {
        return;
    }
    const Page& page = current_->page;
    Vec2 view = painter.size();
    float s = view.y / 720.0F;
    painter.Fill({0, 0, view.x, view.y}, kBackdrop);
    RectF card{view.x * 0.2F, view.y * 0.2F, view.x * 0.6F, view.y * 0.6F};
    painter.Fill(card, page.kind == Kind::Rewarded ? kRewardCard : kCard);
    float cx = card.x + card.w / 2;
    float y = card.y + card.h - 60 * s;
    auto px = [s](float size) { return static_cast<int>(std::lround(size * s)); };
    DrawTextCentred(*render, painter, page.title, px(40), {cx, y}, kText);
    for (const std::string& line : page.lines) {
        y -= 44 * s;
        DrawTextCentred(*render, painter, line, px(26), {cx, y}, kText);
    }
    // The test for a positive countdown also protects the division for the progress bar below.
    if (page.kind != Kind::Inspector && page.countdown > 0) {
        double left = std::max(0.0, page.countdown - current_->elapsed);
        std::string status;
        if (page.kind == Kind::Interstitial) {
            // Rounded up, so that 2.1 seconds left reads 3 and the text does not reach 0 while the
            // ad is still locked.
            status = left > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(left)))
                              : "Tap \u00d7 to close";
        } else {
            status = left > 0
                         ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                         : "Reward earned";
        }
        DrawTextCentred(*render, painter, status, px(30), {cx, card.y + 70 * s}, kText);
        // Capped at 1 because a page may stay up past its countdown: 1.5 of 3 seconds fills half
        // the card's width, 6 of 3 fills it all.
        auto done = static_cast<float>(std::min(1.0, current_->elapsed / page.countdown));
        painter.Fill({card.x, card.y, card.w * done, 12 * s}, kProgress);
    }
    if (std::optional<RectF> button = closeButton()) {
        painter.Fill(*button, kCloseButton);
        DrawTextCentred(*render, painter, "\u00d7", px(48),
                        {button->x + button->w / 2, button->y + button->h / 2}, kDarkText);
    }
}

void AdScreen::DrawBanners(Painter& painter) {
    std::string label;
    {
        // The label is copied so that drawing happens without the lock. The map may have been
        // emptied by another thread since the overlay was added, hence the check. With several
        // banners visible, the one with the lowest id is drawn.
        std::lock_guard lock(mutex_);
        if (banners_.empty()) {
            return;
        }
        label = banners_.begin()->second;
    }
    RectF rect = bannerRect();
    painter.Fill(rect, kBanner);
    if (RenderSystem* render = RenderSystem::Find(engine_)) {
        DrawTextCentred(*render, painter, label, static_cast<int>(rect.h * 0.3F),
                        {rect.x + rect.w / 2, rect.y + rect.h / 2}, {1, 1, 1, 1});
    }
}

}  // namespace engine::platform
