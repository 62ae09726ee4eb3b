/*
 * Starts the system's browser, sets the SDL clipboard and shows timed notices over the picture.
 * For the notices, Toast and Vibrate set countdowns, a hook in the input phase runs them down, and
 * Sync adds or removes a single overlay to match. Draw paints from the same countdowns. The hook
 * and the overlay both call back into the object, so Detach has to take them away before it goes.
 */
#include "engine/platform/desktop_effects.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/device_vibration.h"
#include "engine/platform/overlay_text.h"
#include "engine/render/render_system.h"

extern char** environ;

namespace engine::platform {

SystemUrlOpener::~SystemUrlOpener() {
    Reap();
}

// With WNOHANG, waitpid returns 0 for a child still running, which stays in the list. An ended
// child gives its pid and an error gives -1; both drop the entry. Ended children would otherwise
// remain as zombies.
void SystemUrlOpener::Reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool SystemUrlOpener::Open(const std::string& url) {
    Reap();
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror on the result and not on errno.
    // Success means only that the process was started, not that a page opened.
    int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Debug::LogWarning(std::string("the browser cannot be started (xdg-open): ") +
                          std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Debug::LogWarning(std::string("the clipboard cannot be set: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string DesktopAddressOf(const std::string& url, const std::string& storeDetailsAddress) {
    static constexpr std::string_view kDeepLink = "market://details?id=";
    // Everything after the prefix is kept: a link ending in "id=abc" becomes the store address
    // followed by "abc".
    if (url.starts_with(kDeepLink)) {
        return storeDetailsAddress + url.substr(kDeepLink.size());
    }
    return url;
}

ScreenNotices::ScreenNotices(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(Phase::Input, [this] { Frame(); });
}

ScreenNotices::~ScreenNotices() {
    Detach();
}

void ScreenNotices::Detach() {
    if (detached_) {
        return;
    }
    // Set for good: Sync returns early from now on, so a later Toast cannot add an overlay again.
    detached_ = true;
    engine_.RemoveHook(hook_);
    // The stored pointer is used only if the engine still has that same render system; otherwise
    // the overlay id means nothing.
    if (overlay_ != 0 && owner_ && RenderSystem::Find(engine_) == owner_) {
        owner_->RemoveOverlay(overlay_);
    }
    owner_ = nullptr;
    overlay_ = 0;
}

void ScreenNotices::Toast(const std::string& text) {
    toast_ = text;
    toastLeft_ = kToastSeconds;
    Sync();
}

void ScreenNotices::Vibrate(int milliseconds) {
    VibrateDevice(milliseconds);
    // 50 ms would be 0.05 s and is raised to 0.15; 400 ms stays 0.4 s.
    cueLeft_ = std::max(kMinCueSeconds, milliseconds / 1000.0);
    Sync();
}

std::optional<std::string> ScreenNotices::toast() const {
    return toastLeft_ > 0 ? toast_ : std::nullopt;
}

RectF ScreenNotices::toastRect() const {
    const Screen& screen = engine_.screen();
    auto w = static_cast<float>(screen.width);
    auto h = static_cast<float>(screen.height);
    // Sizes are for a screen 720 high and scale with it. At 1280 by 720, a text of 10 bytes is 60
    // + 140 = 200 wide and starts at x 540; the width stops at 1024.
    float s = h / 720.0F;
    float width =
        std::min(w * 0.8F, 60 * s + 14 * s * static_cast<float>(toast_ ? toast_->size() : 0));
    return {(w - width) / 2, 140 * s, width, 56 * s};
}

void ScreenNotices::Frame() {
    double dt = static_cast<double>(engine_.time().unscaledDeltaTime());
    toastLeft_ = std::max(0.0, toastLeft_ - dt);
    cueLeft_ = std::max(0.0, cueLeft_ - dt);
    Sync();
}

void ScreenNotices::Sync() {
    if (detached_) {
        return;
    }
    RenderSystem* render = RenderSystem::Find(engine_);
    // An overlay id belongs to the render system that issued it. When that changes, the old id is
    // forgotten, and a notice still running gets a new overlay below.
    if (render != owner_) {
        owner_ = render;
        overlay_ = 0;
    }
    if (!render) {
        return;
    }
    bool wanted = toastLeft_ > 0 || cueLeft_ > 0;
    if (wanted && overlay_ == 0) {
        overlay_ = render->AddOverlay(kNoticeOverlayOrder, [this](Painter& p) { Draw(p); });
    } else if (!wanted && overlay_ != 0) {
        render->RemoveOverlay(overlay_);
        overlay_ = 0;
    }
}

void ScreenNotices::Draw(Painter& painter) {
    Vec2 view = painter.size();
    float s = view.y / 720.0F;
    if (cueLeft_ > 0) {
        float edge = 10 * s;
        painter.Fill({0, 0, view.x, edge}, kCueColor);
        painter.Fill({0, view.y - edge, view.x, edge}, kCueColor);
        painter.Fill({0, 0, edge, view.y}, kCueColor);
        painter.Fill({view.x - edge, 0, edge, view.y}, kCueColor);
    }
    if (toastLeft_ > 0 && toast_) {
        RectF rect = toastRect();
        painter.Fill(rect, kToastColor);
        if (RenderSystem* render = RenderSystem::Find(engine_)) {
            DrawTextCentred(*render, painter, *toast_, static_cast<int>(26 * s),
                            {rect.x + rect.w / 2, rect.y + rect.h / 2}, {1, 1, 1, 1});
        }
    }
}

}  // namespace engine::platform
