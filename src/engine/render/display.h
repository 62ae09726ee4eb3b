#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/display_unavailable.h"
#include "engine/render/game_view.h"
#include "engine/render/render_context.h"

struct SDL_Window;

namespace engine {

class Engine;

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
    // Hands the window's events to the engine: pointer (in game-view pixels), keys, focus,
    // quit.
    void Pump(Engine& engine);

  private:
    Vec2 ToView(int x, int y) const;
    void ToggleFullscreen();

    SDL_Window* window_ = nullptr;
    std::shared_ptr<RenderContext> context_;
    bool headless_;
    bool software_ = false;
};

}  // namespace engine
