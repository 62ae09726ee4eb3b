#pragma once

#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

class Frog;

// The frog's state behaviours, attached to the states of its animator controller. Each does
// nothing until its frog has handed itself over (Frog::InitState).
class FrogBaseState : public engine::StateMachineBehaviour {
  public:
    engine::SpriteRenderer* spRenderer() const;

    engine::Ref<Frog> frog;
};

// The idle state (the controller's default): checks the ground on entry, then waits for the
// player's drag or steps away from a frog it overlaps. Content fields: time.
class IdleState : public FrogBaseState {
  public:
    static constexpr float kJumpDistance = 1.2F;
    static constexpr float kMaxTimeOffset = 0.15F;

    static void Fields(engine::BehaviourFieldTable& t);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    float time = 0.1F;
    float timeOffset = 0;

  private:
    void CheckGround();
    void StepAsideFromOverlap();
};

// "Jump": follows the pointer during the first part of the jump. Content fields: jumpableTime,
// speed, shake.
class JumpState : public FrogBaseState {
  public:
    static constexpr float kMaxOffset = 0.65F;
    static constexpr float kSmokeY = -0.2F;

    static void Fields(engine::BehaviourFieldTable& t);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    float jumpableTime = 0.6F;
    float speed = 6;
    bool shake = false;
    engine::Vec3 offset;
};

// "Lie": the frog lies on a stump until dragged off.
class LayState : public FrogBaseState {
  public:
    static constexpr float kLeaveDistance = 1.5F;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

// "Adjust": steps to the frog's adjustTarget.
class AdjustState : public FrogBaseState {
  public:
    static constexpr float kSpeed = 6;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

// Moves `from` towards `to` by at most `maxDistance`, arriving exactly when it is nearer.
engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxDistance);
