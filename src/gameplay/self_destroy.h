#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

// Removes its object `time` seconds of game time after it starts. Content fields: time.
class SelfDestroy : public engine::Component {
  public:
    static void Fields(engine::FieldTable& t);

    void SelfDestruction();

    float time = 0.4F;

  protected:
    void Start() override;

  private:
    engine::Routine DestroyLater();
};
