#pragma once

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody2d.h"
#include "gameplay/mass_obj.h"

// A weighted critter pushed around by the physics: "Push" while its body moves, "Idle" while
// it stands. Content fields: mass.
class Snail : public MassObj {
  public:
    static constexpr float kStillSquared = 1e-10F;

    engine::Vec2 lastPos;

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Rigidbody2D> m_rigidbody2D;
};
