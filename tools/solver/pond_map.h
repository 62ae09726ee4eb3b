#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace solver {

// How far each frog is from the pond, walking round fences and the doors closed at the
// moment: a grid of the field, the cells a frog cannot stand on marked once from the level's
// fixed pieces and its doors' shapes, searched again for each state. It guides the search; the
// game itself decides what a move does.
class PondMap {
  public:
    // The level as it starts.
    explicit PondMap(engine::Engine& engine);

    struct Estimate {
        // One per frog out of the pond, two when a closed door cuts it off (a door it holds
        // open itself counts as closed for it) or a fence stands in its straight way.
        int moves = 0;
        float distance = 0;  // along the grid, added up over the frogs out of the pond
        // For each frog with a fence or a door off its straight way to the pond: the farthest
        // point of its way round that it can reach in a straight line.
        std::vector<engine::Vec2> aims;
    };
    // For the frogs of the running level, with its doors as they stand now.
    Estimate Of(engine::Engine& engine) const;

  private:
    int Cell(engine::Vec2 p) const;
    // Grid steps from each cell to the pond with the doors of `closed` shut.
    std::vector<int> Steps(std::uint32_t closed) const;
    int StepsFrom(const std::vector<int>& steps, engine::Vec2 p) const;
    // Nothing stands between `from` and `to`.
    bool Straight(std::uint32_t closed, engine::Vec2 from, engine::Vec2 to) const;
    engine::Vec2 Centre(int cell) const;
    engine::Vec2 Aim(const std::vector<int>& steps, std::uint32_t closed, engine::Vec2 from) const;

    int columns_ = 0;
    int rows_ = 0;
    std::vector<bool> fixed_;           // a fence or another fixed piece is in the way
    std::vector<std::uint32_t> doors_;  // the doors in the way, one bit each
    std::vector<bool> pond_;
    engine::Vec2 pondCentre_;
    float radius_ = 0;  // of a frog
};

}  // namespace solver
