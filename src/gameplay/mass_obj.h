#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"

// Something that weighs: frogs and snails. Stumps, buttons and fragile floors read its mass.
class MassObj : public engine::Component {
  public:
    static void Fields(engine::FieldTable& t);

    std::int32_t Mass() const { return mass; }

    std::int32_t mass = 1;
};
