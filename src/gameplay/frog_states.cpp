/*
 * Drives a frog through its animator states. Entering idle checks the ground: water takes the
 * frog, a broken tile drops it and reloads the scene, and a stump takes it on. Idle updates then
 * start a jump towards the pointer, or a step aside when another frog is too close. Jump and
 * Adjust move the transform, and the lying state waits until the pointer leads the frog away. The
 * states reach the frog through the pointer set by Frog::InitState and skip their work on it while
 * that is null.
 */
#include "gameplay/frog_states.h"

#include "engine/anim/behaviour_registry.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "frame/event_center.h"
#include "frame/music_mgr.h"
#include "frame/res_mgr.h"
#include "frame/scenes_mgr.h"
#include "frame/ui_manager.h"
#include "gameplay/broken_floor.h"
#include "gameplay/focus_mgr.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"
#include "gameplay/gameplay_outlets.h"
#include "gameplay/hop_tuning.h"
#include "gameplay/stump.h"
#include "gameplay/water_pool.h"

namespace {

constexpr int kVibration = 50;

float Distance2D(engine::Vec3 a, engine::Vec3 b) {
    return engine::Vec2::Distance(a.xy(), b.xy());
}

}  // namespace

// Returns `to` itself once it is within reach, so movement ends exactly on the target. From (0, 0)
// to (3, 4) with maxDistance 2, the step is 2 / 5 of the way: (1.2, 1.6).
engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxDistance) {
    engine::Vec3 delta = to - from;
    float distance = delta.Length();
    if (distance <= maxDistance || distance == 0) {
        return to;
    }
    return from + delta * (maxDistance / distance);
}

// Null without a frog, so a state that gets a renderer from here may use `frog` as well.
engine::SpriteRenderer* FrogBaseState::spRenderer() const {
    return frog ? frog->SpRenderer() : nullptr;
}

// ---- idle ----

void IdleState::Fields(engine::BehaviourFieldTable& t) {
    t.Add("time", &IdleState::time);
}

void IdleState::OnStateEnter(engine::Animator& /*animator*/,
                             const engine::AnimatorStateInfo& /*state*/) {
    // A new random delay for each stay, so frogs that land together tend not to hop again in
    // unison.
    timeOffset = engine::Engine::Current().random().Range(0.0F, kMaxTimeOffset);
    if (frog) {
        CheckGround();
    }
}

void IdleState::CheckGround() {
    engine::Vec2 at = frog->transform().position().xy();
    // The first collider with a matching ground component decides. An unbroken BrokenFloor doesn't
    // match, so the search goes on past it.
    for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll(at)) {
        engine::GameObject& ground = collider->gameObject();
        if (auto* pool = ground.GetComponent<WaterPool>()) {
            pool->TakingFrog(frog.get());
            if (frog->Mass() == 1) {
                MusicMgr::Instance().PlaySound("WaterSplash", false);
            } else {
                MusicMgr::Instance().PlaySound("BigWaterSplash", false);
                GameplayOutlets::Current().VibrateIfOn(kVibration);
            }
            return;
        }
        if (auto* floor = ground.GetComponent<BrokenFloor>(); floor && floor->IsBroken()) {
            frog->ChangeState("Fall");
            frog->HideMass();
            GameplayOutlets::Current().VibrateIfOn(kVibration);
            // The canvas is kept across scenes, so its panels are closed here and not left to the
            // reload.
            UIManager::Instance().HideAllPanel();
            ScenesMgr::Instance().ReloadScene();
            return;
        }
        if (auto* stump = ground.GetComponent<Stump>()) {
            stump->AddFrog(frog.get());
            // Remembered so that LayState can take the frog off this stump later.
            frog->stump = stump;
            return;
        }
    }
}

void IdleState::OnStateUpdate(engine::Animator& /*animator*/,
                              const engine::AnimatorStateInfo& state) {
    if (!frog || GameMgr::Instance().IsPaused()) {
        return;
    }
    // The rest before the frog may act: with time 1 and an offset of 0.2, it waits until
    // normalizedTime passes 1.2.
    if (state.normalizedTime <= time + timeOffset) {
        return;
    }
    const FocusMgr& focus = FocusMgr::Instance();
    engine::Vec3 at = frog->transform().position();
    // Held over the water, a frog that came down short of it (on the rim, within the jump
    // distance of the pointer) hops on instead of waiting for a second drag.
    bool waterAhead = WaterPool::At(focus.CirclePos().xy()) && !WaterPool::At(at.xy());
    if (frog->isSelected && focus.IsMoving() &&
        (Distance2D(at, focus.CirclePos()) > kJumpDistance || waterAhead)) {
        // Returning right after this keeps the overlap step from replacing Jump with Adjust in the
        // same update.
        frog->ChangeState("Jump");
        return;
    }
    StepAsideFromOverlap();
}

void IdleState::StepAsideFromOverlap() {
    engine::CircleCollider2D* own = frog->Collider();
    if (!own) {
        return;
    }
    engine::Engine& e = engine::Engine::Current();
    engine::Vec3 position = frog->transform().position();
    // Half the radius lets frogs overlap a little: two with radius 1 are left alone until their
    // centres are within 1.5.
    float r = own->radius() / 2;
    engine::Collider2D* hit =
        engine::Physics2D::OverlapCircle(position.xy(), r, e.layers().Mask({"Frog"}));
    if (!hit) {
        hit = engine::Physics2D::OverlapCircle(position.xy(), r, e.layers().Mask({"RedFrog"}));
    }
    if (!hit) {
        return;
    }
    Frog* other = hit->gameObject().GetComponent<Frog>();
    if (!other || other == frog.get()) {
        return;
    }
    engine::Vec3 p = other->transform().position();
    // Mirrors the other frog through this one. At x 1 with the other at 1.2, the target is 2 * 1 -
    // 1.2 = 0.8, directly away from it.
    engine::Vec3 target{2 * position.x - p.x, 2 * position.y - p.y, position.z};
    if (target.xy() == position.xy()) {
        // Two frogs on the very same point have no side to mirror to: step right.
        target.x += own->radius();
    }
    // Set before the state change because AdjustState reads it on entry to choose the facing.
    frog->adjustTarget = frog->KeptInView(target);
    frog->ChangeState("Adjust");
}

// ---- jump ----

void JumpState::Fields(engine::BehaviourFieldTable& t) {
    t.Add("jumpableTime", &JumpState::jumpableTime)
        .Add("speed", &JumpState::speed)
        .Add("shake", &JumpState::shake);
}

void JumpState::OnStateEnter(engine::Animator& /*animator*/,
                             const engine::AnimatorStateInfo& /*state*/) {
    engine::Engine& e = engine::Engine::Current();
    engine::Random& random = e.random();
    if (engine::SpriteRenderer* sprite = spRenderer()) {
        sprite->flipX = !(FocusMgr::Instance().CirclePos().x > frog->transform().position().x);
    }
    float spread = kMaxOffset * HopTuning::OffsetScale(e);
    // Drawn once per jump, so the frog keeps a steady place beside the pointer while others led by
    // the same pointer spread out.
    offset = {random.Range(-spread, spread), random.Range(-spread, spread), 0};
}

void JumpState::OnStateUpdate(engine::Animator& /*animator*/,
                              const engine::AnimatorStateInfo& state) {
    if (!frog) {
        return;
    }
    const FocusMgr& focus = FocusMgr::Instance();
    // The target is read again on each update, so the frog follows a moving pointer. From
    // jumpableTime on, or while the pointer isn't held, it stays where it is.
    if (state.normalizedTime < jumpableTime && frog->isSelected && focus.IsMoving()) {
        engine::Transform& t = frog->transform();
        engine::Vec3 to = focus.CirclePos() + offset;
        // The scatter that keeps frogs apart must not carry one off the water it is held over.
        if (WaterPool::At(focus.CirclePos().xy()) && !WaterPool::At(to.xy())) {
            to = focus.CirclePos();
        }
        // CirclePos has z 0; taking the frog's own z keeps its depth and leaves z out of the
        // distance to cover.
        to.z = t.position().z;
        to = frog->KeptInView(to);
        t.SetPosition(MoveTowards(t.position(), to, speed * engine::GameTime().deltaTime()));
    }
}

void JumpState::OnStateExit(engine::Animator& /*animator*/,
                            const engine::AnimatorStateInfo& /*state*/) {
    if (!frog) {
        return;
    }
    if (shake) {
        EventCenter::Instance().EventTrigger(EventName::CamShake);
    }
    MusicMgr::Instance().PlaySound("FrogJump", false, 0.2F, {});
    if (engine::GameObject* smoke =
            ResMgr::Instance().Load<engine::GameObject>("Effect/FrogSmoke")) {
        smoke->transform().SetParent(&frog->transform(), true);
        // Set after the parent, since a local position is relative to it.
        smoke->transform().SetLocalPosition({0, kSmokeY, 0});
    }
}

// ---- lie ----

void LayState::OnStateEnter(engine::Animator& /*animator*/,
                            const engine::AnimatorStateInfo& /*state*/) {
    if (frog) {
        // A mark left over from the drag that brought the frog here could send it off again at
        // once, so it has to be selected anew.
        frog->isSelected = false;
    }
}

void LayState::OnStateUpdate(engine::Animator& /*animator*/,
                             const engine::AnimatorStateInfo& /*state*/) {
    if (!frog) {
        return;
    }
    const FocusMgr& focus = FocusMgr::Instance();
    if (frog->isSelected && focus.IsMoving() &&
        Distance2D(frog->transform().position(), focus.CirclePos()) > kLeaveDistance) {
        if (frog->stump) {
            frog->stump->RemoveFrog(frog.get());
        }
        frog->ChangeState("Jump");
    }
}

// ---- adjust ----

void AdjustState::OnStateEnter(engine::Animator& /*animator*/,
                               const engine::AnimatorStateInfo& /*state*/) {
    if (engine::SpriteRenderer* sprite = spRenderer()) {
        sprite->flipX = !(frog->adjustTarget.x > frog->transform().position().x);
    }
}

void AdjustState::OnStateUpdate(engine::Animator& /*animator*/,
                                const engine::AnimatorStateInfo& /*state*/) {
    if (!frog) {
        return;
    }
    engine::Transform& t = frog->transform();
    // Once adjustTarget is reached MoveTowards keeps returning it, so the frog rests there for as
    // long as the state lasts.
    t.SetPosition(
        MoveTowards(t.position(), frog->adjustTarget, kSpeed * engine::GameTime().deltaTime()));
}
