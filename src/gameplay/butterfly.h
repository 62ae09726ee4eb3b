#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

// A decoration that flies from one random point of the playing field to the next, facing
// where it flies.
class Butterfly : public engine::Component {
  public:
    static constexpr float kSpeed = 0.75F;
    static constexpr float kHalfWidth = 8;
    static constexpr float kHalfHeight = 4.5F;

    engine::Vec3 RandomPosition() const;
    engine::Routine RandomFly();

    engine::Vec3 target;

  protected:
    void Start() override;

  private:
    void Face();
};
