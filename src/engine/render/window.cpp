/*
 * Ties the render system's lifetime to one object: construction installs it in the engine with the
 * given title, destruction removes it.
 */
#include "engine/render/window.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

Window::Window(Engine& engine, const std::string& title) : engine_(engine) {
    RenderOptions options;
    options.title = title;
    RenderSystem::Install(engine, options);
}

Window::~Window() {
    engine_.services().Remove<RenderSystem>();
}

}  // namespace engine
