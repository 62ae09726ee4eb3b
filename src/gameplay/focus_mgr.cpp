/*
 * Converts the pointer into a light circle on the canvas, a steering target in the world and a
 * selection of frogs. Update moves the circle first and then calls Select, which sets the
 * circlePos and isMoving that the frog states read. Selection is a flag on the frog itself: Select
 * raises it, and the frog's LateUpdate drops it once the pointer is not held.
 */
#include "gameplay/focus_mgr.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "frame/base_panel.h"
#include "frame/event_center.h"
#include "frame/ui_manager.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"

void FocusMgr::Fields(engine::FieldTable& t) {
    t.Add("selectRadius", &FocusMgr::selectRadius)
        .Add("upColor", &FocusMgr::upColor)
        .Add("downColor", &FocusMgr::downColor);
}

// A panel counts once it is registered, not while it is still loading.
bool FocusMgr::LevelCovered() {
    return std::ranges::any_of(kCoveringPanels, [](std::string_view name) {
        return UIManager::Instance().GetPanel<BasePanel>(std::string(name)) != nullptr;
    });
}

engine::Vec3 FocusMgr::KeepInField(engine::Vec3 p, engine::Vec2 below, engine::Vec2 above) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return p;
    }
    const engine::Screen& screen = engine::Engine::Current().screen();
    engine::Vec3 low = camera->ScreenToWorldPoint(engine::Vec2{0, 0});
    engine::Vec3 high = camera->ScreenToWorldPoint(
        engine::Vec2{static_cast<float>(screen.width), static_cast<float>(screen.height)});
    // Bounds one axis. A view from -5 to 5 with margins of 1 gives -4 to 4. The low bound stops at
    // the middle and the high one never falls below the low one, so std::clamp gets an ordered
    // range even when the margins don't fit: margins of 7 give 0 to 0.
    auto keep = [](float v, float from, float to, float before, float after) {
        float lo = std::min(from + before, (from + to) / 2);
        return std::clamp(v, lo, std::max(lo, to - after));
    };
    return {keep(p.x, low.x, high.x, below.x, above.x), keep(p.y, low.y, high.y, below.y, above.y),
            p.z};
}

void FocusMgr::Update() {
    if (GameMgr::Instance().IsPaused() || LevelCovered()) {
        // A hold the level had ends here, so that no frog goes on following it.
        isMoving = false;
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
    // Pixels from the screen centre become canvas units, held within the canvas. On a screen 1920
    // wide with a canvas 960 wide, pointer x 1440 gives (1440 - 960) / 1920 * 960 = 240.
    float x = std::clamp((pointer.x - width / 2) / width * size.x, -rect.w / 2, rect.w / 2);
    float y = std::clamp((pointer.y - height / 2) / height * size.y, -rect.h / 2, rect.h / 2);
    circle->SetLocalPosition({x, y, 0});
    // isMoving still has last frame's value here, as Select updates it afterwards.
    lightCircle->color = isMoving ? downColor : upColor;
}

void FocusMgr::Select(engine::Vec2 pointer) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    // A pointer beyond the game view (in the letterbox, or out of the window while held) steers
    // towards the edge it left by and picks up no frog there.
    const engine::Screen& screen = engine::Engine::Current().screen();
    engine::Vec2 inside{std::clamp(pointer.x, 0.0F, static_cast<float>(screen.width)),
                        std::clamp(pointer.y, 0.0F, static_cast<float>(screen.height))};
    engine::Vec3 world = camera->ScreenToWorldPoint(inside);
    circlePos = {world.x, world.y, 0};
    // Clamping leaves a pointer within the view unchanged, so equality means it is inside. Frogs
    // are marked even when the pointer isn't held, which gives them a hover tint for the frame.
    if (inside == pointer) {
        for (engine::Collider2D* collider :
             engine::Physics2D::OverlapCircleAll({world.x, world.y}, selectRadius)) {
            if (Frog* frog = collider->gameObject().GetComponent<Frog>()) {
                frog->isSelected = true;
            }
        }
    }
    isMoving = engine::Engine::Current().input().GetPointer();
    if (isMoving) {
        EventCenter::Instance().EventTrigger(EventName::SelectFrog);
    }
    // Uses the unclamped pointer, so one beyond the view is judged where it really is and not at
    // the edge.
    engine::Vec3 pointed = camera->ScreenToWorldPoint(pointer);
    bool inField =
        std::fabs(pointed.x) <= kFieldHalfWidth && std::fabs(pointed.y) <= kFieldHalfHeight;
    // A lifted finger points nowhere: its circle goes with it.
    bool pointing = isMoving || !engine::Engine::Current().input().pointerIsTouch();
    lightCircle->gameObject().SetActive(inField && pointing);
}
