#pragma once

#include <string>

#include "engine/render/display_unavailable.h"

namespace engine {

class Engine;

// The game's window, as the render system now opens it. Kept only until main() installs the
// render system itself (RenderSystem::Install); then this file goes.
class Window {
  public:
    // Throws DisplayUnavailable when no window can be opened.
    Window(Engine& engine, const std::string& title);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

  private:
    Engine& engine_;
};

}  // namespace engine
