#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"

namespace engine {

enum class FitMode { Unconstrained, PreferredSize };
void from_json(const Json& j, FitMode& mode);

// Sizes its element to what its content needs: the preferred size of a grid layout group on
// the same object, else of a text label on it. Run by the canvas before the layout groups.
class ContentSizeFitter : public Component {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static void Fields(FieldTable& t);

    void Fit();
};

}  // namespace engine
