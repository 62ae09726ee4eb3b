#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/files.h"
#include "engine/core/layers.h"

namespace engine {

// Which layers collide with which: symmetric, every pair collides unless it is ignored. The
// same matrix filters solid contacts and trigger reports.
class CollisionMatrix {
  public:
    CollisionMatrix() { masks_.fill(~std::uint32_t{0}); }

    bool Collides(int a, int b) const {
        if (a < 0 || b < 0 || a >= LayerTable::kCount || b >= LayerTable::kCount) {
            return false;
        }
        return (masks_[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b) & 1U) != 0;
    }
    void Set(int a, int b, bool collide);

  private:
    std::array<std::uint32_t, LayerTable::kCount> masks_{};
};

// The project's physics settings, from ProjectSettings/Physics2D.json.
struct PhysicsSettings {
    CollisionMatrix matrix;
    int velocityIterations = 8;
    // More than the usual 3, so that solid colliders push transform-moved bodies out firmly.
    int positionIterations = 8;

    // A missing file gives the defaults; a bad one throws ContentError naming the file.
    static PhysicsSettings Load(const ContentSource& content, const std::filesystem::path& file,
                                const LayerTable& layers);
    // From a plain file.
    static PhysicsSettings Load(const std::filesystem::path& file, const LayerTable& layers) {
        return Load(FolderContent{}, file, layers);
    }
    static PhysicsSettings Parse(const nlohmann::json& doc, const LayerTable& layers);
};

}  // namespace engine
