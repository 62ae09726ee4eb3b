/*
 * Swallows a frog that lands in the water, and on ShowFrog makes the display frogs hop out one
 * after another. Start fills `frogs` from the children of "Frogs"; ShowFrogCoroutine walks that
 * list later, so without such a child it plays its sound and shows no frog. Both paths use
 * SpawnEffect for the splash.
 */
#include "gameplay/water_pool.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/transform_tweens.h"
#include "frame/event_center.h"
#include "frame/music_mgr.h"
#include "frame/res_mgr.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"

engine::GameObject* SpawnEffect(const char* path, engine::Vec3 position) {
    engine::GameObject* effect = ResMgr::Instance().Load<engine::GameObject>(path);
    if (effect) {
        effect->transform().SetPosition(position);
    }
    return effect;
}

void WaterPool::Start() {
    GameMgr::Instance().FindWaterPool(this);
    frogParentObj = transform().Find(kFrogsChild);
    frogs.clear();
    if (frogParentObj) {
        for (engine::Transform* child : frogParentObj->children()) {
            frogs.emplace_back(child);
        }
    }
}

WaterPool* WaterPool::At(engine::Vec2 point) {
    for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll(point)) {
        if (auto* pool = collider->gameObject().GetComponent<WaterPool>()) {
            return pool;
        }
    }
    return nullptr;
}

void WaterPool::TakingFrog(Frog* frog) {
    if (!frog) {
        return;
    }
    // The frog is deactivated, not destroyed, so its position can still be read for the splash,
    // and it is already inactive when the event goes out.
    frog->gameObject().SetActive(false);
    SpawnEffect("Effect/Splash", frog->transform().position());
    EventCenter::Instance().EventTrigger(EventName::FrogIntoWater);
}

void WaterPool::ShowFrog() {
    StartCoroutine(ShowFrogCoroutine());
}

engine::Routine WaterPool::ShowFrogCoroutine() {
    co_await engine::WaitForSeconds{static_cast<double>(kShowDelay)};
    MusicMgr::Instance().StopBKMusic();
    MusicMgr::Instance().PlaySound("Positive 8", false);
    for (const engine::Ref<engine::Transform>& ref : frogs) {
        if (engine::Transform* f = ref.get()) {
            f->SetLocalScale({kPopScale, kPopScale, kPopScale});
            MusicMgr::Instance().PlaySound("WaterSplash", false);
            float y0 = f->localPosition().y;
            // Two yoyo loops make one hop: 0.5 up in 0.35 s, then back to y0, 0.7 s in all. The
            // next frog starts 0.1 s after this one, so hops overlap. The callback holds the Ref
            // and checks it again because the frog may be gone by then.
            engine::DoLocalMoveY(*f, y0 + kHopHeight, kHopTime)
                .SetEase(engine::Ease::OutQuad)
                .SetLoops(2, engine::LoopType::Yoyo)
                .OnComplete([ref] {
                    if (engine::Transform* done = ref.get()) {
                        done->SetLocalScale({0, 0, 0});
                        MusicMgr::Instance().PlaySound("WaterSplash", false);
                        SpawnEffect("Effect/Splash", done->position());
                    }
                });
        }
        co_await engine::WaitForSeconds{static_cast<double>(kNextFrogDelay)};
    }
}
