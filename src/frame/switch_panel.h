#pragma once

#include "frame/base_panel.h"

// The scene transition's cover: an iris ("Mask") that closes over the screen in 0.75 s and
// opens again in the next 0.75 s, over a backdrop ("BG") that takes every tap meanwhile.
class SwitchPanel : public BasePanel {
  public:
    void ShowMe() override;
};
