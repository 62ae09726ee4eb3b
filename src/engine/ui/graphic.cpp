/*
 * Holds what interface graphics share: the element's rectangle serves both as hit area and as
 * drawing area, and Draw works out the final colour before handing over to the subclass's OnDraw.
 */
#include "engine/ui/graphic.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::Fields(FieldTable& t) {
    t.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    if (!rectTransform()) {
        Debug::LogWarning("\"" + name() +
                          "\": an interface graphic needs a RectTransform; it will not be drawn");
    }
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

// The group alpha scales opacity only, not the colour channels: alpha 0.8, tint alpha 0.5,
// renderer alpha 1 and group alpha 0.5 give 0.2.
Color Graphic::FinalColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
            color.a * tint_.a * rendererAlpha_ * groupAlpha};
}

bool Graphic::Raycast(Vec2 screen) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->screenRect().Contains(screen);
}

void Graphic::Draw(const UiDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    Color c = FinalColor(context.alpha);
    // Skips drawing only; Raycast ignores colour, so a fully transparent graphic can still be hit.
    if (c.a <= 0) {
        return;
    }
    OnDraw(context, rt->screenRect(), c);
}

}  // namespace engine
