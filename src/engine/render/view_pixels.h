#pragma once

#include <filesystem>
#include <string>

#include "engine/core/math.h"
#include "engine/render/game_view.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Reading back the game view: the area `view` of `target` (null: the window). The renderer's
// target and viewport are left as they were.

// The pixel at (x, y) of the view, origin bottom left; transparent black outside it.
Color ReadTargetPixel(SDL_Renderer* renderer, SDL_Texture* target, ViewRect view, int x, int y);

// The whole view as a PNG at `file` (its folders made as needed); false with the reason.
bool SaveTargetPng(SDL_Renderer* renderer, SDL_Texture* target, ViewRect view,
                   const std::filesystem::path& file, std::string& error);

}  // namespace engine
