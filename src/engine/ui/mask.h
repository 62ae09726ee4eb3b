#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"

namespace engine {

// Clips its children to its rectangle: they are drawn only inside it, and the pointer
// reaches them only inside it. Its own graphic is drawn unless showMaskGraphic is false.
class Mask : public Component {
  public:
    bool showMaskGraphic = true;

    static void Fields(FieldTable& t);
};

}  // namespace engine
