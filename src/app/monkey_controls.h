#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// An interface control that would take a tap now: usable, on screen and on top where its
// centre is, so that a tap there reaches it.
struct TappableControl {
    engine::GameObject* object = nullptr;  // none for the close button of an ad's page
    engine::Vec2 center;
    engine::RectF rect;  // pixels
    // The object's name, and the text of its label when it has one.
    std::string name;
    std::string label;
};

// The name the close button of an ad's page goes by (it is no object of the game's).
inline constexpr const char* kAdCloseControl = "AdCloseButton";

// The controls a tap would reach now, the close button of an ad's page among them.
std::vector<TappableControl> TappableControls(engine::Engine& engine);

// The control a tap at `at` (pixels) would reach now, if any.
std::optional<TappableControl> ControlAt(engine::Engine& engine, engine::Vec2 at);

// The first text under `object`, its label, or empty.
std::string LabelOf(engine::GameObject& object);

// The name, and the label in quotes when there is one.
std::string Describe(const TappableControl& control);

}  // namespace app
