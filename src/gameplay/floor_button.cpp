/*
 * Weighs the objects on a plate as trigger events arrive. Entering and leaving edit massList,
 * compare the new total with the old isPressed so that a sound plays only when the state flips,
 * and then call Refresh, which stores the new state and updates the sprite and label.
 */
#include "gameplay/floor_button.h"

#include <algorithm>
#include <string>

#include "engine/core/fields.h"
#include "engine/physics/collider2d.h"
#include "frame/music_mgr.h"
#include "gameplay/gameplay_outlets.h"

void FloorButton::Fields(engine::FieldTable& t) {
    t.Add("maxMass", &FloorButton::maxMass)
        .Add("maxMassTxt", &FloorButton::maxMassTxt)
        .Add("upBtn", &FloorButton::upBtn)
        .Add("downBtn", &FloorButton::downBtn);
}

void FloorButton::Start() {
    btnRenderer = GetComponent<engine::SpriteRenderer>();
    if (btnRenderer) {
        btnRenderer->sprite = upBtn;
    }
    if (maxMassTxt) {
        maxMassTxt->SetText(std::to_string(maxMass));
    }
}

void FloorButton::AddFrog(MassObj* obj) {
    engine::Ref<MassObj> ref(obj);
    // An object is listed once, so a repeated enter doesn't count its mass twice.
    if (obj && std::find(massList.begin(), massList.end(), ref) == massList.end()) {
        massList.push_back(ref);
    }
}

void FloorButton::RemoveFrog(MassObj* obj) {
    auto it = std::find(massList.begin(), massList.end(), engine::Ref<MassObj>(obj));
    if (it != massList.end()) {
        massList.erase(it);
    }
}

std::int32_t FloorButton::FrogsTotalMass() const {
    std::int32_t total = 0;
    for (const auto& obj : massList) {
        // A Ref whose object is gone weighs nothing.
        if (obj) {
            total += obj->Mass();
        }
    }
    return total;
}

void FloorButton::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* obj = other.gameObject().GetComponent<MassObj>();
    if (!obj) {
        return;
    }
    AddFrog(obj);
    // isPressed still holds the state from before this object, so Refresh must come after this
    // test. With maxMass 3, an object of mass 1 is silent; adding one of mass 2 makes 3 and plays
    // the sound.
    if (!isPressed && FrogsTotalMass() >= maxMass) {
        MusicMgr::Instance().PlaySound("FloorBtnDown", false);
        GameplayOutlets::Current().VibrateIfOn(kVibration);
    }
    Refresh();
}

void FloorButton::OnTriggerExit2D(engine::Collider2D& other) {
    auto* obj = other.gameObject().GetComponent<MassObj>();
    if (!obj) {
        return;
    }
    RemoveFrog(obj);
    if (isPressed && FrogsTotalMass() < maxMass) {
        MusicMgr::Instance().PlaySound("FloorBtnUp", false);
    }
    Refresh();
}

void FloorButton::Refresh() {
    isPressed = FrogsTotalMass() >= maxMass;
    if (btnRenderer) {
        btnRenderer->sprite = isPressed ? downBtn : upBtn;
    }
    if (maxMassTxt) {
        // The label sinks to height 0 with the plate and returns to kLabelRaise when it comes up.
        maxMassTxt->transform().SetLocalPosition({0, isPressed ? 0 : kLabelRaise, 0});
    }
}
