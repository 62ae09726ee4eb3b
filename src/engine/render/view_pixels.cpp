/*
 * Reads drawn pixels back from a render target, either one as a colour or a whole view into a PNG
 * file. Both functions switch the renderer to the target through a TargetScope, which puts the
 * former target and viewport back on every way out.
 */
#include "engine/render/view_pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace engine {

namespace {

// Makes `target` the renderer's target, with the whole of it as the viewport, until the end
// of the scope.
class TargetScope {
  public:
    TargetScope(SDL_Renderer* renderer, SDL_Texture* target)
        : renderer_(renderer), previous_(SDL_GetRenderTarget(renderer)) {
        // Read before the switch, since afterwards the renderer would report the new target's
        // viewport.
        SDL_RenderGetViewport(renderer, &viewport_);
        ok_ = SDL_SetRenderTarget(renderer, target) == 0 &&
              SDL_RenderSetViewport(renderer, nullptr) == 0;
    }
    ~TargetScope() {
        // The target goes back first, because a viewport is set on whichever target is current.
        SDL_SetRenderTarget(renderer_, previous_);
        SDL_RenderSetViewport(renderer_, &viewport_);
    }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;
    bool ok() const { return ok_; }

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* previous_;
    SDL_Rect viewport_{};
    bool ok_ = false;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

Color ReadTargetPixel(SDL_Renderer* renderer, SDL_Texture* target, ViewRect view, int x, int y) {
    if (x < 0 || y < 0 || x >= view.w || y >= view.h) {
        return {0, 0, 0, 0};
    }
    TargetScope scope(renderer, target);
    Uint32 pixel = 0;
    // y counts up from the view's bottom row, while SDL counts down from the top. With view.y 10
    // and view.h 100, y 0 reads row 109 and y 99 reads row 10.
    SDL_Rect one{view.x + x, view.y + view.h - 1 - y, 1, 1};
    if (!scope.ok() ||
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4) != 0) {
        return {0, 0, 0, 0};
    }
    // In this format red fills the top 8 bits of the number and alpha the lowest, whatever the
    // machine's byte order. 0xFF800000 gives red 1, green about 0.5, blue 0 and alpha 0.
    auto channel = [pixel](int shift) {
        return static_cast<float>((pixel >> shift) & 0xFFU) / 255.0F;
    };
    return {channel(24), channel(16), channel(8), channel(0)};
}

bool SaveTargetPng(SDL_Renderer* renderer, SDL_Texture* target, ViewRect view,
                   const std::filesystem::path& file, std::string& error) {
    // Three bytes per pixel without alpha, so the saved picture is opaque.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 24, SDL_PIXELFORMAT_RGB24));
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    {
        TargetScope scope(renderer, target);
        SDL_Rect area{view.x, view.y, view.w, view.h};
        // Rows in the surface may be padded, so its pitch is passed and not three times the width.
        if (!scope.ok() || SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGB24,
                                                surface->pixels, surface->pitch) != 0) {
            // The message is put together before the scope ends, so the SDL calls that restore the
            // target cannot change the error first.
            error = std::string("cannot read the frame: ") + SDL_GetError();
            return false;
        }
    }
    std::error_code ec;
    // A bare file name has no directory to make. Directories that already exist are no error,
    // which is why ec is tested and not the returned value.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot make " + file.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
