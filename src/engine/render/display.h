#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/render/display_unavailable.h"
#include "engine/render/game_view.h"
#include "engine/render/render_context.h"

struct SDL_Window;
struct SDL_TouchFingerEvent;

namespace engine {

class Engine;
class Input;

// The window (or the offscreen target) and its renderer. Windowed: resizable, of the size
// asked for at first, fullscreen on F11, accelerated when it can be. Headless: SDL's offscreen
// driver and the software renderer.
class Display {
  public:
    // Throws DisplayUnavailable when there is nothing to draw on.
    Display(const std::string& title, WindowSize size, bool headless, bool software);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    const std::shared_ptr<RenderContext>& context() const { return context_; }
    SDL_Renderer* renderer() const { return context_->renderer; }
    bool software() const { return software_; }

    // The game view within the drawable area, as it is now.
    ViewRect View() const;
    // The drawable area's size in pixels.
    std::pair<int, int> DrawableSize() const;
    // The pixel format that draws fastest into the window (an SDL_PixelFormatEnum).
    std::uint32_t ViewFormat() const;
    // Hands the window's events to the engine: pointer (mouse or first finger, in game-view
    // pixels), keys, focus (a window's, or an application's going to the background and
    // back), quit. Low memory releases the resources nothing holds.
    void Pump(Engine& engine);
    // The shortest time between two pictures worth drawing, a little under the display's
    // refresh: a loop that runs faster than the display need not draw what nobody sees. Zero
    // where frames come at the display's own pace (a page's animation frames) or headless.
    std::chrono::duration<double> MinDrawInterval() const;
    // Waits until an event comes (it stays queued for Pump) or the time is reached.
    void WaitForEvent(std::chrono::steady_clock::time_point until);
    // Whether the window has shown something other than the last picture since asked (it was
    // uncovered, resized or shown again), so that the picture must be drawn even if unchanged.
    bool TakeRedrawNeeded() { return std::exchange(redrawNeeded_, false); }

  private:
    Vec2 ToView(int x, int y) const;
    void PumpFinger(const SDL_TouchFingerEvent& finger, Input& input);
    // A phone reports its window's focus and its application's going to the background
    // both: the game hears of each change once.
    void PushFocus(bool focused, Input& input);
    void ToggleFullscreen();

    SDL_Window* window_ = nullptr;
    std::shared_ptr<RenderContext> context_;
    bool headless_;
    bool software_ = false;
    std::optional<std::int64_t> finger_;  // the finger that is the pointer
    std::optional<bool> focused_;         // as last reported
    bool redrawNeeded_ = false;
};

}  // namespace engine
