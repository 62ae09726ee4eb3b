#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/mass_label.h"
#include "gameplay/mass_obj.h"

class Stump;

// The piece the player moves. Its behaviour lives in the states of its animator (see
// frog_states.h); the frog holds what they share, and shows its mass on its belly (massTxt), the
// way a button shows the weight it needs. Content fields: mass, stackDistance, massTxt.
class Frog : public MassObj {
  public:
    static constexpr engine::Color kSelectedTint{1, 235.0F / 255, 4.0F / 255, 1};

    static void Fields(engine::FieldTable& t);

    // Switches the animator to `name` at once, from its start.
    void ChangeState(std::string_view name);
    // Hands this frog to every frog state of the animator.
    void InitState();
    // Hides the mass number (a frog falling into a hole shrinks away from it).
    void HideMass();
    // `p` moved where the whole frog stays in the view: its sprite, and at least its collider.
    engine::Vec3 KeptInView(engine::Vec3 p) const;

    engine::SpriteRenderer* SpRenderer() const { return spRenderer.get(); }
    engine::CircleCollider2D* Collider() const { return circleCollider2D.get(); }
    engine::Animator* FrogAnimator() const { return m_animator.get(); }

    bool isSelected = false;
    engine::Ref<Stump> stump;
    float stackDistance = 0.3F;
    engine::Vec3 adjustTarget;
    engine::Ref<MassLabel> massTxt;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::SpriteRenderer> spRenderer;
    engine::Ref<engine::CircleCollider2D> circleCollider2D;
    engine::Ref<engine::Animator> m_animator;
};
