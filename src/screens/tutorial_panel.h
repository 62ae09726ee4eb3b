#pragma once

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "frame/base_panel.h"

// The tutorial: a pointing hand until the player first holds the pointer, then an arrow.
class TutorialPanel : public BasePanel {
  public:
    void ShowMe() override;
    void HideMe() override;
    void OnSelectFrog();

  protected:
    void OnDestroy() override;

  private:
    void StopListening();

    engine::Ref<engine::Image> arrow, pointer;
    bool listening_ = false;
};
