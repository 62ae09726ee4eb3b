#include "engine/render/window.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/engine.h"

namespace engine {

struct Window::Impl {
    Engine& engine;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int inputHook = 0;
    int renderHook = 0;

    explicit Impl(Engine& e) : engine(e) {}

    Vec2 Pointer(int x, int y) const {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(x), static_cast<float>(h - y)};
    }

    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    engine.Quit(0);
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                        bool full =
                            (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                        SDL_SetWindowFullscreen(
                            window, full ? 0U : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
                    } else if ((e.key.keysym.sym == SDLK_ESCAPE ||
                                e.key.keysym.sym == SDLK_AC_BACK) &&
                               e.key.repeat == 0) {
                        engine.input().Push(InputEvent::Key(InputEventKind::BackKey));
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        engine.input().Push(InputEvent::Pointer(InputEventKind::PointerDown,
                                                                Pointer(e.button.x, e.button.y)));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        engine.input().Push(InputEvent::Pointer(InputEventKind::PointerUp,
                                                                Pointer(e.button.x, e.button.y)));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    engine.input().Push(InputEvent::Pointer(InputEventKind::PointerMove,
                                                            Pointer(e.motion.x, e.motion.y)));
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                        e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        engine.input().Push(
                            InputEvent::Focus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED));
                    }
                    break;
                default:
                    break;
            }
        }
    }

    void Present() {
        SDL_SetRenderDrawColor(renderer, 0x9c, 0xd6, 0x8a, 0xff);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
};

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

Window::Window(Engine& engine, const std::string& title) : impl_(std::make_unique<Impl>(engine)) {
    // SDL would otherwise fall back to drawing nowhere; that is what --headless is for.
    bool chosen = Set("SDL_VIDEODRIVER");
    if (!chosen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        throw DisplayUnavailable("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw DisplayUnavailable(SDL_GetError());
    }
    std::string_view driver = SDL_GetCurrentVideoDriver();
    if (!chosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable("no display found");
    }
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     1280, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable(error);
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED);
    if (!impl_->renderer) {
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl_->renderer) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable(error);
    }
    impl_->inputHook = engine.AddHook(Phase::Input, [this] { impl_->Pump(); });
    impl_->renderHook = engine.AddHook(Phase::Render, [this] { impl_->Present(); });
}

Window::~Window() {
    impl_->engine.RemoveHook(impl_->inputHook);
    impl_->engine.RemoveHook(impl_->renderHook);
    SDL_DestroyRenderer(impl_->renderer);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
