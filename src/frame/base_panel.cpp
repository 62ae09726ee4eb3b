/*
 * Fills a panel's name index from its active child controls and stops its tweens on hiding. Awake
 * runs Discover once per control type, and every pass adds to the same controlDic, which
 * GetControl later searches by name and type. Click and toggle listeners pass the object's name on
 * to the panel's virtual handlers.
 */
#include "frame/base_panel.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

template <class T>
void BasePanel::Discover() {
    for (T* control : gameObject().GetComponentsInChildren<T>()) {
        std::string name = control->name();
        // An object with both a Button and an Image gets two entries under one name; GetControl
        // tells them apart by cast.
        controlDic[name].emplace_back(control);
        if constexpr (std::is_same_v<T, engine::Button>) {
            control->onClick.AddListener(engine::Action([this, name] { OnClick(name); }));
        } else if constexpr (std::is_same_v<T, engine::Toggle>) {
            control->onValueChanged.AddListener(
                engine::ActionOf<bool>([this, name](bool value) { OnValueChanged(name, value); }));
        }
    }
}

void BasePanel::Awake() {
    Discover<engine::Button>();
    Discover<engine::Image>();
    Discover<engine::Text>();
    Discover<engine::Toggle>();
    Discover<engine::Slider>();
    Discover<engine::ScrollRect>();
    Discover<engine::InputField>();
    rectTransform_ = dynamic_cast<engine::RectTransform*>(&transform());
}

void BasePanel::HideMe() {
    for (auto& tween : tweenList) {
        tween.Pause();
        tween.Kill(false);
    }
    // Emptied so that a second hide does not touch killed tweens.
    tweenList.clear();
}
