#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/resources.h"
#include "engine/render/sprite.h"

namespace engine {

class ResourceStore;

// Reads an .svg or .png file into a sprite; throws ContentError naming the file when it cannot
// be read or decoded.
std::shared_ptr<Sprite> LoadSprite(const ResourceStore& store, const std::filesystem::path& file);

// Makes "svg" and "png" resources sprites.
void RegisterSpriteLoaders(ResourceStore& store);

}  // namespace engine
