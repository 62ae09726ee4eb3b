#pragma once

namespace app_test {

// A start-up scene that holds one button and nothing else: the smallest screen a player (or
// the monkey) can tap.
inline constexpr const char* kButtonScene = R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [{"name": "PlayBtn", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 120]}, {"type": "Image"},
        {"type": "Button"}]}]}]})";

}  // namespace app_test
