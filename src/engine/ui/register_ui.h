#pragma once

namespace engine {

class ComponentRegistry;

// Makes every interface component type nameable in content: RectTransform, Canvas,
// CanvasGroup, Image, Text, Selectable, Button, Toggle, ToggleGroup, Slider, ScrollRect,
// InputField, Mask (also as RectMask2D), GridLayoutGroup, ContentSizeFitter, EventSystem and
// EventTrigger.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
