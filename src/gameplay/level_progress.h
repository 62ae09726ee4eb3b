#pragma once

// What the level controller needs of the level HUD: the HUD panel ("GamePanel") implements it,
// so that gameplay does not depend on the screens.
class ILevelProgress {
  public:
    virtual ~ILevelProgress() = default;
    // The share of the level's frogs in the water, 0 to 1.
    virtual void AddProgress(float progress) = 0;
};
