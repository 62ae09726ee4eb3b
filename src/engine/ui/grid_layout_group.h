#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    constexpr bool operator==(const RectOffset&) const = default;
};
// {"left", "right", "top", "bottom"} or [left, right, top, bottom].
void from_json(const Json& j, RectOffset& offset);

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
void from_json(const Json& j, GridCorner& corner);
void from_json(const Json& j, GridAxis& axis);
void from_json(const Json& j, GridConstraint& constraint);

// Places its active children in a grid of cellSize cells, spacing apart, inside its
// rectangle less the padding: from startCorner, filling rows first (startAxis Horizontal) or
// columns first. The grid as a whole sits in the free space by childAlignment. The canvas
// lays it out every frame; Layout() does it at once.
class GridLayoutGroup : public Component {
  public:
    RectOffset padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    static void Fields(FieldTable& t);

    void Layout();
    // The size the grid needs for its children, in canvas units.
    Vec2 PreferredSize() const;
    // Columns and rows the children take at the current size.
    std::pair<int, int> GridSize() const;

  private:
    std::vector<RectTransform*> LaidOutChildren() const;
    RectTransform* rectTransform() const;
};

}  // namespace engine
