#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/render/painter.h"

namespace engine {
class Engine;
class RenderSystem;
}  // namespace engine

namespace engine::platform {

// What the simulated ad network puts on the screen: one full-screen page at a time (an ad or
// the inspector) and the bottom banner. Pages are drawn over the game and take the pointer
// and the back key while up. Countdowns run in real (unscaled) time, since the game stops its
// own clock while it waits for an ad. Its work runs on the main thread, in an Input hook; the
// handlers of a page are called there too.
class AdScreen {
  public:
    enum class Kind { Interstitial, Rewarded, Inspector };

    struct Page {
        Kind kind = Kind::Interstitial;
        std::string title;
        std::vector<std::string> lines;
        // Interstitial: seconds before it can be closed. Rewarded: seconds it must stay up for
        // the reward. Inspector: not used.
        double countdown = 0;
        std::function<void()> opened;
        std::function<void()> rewardEarned;
        std::function<void()> closed;
    };

    static constexpr Color kBackdrop{0.06F, 0.07F, 0.10F, 1};
    static constexpr Color kCard{0.16F, 0.42F, 0.46F, 1};
    static constexpr Color kRewardCard{0.55F, 0.40F, 0.10F, 1};
    static constexpr Color kCloseButton{0.92F, 0.92F, 0.92F, 1};
    static constexpr Color kBanner{0.20F, 0.30F, 0.65F, 1};

    explicit AdScreen(Engine& engine);
    ~AdScreen();
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    // Any thread. False when a page is up or on its way; otherwise it opens in the next frame.
    bool Present(Page page);

    // Any thread: a banner by its id, shown with `label` or hidden.
    void SetBanner(std::uint64_t id, bool visible, const std::string& label = {});

    // Main thread, for tests and tools.
    bool showing() const { return current_.has_value(); }
    std::optional<Kind> showingKind() const;
    bool closable() const;
    // Where the close button is (game-view pixels), while it can be tapped.
    std::optional<RectF> closeButton() const;
    RectF bannerRect() const;
    // As a tap on the close button; false when it cannot close now.
    bool Close();

    // Main thread: off the frame, the input and the render system for good, while they all
    // still exist (the engine's shutdown begins). The destructor does it otherwise.
    void Detach();

  private:
    struct Shown {
        Page page;
        double elapsed = 0;
        bool rewarded = false;
        bool pressed = false;
    };

    void Frame();
    void Open(Page page);
    void Finish();
    bool Take(const InputEvent& e);
    void DrawPage(Painter& painter);
    void DrawBanners(Painter& painter);
    void SyncOverlays();
    Vec2 ViewSize() const;

    Engine& engine_;
    int hook_ = 0;
    bool detached_ = false;

    std::mutex mutex_;  // pending_, busy_, banners_
    std::optional<Page> pending_;
    bool busy_ = false;
    std::map<std::uint64_t, std::string> banners_;
    std::atomic<bool> bannerVisible_{false};

    // Main thread only.
    std::optional<Shown> current_;
    int taker_ = 0;
    RenderSystem* overlayOwner_ = nullptr;
    int pageOverlay_ = 0;
    int bannerOverlay_ = 0;
};

}  // namespace engine::platform
