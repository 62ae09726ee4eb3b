#include "screens/tutorial_panel.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "frame/event_center.h"

void TutorialPanel::ShowMe() {
    arrow = GetControl<engine::Image>("Arrow");
    pointer = GetControl<engine::Image>("Pointer");
    if (!arrow || !pointer) {
        engine::Debug::LogError("TutorialPanel needs the images Arrow and Pointer");
        return;
    }
    arrow->gameObject().SetActive(false);
    EventCenter::Instance().AddEventListener(EventName::SelectFrog,
                                             {this, &TutorialPanel::OnSelectFrog});
    listening_ = true;
    // Placed before its first frame is drawn.
    PointAtLevel();
}

void TutorialPanel::OnSelectFrog() {
    if (pointer) {
        pointer->gameObject().SetActive(false);
    }
    if (arrow) {
        arrow->gameObject().SetActive(true);
    }
    StopListening();
}

void TutorialPanel::LateUpdate() {
    if (!level) {
        level = engine::FindObjectOfType<GameMgr>();
    }
    bool paused = level && level->IsPaused();
    auto& group = gameObject().GetOrAddComponent<engine::CanvasGroup>();
    group.alpha = paused ? 0 : 1;
    PointAtLevel();
}

void TutorialPanel::PointAtLevel() {
    // The level's pieces stand in the world and the canvas scales otherwise than the camera,
    // so the hand and the arrow follow them through the camera, not a place on the canvas.
    engine::Camera* camera = engine::Camera::main();
    auto* panel = dynamic_cast<engine::RectTransform*>(&transform());
    if (!frog) {
        frog = engine::FindObjectOfType<Frog>();
    }
    if (!pond) {
        pond = engine::FindObjectOfType<WaterPool>();
    }
    if (!camera || !panel || !frog) {
        return;
    }
    auto onPanel = [camera, panel](const engine::Component& piece) {
        engine::Vec2 local =
            panel->ScreenToLocal(camera->WorldToScreenPoint(piece.transform().position()));
        return engine::Vec3{local.x, local.y, 0};
    };
    engine::Vec3 atFrog = onPanel(*frog);
    if (pointer) {
        // Its pivot is the fingertip.
        pointer->transform().SetLocalPosition(atFrog);
    }
    if (arrow && pond) {
        // Halfway along the hop the texts ask for, from the frog to the pond.
        arrow->transform().SetLocalPosition((atFrog + onPanel(*pond)) * 0.5F);
    }
}

void TutorialPanel::HideMe() {
    BasePanel::HideMe();
    StopListening();
}

void TutorialPanel::OnDestroy() {
    StopListening();
}

void TutorialPanel::StopListening() {
    if (listening_) {
        EventCenter::Instance().RemoveEventListener(EventName::SelectFrog,
                                                    {this, &TutorialPanel::OnSelectFrog});
        listening_ = false;
    }
}
