/*
 * Shows a pointer first and swaps it for an arrow at the first SelectFrog event, after which it
 * stops listening. Apart from that, LateUpdate matches the panel's visibility to the level's pause
 * state in each frame.
 */
#include "screens/tutorial_panel.h"

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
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
    // Set only after subscribing, so the early return above leaves nothing to remove.
    listening_ = true;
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
    // Searched again in each frame until a GameMgr is found.
    if (!level) {
        level = engine::FindObjectOfType<GameMgr>();
    }
    bool paused = level && level->IsPaused();
    auto& group = gameObject().GetOrAddComponent<engine::CanvasGroup>();
    // Alpha hides the panel while its object stays active, so this step keeps running and can show
    // it again.
    group.alpha = paused ? 0 : 1;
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
