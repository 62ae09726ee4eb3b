/*
 * Hands the interface component types to the registry passed in, one Register call per name, and
 * keeps no state of its own. The list is written by hand, so a new component type needs its own
 * line here.
 */
#include "engine/ui/register_ui.h"

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Selectable>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<ToggleGroup>();
    registry.Register<Slider>();
    registry.Register<ScrollRect>();
    registry.Register<InputField>();
    registry.Register<Mask>();
    // A second name for the same type: content that says RectMask2D gets a Mask, with the same
    // field and the same clipping to a rectangle.
    registry.Register<Mask>("RectMask2D");
    registry.Register<GridLayoutGroup>();
    registry.Register<ContentSizeFitter>();
    registry.Register<EventSystem>();
    registry.Register<EventTrigger>();
}

}  // namespace engine
