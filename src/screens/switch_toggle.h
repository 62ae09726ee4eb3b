#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/toggle.h"

// Shows a toggle's on look or its off look: two child objects, one shown at a time.
class SwitchToggle : public engine::Component {
  public:
    engine::Ref<engine::GameObject> onObj;
    engine::Ref<engine::GameObject> offObj;

    static void Fields(engine::FieldTable& t);

    void OnSwitch(bool isOn);

  protected:
    void Start() override;

  private:
    engine::Ref<engine::Toggle> toggle;
};
