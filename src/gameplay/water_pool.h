#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

class Frog;

// The level's pond: takes in the frogs that land in it and plays the win display with the
// display frogs under its child "Frogs".
class WaterPool : public engine::Component {
  public:
    static constexpr const char* kFrogsChild = "Frogs";
    static constexpr float kShowDelay = 1;
    static constexpr float kPopScale = 0.7F;
    static constexpr float kHopHeight = 0.5F;
    static constexpr float kHopTime = 0.35F;
    static constexpr float kNextFrogDelay = 0.1F;

    // The pond whose collider contains `point` (world), or null.
    static WaterPool* At(engine::Vec2 point);

    void TakingFrog(Frog* frog);
    engine::Routine ShowFrogCoroutine();
    void ShowFrog();

    const std::vector<engine::Ref<engine::Transform>>& DisplayFrogs() const { return frogs; }

  protected:
    void Start() override;

  private:
    engine::Ref<engine::Transform> frogParentObj;
    std::vector<engine::Ref<engine::Transform>> frogs;
};

// Spawns a fresh copy of the effect template `path` at `position` (world); null when there is
// no such template.
engine::GameObject* SpawnEffect(const char* path, engine::Vec3 position);
