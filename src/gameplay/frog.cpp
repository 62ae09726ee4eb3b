#include "gameplay/frog.h"

#include <string>

#include "engine/core/fields.h"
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

void Frog::InitState() {
    if (!m_animator) {
        return;
    }
    for (FrogBaseState* state : m_animator->GetBehaviours<FrogBaseState>()) {
        state->frog = this;
    }
}
