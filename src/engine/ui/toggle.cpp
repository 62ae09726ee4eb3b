/*
 * Keeps a switch, its graphic and the other switches of its group in step. Clicks and both setters
 * end in Set, which may refuse to switch off, stores the value, lets the group turn the others
 * off, and then updates the graphic and the listeners. A group knows a toggle only while it is
 * registered, which follows enabling, disabling and SetGroup.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/ui/graphic.h"

namespace engine {

void Toggle::Fields(FieldTable& t) {
    Selectable::Fields(t);
    // Loading goes through the silent setter, so reading a saved value does not call
    // onValueChanged.
    t.Add("isOn", &Toggle::SetIsOnWithoutNotify)
        .Add("graphic", &Toggle::graphic)
        .Add("group", &Toggle::group_);
}

void ToggleGroup::Fields(FieldTable& t) {
    t.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) {
        old->Unregister(*this);
    }
    group_ = group;
    // A disabled toggle only remembers its group here; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) {
        UpdateGraphic();
        return;
    }
    ToggleGroup* g = group_.get();
    // The group's one toggle that is on stays on unless the group allows none.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled() && !g->AnyOtherOn(*this)) {
        return;
    }
    // Stored before the group is told: when B replaces A, A's own Set(false) looks for another
    // toggle that is on and must find B, or A would refuse to go off.
    isOn_ = on;
    if (on && g && isActiveAndEnabled()) {
        g->NotifyToggleOn(*this);
    }
    UpdateGraphic();
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) {
        g->SetRendererAlpha(isOn_ ? 1.0F : 0.0F);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->Register(*this);
    }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) {
        g->Unregister(*this);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::none_of(toggles_.begin(), toggles_.end(),
                     [&](const Ref<Toggle>& r) { return r.get() == &toggle; })) {
        toggles_.emplace_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Works on a copy, because a listener may enable, disable or regroup toggles and so change
    // toggles_ during the loop.
    auto toggles = toggles_;
    for (const auto& r : toggles) {
        Toggle* other = r.get();
        if (other && other != &toggle && other->isOn()) {
            other->SetIsOnWithoutNotify(false);
            other->onValueChanged.Invoke(false);
        }
    }
}

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
    return std::any_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) {
        return r.get() && r.get() != &toggle && r->isOn();
    });
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const auto& r : toggles_) {
        if (Toggle* t = r.get(); t && t->isOn()) {
            return t;
        }
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    bool allowed = allowSwitchOff;
    // Set would otherwise refuse to turn off the last toggle that is on, so the rule is lifted for
    // the loop and restored after it.
    allowSwitchOff = true;
    auto toggles = toggles_;
    for (const auto& r : toggles) {
        if (Toggle* t = r.get(); t && t->isOn()) {
            t->SetIsOnWithoutNotify(false);
            t->onValueChanged.Invoke(false);
        }
    }
    allowSwitchOff = allowed;
}

}  // namespace engine
