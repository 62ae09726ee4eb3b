#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"

// A stone that sinks into the first floor tile whose trigger it reaches, and fills it.
class FillingStone : public engine::Component {
  public:
    static constexpr float kSinkTime = 0.5F;

    // Sinks into the tile at `position`; `action` runs when it has sunk, then the stone goes.
    void Drop(engine::Vec3 position, std::function<void()> action);
    bool Dropped() const { return dropped_; }

  protected:
    void Start() override;

  private:
    engine::Ref<engine::Collider2D> m_collider;
    bool dropped_ = false;
};
