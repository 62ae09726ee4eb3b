/*
 * Follows the pointer with a light circle and selects the frogs under it, each frame the game is
 * not paused. MoveLightCircle works in canvas units for display, while Select converts the same
 * pointer to world units for the overlap test. Select also stores whether the pointer is held in
 * isMoving, which drives the colour, the event and the last-operation time.
 */
#include "gameplay/focus_mgr.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "frame/event_center.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"

void FocusMgr::Fields(engine::FieldTable& t) {
    t.Add("selectRadius", &FocusMgr::selectRadius)
        .Add("upColor", &FocusMgr::upColor)
        .Add("downColor", &FocusMgr::downColor);
}

void FocusMgr::Update() {
    if (GameMgr::Instance().IsPaused()) {
        return;
    }
    engine::Vec2 pointer = engine::Engine::Current().input().pointerPosition();
    if (lightCircle) {
        MoveLightCircle(pointer);
        Select(pointer);
    }
    if (isMoving) {
        GameMgr::Instance().SetLastOperationTimie();
    }
}

void FocusMgr::MoveLightCircle(engine::Vec2 pointer) {
    engine::RectTransform* circle = lightCircle->rectTransform();
    engine::RectTransform* canvasRect =
        circle ? circle->rootCanvas() ? circle->rootCanvas()->rectTransform() : nullptr : nullptr;
    if (!circle || !canvasRect) {
        return;
    }
    const engine::Screen& screen = engine::Engine::Current().screen();
    auto width = static_cast<float>(screen.width);
    auto height = static_cast<float>(screen.height);
    engine::Vec2 size = canvasRect->GetComponent<engine::Canvas>()->size();
    engine::RectF rect = canvasRect->rect();
    // Shifts the origin to the screen's centre, scales to canvas units and clamps to the canvas:
    // on a 1920 wide screen with a 1280 wide canvas, pointer x 1440 gives 480 / 1920 * 1280 = 320.
    float x = std::clamp((pointer.x - width / 2) / width * size.x, -rect.w / 2, rect.w / 2);
    float y = std::clamp((pointer.y - height / 2) / height * size.y, -rect.h / 2, rect.h / 2);
    circle->SetLocalPosition({x, y, 0});
    // Select runs after this, so the colour shows the held state it stored on an earlier frame.
    lightCircle->color = isMoving ? downColor : upColor;
}

void FocusMgr::Select(engine::Vec2 pointer) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    engine::Vec3 world = camera->ScreenToWorldPoint(pointer);
    circlePos = {world.x, world.y, 0};
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll({world.x, world.y}, selectRadius)) {
        if (Frog* frog = collider->gameObject().GetComponent<Frog>()) {
            // Set on every overlapped frog, held or not; this loop does not clear frogs the circle
            // has left.
            frog->isSelected = true;
        }
    }
    isMoving = engine::Engine::Current().input().GetPointer();
    // Raised after the flags are set, so listeners see this frame's selection, and repeated every
    // frame while held.
    if (isMoving) {
        EventCenter::Instance().EventTrigger(EventName::SelectFrog);
    }
    bool inField = std::fabs(world.x) <= kFieldHalfWidth && std::fabs(world.y) <= kFieldHalfHeight;
    // Hides only the circle's object. Update checks the reference, not the active state, so
    // tracking goes on and the circle returns when the pointer re-enters the field.
    lightCircle->gameObject().SetActive(inField);
}
