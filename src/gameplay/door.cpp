/*
 * Opens or closes a door by polling its buttons in Update. The collider also serves as memory of
 * the last frame: if it is still enabled when the door should be open, the door is opening now,
 * and SpawnEffect adds the smoke.
 */
#include "gameplay/door.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "frame/res_mgr.h"
#include "gameplay/floor_button.h"

void Door::Fields(engine::FieldTable& t) {
    t.Add("pressToOpen", &Door::pressToOpen)
        .Add("openedSprite", &Door::openedSprite)
        .Add("closedSprite", &Door::closedSprite)
        .Add("buttons", &Door::buttons);
}

void Door::Start() {
    col2D = GetComponent<engine::Collider2D>();
    spRenderer = GetComponent<engine::SpriteRenderer>();
    if (spRenderer) {
        spRenderer->sprite = closedSprite;
        defaultLayer = spRenderer->sortingOrder;
    }
}

void Door::Update() {
    // One pressed button decides and ends the loop. With pressToOpen false and nothing pressed,
    // the door is open. If there is no live button, isOpened keeps its value.
    for (const auto& button : buttons) {
        if (!button) {
            continue;
        }
        if (button->IsPressed()) {
            isOpened = pressToOpen;
            break;
        }
        isOpened = !pressToOpen;
    }
    if (isOpened) {
        // Has to come before the collider is disabled below, or the smoke would never appear.
        if (col2D && col2D->enabled()) {
            SpawnEffect();
        }
        if (spRenderer) {
            spRenderer->sprite = openedSprite;
            spRenderer->sortingOrder = defaultLayer - 1;
        }
        if (col2D) {
            col2D->SetEnabled(false);
        }
    } else {
        if (spRenderer) {
            spRenderer->sprite = closedSprite;
            spRenderer->sortingOrder = defaultLayer;
        }
        if (col2D) {
            col2D->SetEnabled(true);
        }
    }
}

void Door::SpawnEffect() {
    engine::GameObject* smoke = ResMgr::Instance().Load<engine::GameObject>("Effect/DoorSmoke");
    if (!smoke) {
        return;
    }
    smoke->transform().SetParent(&transform(), true);
    smoke->transform().SetLocalPosition({0, 0, 0});
    // The object's name picks the smoke's rotation, so renaming a door can change it; "Ver" wins
    // if both parts occur, and with neither the effect keeps its own.
    const std::string& name = gameObject().name();
    if (name.find("Ver") != std::string::npos) {
        smoke->transform().SetLocalRotation(0);
    } else if (name.find("Hor") != std::string::npos) {
        smoke->transform().SetLocalRotation(90);
    }
}
