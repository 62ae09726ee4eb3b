#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Engine;

// There is no display to open a window on.
class DisplayUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The game's window: resizable, 1280x720 at first, fullscreen on F11. It feeds the pointer,
// the back key, focus and quit into the engine's frame and presents each frame.
class Window {
  public:
    // Throws DisplayUnavailable when no window can be opened.
    Window(Engine& engine, const std::string& title);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
