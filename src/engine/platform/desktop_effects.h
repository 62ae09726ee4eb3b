#pragma once

#include <sys/types.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"

namespace engine {
class Engine;
class Painter;
class RenderSystem;
}  // namespace engine

namespace engine::platform {

// Opens an address in the system's browser (or whatever handles its scheme).
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False, with a logged reason, when nothing could be started.
    virtual bool Open(const std::string& url) = 0;
};

// xdg-open with the address as its one argument; no shell sees it.
class SystemUrlOpener final : public UrlOpener {
  public:
    SystemUrlOpener() = default;
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;
    bool Open(const std::string& url) override;

  private:
    void Reap();
    std::vector<pid_t> children_;
};

// Opens nothing; keeps the addresses (tests, headless runs).
class RecordingUrlOpener final : public UrlOpener {
  public:
    bool Open(const std::string& url) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(url);
        return true;
    }
    std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
};

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual bool SetText(const std::string& text) = 0;
};

// The system clipboard, through SDL (needs its video part, which the render system starts).
class SdlClipboard final : public Clipboard {
  public:
    bool SetText(const std::string& text) override;
};

class RecordingClipboard final : public Clipboard {
  public:
    bool SetText(const std::string& text) override {
        std::lock_guard lock(mutex_);
        texts_.push_back(text);
        return true;
    }
    std::vector<std::string> texts() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

// A store deep link ("market://details?id=X") as the store's web page, for a desktop browser;
// any other address as it is.
std::string DesktopAddressOf(const std::string& url, const std::string& storeDetailsAddress);

// Toasts and the vibration cue, drawn over everything in real time. Main thread only.
class ScreenNotices {
  public:
    static constexpr double kToastSeconds = 2.0;
    static constexpr double kMinCueSeconds = 0.15;
    static constexpr Color kToastColor{0.15F, 0.15F, 0.15F, 0.9F};
    static constexpr Color kCueColor{1.0F, 0.55F, 0.15F, 1};

    explicit ScreenNotices(Engine& engine);
    ~ScreenNotices();
    ScreenNotices(const ScreenNotices&) = delete;
    ScreenNotices& operator=(const ScreenNotices&) = delete;

    // Replaces a toast still showing.
    void Toast(const std::string& text);
    // An edge flash for the vibration's length, at least kMinCueSeconds.
    void Vibrate(int milliseconds);

    // Main thread: off the frame and the render system for good, while both still exist.
    void Detach();

    std::optional<std::string> toast() const;
    bool vibrating() const { return cueLeft_ > 0; }
    // Where a toast is drawn, for its text's length.
    RectF toastRect() const;

  private:
    void Frame();
    void Draw(Painter& painter);
    void Sync();

    Engine& engine_;
    int hook_ = 0;
    bool detached_ = false;
    std::optional<std::string> toast_;
    double toastLeft_ = 0;
    double cueLeft_ = 0;
    RenderSystem* owner_ = nullptr;
    int overlay_ = 0;
};

}  // namespace engine::platform
