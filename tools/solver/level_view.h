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
    // and stones, and a grid of the field `grid` units apart (none for 0).
    std::vector<engine::Vec2> Targets(float grid) const;
    // Equal for states that play alike: frogs within `tolerance` of each other (a frog on a
    // stump by its stump), doors, tiles, stones and snails.
    std::string Key(float tolerance) const;
    Outcome Result() const;
    // The pond's centre (the origin when the level has none).
    engine::Vec2 Pond() const;

    // A drag held at `pointer` still moves a frog: one is in the air or stepping aside, or a
    // frog it holds would hop again (too far from the pointer, or short of the water under
    // it), or has not yet rested long enough to know.
    bool Hopping(engine::Vec2 pointer) const;
    // Nothing moves any more on its own: no frog in the air or stepping aside, every idle frog
    // past its rest (so it has looked for frogs to step away from), no snail or stone moving
    // and no stone sinking.
    bool Resting() const;

  private:
    engine::Engine& engine_;
};

}  // namespace solver
