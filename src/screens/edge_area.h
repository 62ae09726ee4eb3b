#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"

// An edge area of the level strip: while the pointer is over it the level select moves the
// strip that way. It binds its object's pointer enter and exit to the MainPanel above it, and
// hands a tap on it to the cell below.
class EdgeArea : public engine::Component {
  public:
    // "Left" or "Right".
    std::string side = "Left";

    static void Fields(engine::FieldTable& t);

  protected:
    void Start() override;
};
