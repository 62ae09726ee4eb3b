#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace solver {

// Where the frogs of the live level are, one entry per frog of the level controller's list.
struct FrogSpot {
    engine::Vec2 at;
    bool inPond = false;
    bool onStump = false;
};

// What a move ended in.
enum class Outcome { Going, Won, Fell };

// The running level as the search sees it: pieces to aim at, the state that decides what can
// happen next, and whether the level is won or lost.
class LevelView {
  public:
    explicit LevelView(engine::Engine& engine) : engine_(engine) {}

    std::vector<FrogSpot> Frogs() const;
    // Points worth dragging a frog to: the pond, stumps, buttons, tiles, both sides of doors
    // and stones, and a coarse grid of the field.
    std::vector<engine::Vec2> Targets() const;
    // Equal for states that play alike: frogs within `tolerance` of each other (a frog on a
    // stump by its stump), doors, tiles, stones and snails.
    std::string Key(float tolerance) const;
    Outcome Result() const;

  private:
    engine::Engine& engine_;
};

}  // namespace solver
