/*
 * Sizes the backdrop and the mask to the panel's current rectangle and starts the mask's closing
 * and opening tween.
 */
#include "frame/switch_panel.h"

#include "engine/core/log.h"
#include "engine/tween/rect_tweens.h"
#include "engine/ui/image.h"

void SwitchPanel::ShowMe() {
    auto* mask = GetControl<engine::Image>("Mask");
    auto* bg = GetControl<engine::Image>("BG");
    engine::RectTransform* self = rectTransform();
    if (!mask || !bg || !self) {
        engine::Debug::LogError("SwitchPanel needs the images \"Mask\" and \"BG\"");
        return;
    }
    engine::RectF rect = self->rect();
    engine::Vec2 size{rect.w, rect.h};
    bg->rectTransform()->SetSizeDelta(size);
    mask->rectTransform()->SetSizeDelta(size * 1.5F);
    // The second yoyo loop plays the shrink backwards: a 1000 by 600 panel's mask goes from 1500
    // by 900 to nothing, then back.
    tweenList.push_back(engine::DoSizeDelta(*mask->rectTransform(), {0, 0}, 0.75F)
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(2, engine::LoopType::Yoyo));
}
