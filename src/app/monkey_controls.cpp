#include "app/monkey_controls.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/simulated_ad_network.h"
#include "engine/platform/simulated_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_raycast.h"
#include "engine/ui/ui_walk.h"

namespace app {

namespace {

// Whether a component reacts to a press or a tap on its object.
bool TakesTaps(const engine::Component& c) {
    if (!c.isActiveAndEnabled()) {
        return false;
    }
    if (const auto* selectable = dynamic_cast<const engine::Selectable*>(&c)) {
        return selectable->IsInteractable();
    }
    return dynamic_cast<const engine::IPointerClickHandler*>(&c) != nullptr ||
           dynamic_cast<const engine::IPointerDownHandler*>(&c) != nullptr;
}

bool IsWithin(const engine::GameObject* object, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (&t->gameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

class Collect : public engine::UiVisitor {
  public:
    void Visit(engine::GameObject& object, const engine::UiNodeState& state) override {
        if (!state.interactable || !state.blocksRaycasts) {
            return;
        }
        for (const auto& c : object.components()) {
            if (TakesTaps(*c)) {
                found.push_back(&object);
                return;
            }
        }
    }
    std::vector<engine::GameObject*> found;
};

}  // namespace

std::vector<TappableControl> TappableControls(engine::Engine& engine) {
    std::vector<TappableControl> out;
    // An ad's page covers the game and takes every tap: while one is up, its close button is
    // all there is to tap (nothing at all while an interstitial counts down).
    if (auto* services = engine::platform::SimulatedPlatform::Find(engine)) {
        const engine::platform::AdScreen& ads = services->simulatedAds().screen();
        if (ads.showing()) {
            if (std::optional<engine::RectF> button = ads.closeButton()) {
                engine::Vec2 center{button->x + button->w / 2, button->y + button->h / 2};
                out.push_back({nullptr, center, *button, kAdCloseControl, ""});
            }
            return out;
        }
    }
    const engine::Screen& screen = engine.screen();
    for (engine::Canvas* canvas : engine::CanvasRegistry::Of(engine).InDrawOrder()) {
        Collect collect;
        engine::WalkUi(canvas->gameObject(), collect);
        for (engine::GameObject* object : collect.found) {
            auto* rect = dynamic_cast<engine::RectTransform*>(&object->transform());
            if (!rect) {
                continue;
            }
            engine::Vec2 center = engine::ScreenCenterOf(*rect);
            if (center.x < 0 || center.y < 0 || center.x >= static_cast<float>(screen.width) ||
                center.y >= static_cast<float>(screen.height)) {
                continue;
            }
            if (!IsWithin(engine::RaycastUi(engine, center).object, *object)) {
                continue;  // covered, or nothing there takes the ray
            }
            out.push_back({object, center, rect->screenRect(), object->name(), LabelOf(*object)});
        }
    }
    return out;
}

std::optional<TappableControl> ControlAt(engine::Engine& engine, engine::Vec2 at) {
    if (auto* services = engine::platform::SimulatedPlatform::Find(engine);
        services && services->simulatedAds().screen().showing()) {
        for (TappableControl& control : TappableControls(engine)) {
            if (control.rect.Contains(at)) {
                return std::move(control);
            }
        }
        return std::nullopt;
    }
    // The tap's events go where the ray lands, or to the nearest ancestor that handles them,
    // whether or not the control's centre is on top (a button half under a panel, or one
    // whose middle a mask clips, still takes a tap on the part that shows).
    engine::GameObject* hit = engine::RaycastUi(engine, at).object;
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        engine::GameObject& object = t->gameObject();
        if (!engine::events::HasHandler<engine::IPointerClickHandler>(object) &&
            !engine::events::HasHandler<engine::IPointerDownHandler>(object)) {
            continue;
        }
        const auto& components = object.components();
        if (std::none_of(components.begin(), components.end(),
                         [](const auto& c) { return TakesTaps(*c); })) {
            return std::nullopt;  // a control that ignores taps now
        }
        TappableControl control{&object, at, {at.x, at.y, 0, 0}, object.name(), LabelOf(object)};
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform())) {
            control.center = engine::ScreenCenterOf(*rect);
            control.rect = rect->screenRect();
        }
        return control;
    }
    return std::nullopt;
}

std::string LabelOf(engine::GameObject& object) {
    for (engine::Text* text : object.GetComponentsInChildren<engine::Text>()) {
        if (!text->text().empty()) {
            return text->text();
        }
    }
    return "";
}

std::string Describe(const TappableControl& control) {
    return control.label.empty() ? control.name : control.name + " \"" + control.label + "\"";
}

}  // namespace app
