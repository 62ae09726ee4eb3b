/*
 * Connects a frog's components to the animator states that drive it. Start finds them, hands the
 * frog to the states and reports it to GameMgr; from then on LateUpdate turns the selection made
 * by FocusMgr into a tint.
 */
#include "gameplay/frog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/fields.h"
#include "engine/render/sprite.h"
#include "gameplay/focus_mgr.h"
#include "gameplay/frog_states.h"
#include "gameplay/game_mgr.h"

void Frog::Fields(engine::FieldTable& t) {
    MassObj::Fields(t);
    t.Add("stackDistance", &Frog::stackDistance).Add("massTxt", &Frog::massTxt);
}

void Frog::Start() {
    spRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    m_animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    circleCollider2D = GetComponent<engine::CircleCollider2D>();
    // Needs m_animator, so it follows the lookups above.
    InitState();
    if (massTxt) {
        massTxt->SetText(std::to_string(Mass()));
    }
    GameMgr::Instance().AddFrog(this);
}

void Frog::LateUpdate() {
    if (spRenderer) {
        spRenderer->color = isSelected ? kSelectedTint : engine::Color{1, 1, 1, 1};
    }
    // Comes after the tint, so a frog under a pointer that isn't held still shows it for this
    // frame. While the pointer is held the mark stays, even once the pointer is far away, and that
    // is what lets a frog be led across the field.
    isSelected = isSelected && FocusMgr::Instance().IsMoving();
}

void Frog::ChangeState(std::string_view name) {
    if (m_animator) {
        m_animator->Play(name, 0);
    }
}

void Frog::HideMass() {
    if (massTxt) {
        massTxt->gameObject().SetActive(false);
    }
}

engine::Vec3 Frog::KeptInView(engine::Vec3 p) const {
    float r = circleCollider2D ? circleCollider2D->radius() : 0;
    engine::Vec2 below{r, r};
    engine::Vec2 above{r, r};
    if (const engine::SpriteRenderer* sprite = spRenderer.get(); sprite && sprite->sprite) {
        engine::Vec3 scale = sprite->transform().lossyScale();
        engine::Vec2 size = sprite->sprite->worldSize();
        size = {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
        engine::Vec2 pivot = sprite->sprite->pivot();
        // A flipped sprite mirrors about its pivot.
        float left = sprite->flipX ? 1 - pivot.x : pivot.x;
        // The reach on each side of the pivot, at least the collider's radius. A sprite 2 wide
        // with pivot.x 0.25 reaches 0.5 left and 1.5 right; flipped, `left` is 0.75 and the two
        // swap.
        below = {std::max(r, size.x * left), std::max(r, size.y * pivot.y)};
        above = {std::max(r, size.x * (1 - left)), std::max(r, size.y * (1 - pivot.y))};
    }
    return FocusMgr::KeepInField(p, below, above);
}

void Frog::InitState() {
    if (!m_animator) {
        return;
    }
    for (FrogBaseState* state : m_animator->GetBehaviours<FrogBaseState>()) {
        state->frog = this;
    }
}
