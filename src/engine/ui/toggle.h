#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

// A switch: a click flips isOn and calls onValueChanged with the new value. The graphic
// (a check mark, a knob) shows only while on. In a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    static void Fields(FieldTable& t);

    bool isOn() const { return isOn_; }
    // Calls onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// Toggles of which at most one is on; with allowSwitchOff false, a click on the one that is
// on leaves it on.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    static void Fields(FieldTable& t);

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns the others off, telling their listeners.
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    bool AnyOtherOn(const Toggle& toggle) const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
