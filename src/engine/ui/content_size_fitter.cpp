/*
 * Resizes an element to the preferred size of a grid on the same object, or of a text when there
 * is no grid, along the axes whose fit mode asks for it.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/fields.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void from_json(const Json& j, FitMode& mode) {
    ReadEnum(
        j, mode,
        {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});
}

void ContentSizeFitter::Fields(FieldTable& t) {
    t.Add("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Add("verticalFit", &ContentSizeFitter::verticalFit);
}

// Does nothing when the transform is not a RectTransform, when both axes are unconstrained, or
// when there is no content to measure.
void ContentSizeFitter::Fit() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)) {
        return;
    }
    Vec2 preferred;
    if (const auto* grid = GetComponent<GridLayoutGroup>()) {
        preferred = grid->PreferredSize();
    } else if (const auto* text = GetComponent<Text>()) {
        std::optional<Vec2> size = text->preferredSize();
        if (!size) {
            return;  // nothing to measure with (no render system): keep the authored size
        }
        preferred = *size;
    } else {
        return;
    }
    // Both sizes were measured before either is written, so the height below belongs to the width
    // the element had on entry.
    if (horizontalFit == FitMode::PreferredSize) {
        rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
    }
    if (verticalFit == FitMode::PreferredSize) {
        rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
    }
}

}  // namespace engine
