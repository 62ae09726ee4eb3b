#pragma once

#include "engine/core/object.h"
#include "screens/base_gm.h"

// The game's developer panel: the log viewer switch and a group of ad and save-file actions.
class TestGM : public BaseGM {
  protected:
    void OnStart() override;

  private:
    static void ToggleLog();
    static void DeleteSave();

    engine::Ref<engine::GameObject> m_OtherGroup;
};
