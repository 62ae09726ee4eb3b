#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Frog;

// A tree stump on which frogs pile up, the heaviest at the bottom, each drawn over the one
// below it.
class Stump : public engine::Component {
  public:
    static constexpr const char* kStackLayer = "Frog";
    static constexpr const char* kFloorLayer = "Enviroment";

    void AddFrog(Frog* frog);
    void RemoveFrog(Frog* frog);
    void UpdateFrogStack();

    // Bottom first after each rebuild.
    const std::vector<engine::Ref<Frog>>& FrogList() const { return frogList; }

  private:
    std::vector<engine::Ref<Frog>> frogList;
};
