#pragma once

#include "engine/core/component.h"

// The level-select scene's controller: shows the level strip and starts the menu music.
class Main : public engine::Component {
  protected:
    void Awake() override;
    void Start() override;
};
