/*
 * Turns contacts with a floor tile into breaking and mending. A heavy object resting on it leads
 * to Break, while an entering FillingStone sinks and then calls OnFilled. Both paths share
 * isBroken and filledTimes: a break resets the count, so only fillings with no break between them
 * add up to the permanent one.
 */
#include "gameplay/broken_floor.h"

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/physics/collider2d.h"
#include "frame/music_mgr.h"
#include "frame/res_mgr.h"
#include "gameplay/filling_stone.h"
#include "gameplay/mass_obj.h"

void BrokenFloor::Fields(engine::FieldTable& t) {
    t.Add("isBroken", &BrokenFloor::isBroken)
        .Add("isFilled", &BrokenFloor::isFilled)
        .Add("maxFilledTimes", &BrokenFloor::maxFilledTimes)
        .Add("bearableMass", &BrokenFloor::bearableMass)
        .Add("fragileSprite", &BrokenFloor::fragileSprite)
        .Add("brokenSprite", &BrokenFloor::brokenSprite)
        .Add("filledSprite", &BrokenFloor::filledSprite)
        .Add("flatSprite", &BrokenFloor::flatSprite);
}

void BrokenFloor::Start() {
    spRenderer = GetComponent<engine::SpriteRenderer>();
    if (isFilled) {
        Show(flatSprite);
    } else {
        Show(isBroken ? brokenSprite : fragileSprite);
    }
}

void BrokenFloor::Show(const std::shared_ptr<engine::Sprite>& sprite) {
    if (spRenderer) {
        spRenderer->sprite = sprite;
    }
}

// Checked while an object stays, not just on entry, so a tile mended under a heavy object can
// break again. Objects are weighed one by one: with bearableMass 5, two of mass 3 leave it whole.
void BrokenFloor::OnTriggerStay2D(engine::Collider2D& other) {
    if (isBroken) {
        return;
    }
    auto* obj = other.gameObject().GetComponent<MassObj>();
    if (obj && obj->Mass() >= bearableMass) {
        Break();
    }
}

void BrokenFloor::Break() {
    // Keeps OnTriggerStay2D from repeating the break, with its sound and smoke, on later contacts.
    isBroken = true;
    Show(brokenSprite);
    filledTimes = 0;
    MusicMgr::Instance().PlaySound("FloorBreak", false);
    if (engine::GameObject* smoke =
            ResMgr::Instance().Load<engine::GameObject>("Effect/TrapSmoke")) {
        smoke->transform().SetParent(&transform(), true);
        smoke->transform().SetLocalPosition({0, 0.3F, 0});
        smoke->transform().SetLocalScale({0.7F, 0.7F, 0.7F});
    }
}

void BrokenFloor::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isFilled) {
        return;
    }
    if (auto* stone = other.gameObject().GetComponent<FillingStone>()) {
        // The stone calls back after sinking, when the tile may already be destroyed, so the
        // callback holds a Ref it can test.
        engine::Ref<BrokenFloor> self(this);
        stone->Drop(transform().position(), [self] {
            if (self) {
                self->OnFilled();
            }
        });
    }
}

void BrokenFloor::OnFilled() {
    isBroken = false;
    filledTimes += 1;
    Show(filledSprite);
    MusicMgr::Instance().PlaySound("FloorFill", false);
    if (filledTimes == maxFilledTimes) {
        isFilled = true;
        Show(flatSprite);
        // Without its collider the tile gets no more trigger calls from it.
        if (auto* collider = GetComponent<engine::Collider2D>()) {
            engine::Destroy(*collider);
        }
    }
}
