#pragma once

#include <cstdint>

// What the level controller needs of the level HUD: the HUD panel ("GamePanel") implements it,
// so that gameplay does not depend on the screens.
class ILevelProgress {
  public:
    virtual ~ILevelProgress() = default;
    // The share of the level's frogs in the water, 0 to 1.
    virtual void AddProgress(float progress) = 0;
    // The level is won: `starEarned` is the star this win adds (none on a replay) and
    // `starsSoFar` the player's stars with it.
    virtual void LevelWon(std::int32_t starEarned, std::int32_t starsSoFar) = 0;
};
