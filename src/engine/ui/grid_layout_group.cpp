/*
 * Arranges the active children of an element in equal cells. GridSize decides the columns and rows
 * from the child count, the constraint and, for a flexible grid, the room in the rectangle.
 * PreferredSize turns that count into a size that a fitter can apply, and Layout uses the same
 * count to place the children, so both agree as long as the rectangle does not change in between.
 * Nothing is cached: each call collects the children again.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Rounds up, so a partly filled line counts as a line: 7 children in 3 columns need (7 + 2) / 3 =
// 3 rows.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

// n cells have only n - 1 gaps, so one gap is added to the space before dividing by cell plus gap:
// space 320, cell 100 and gap 10 give 330 / 110 = 3. The small addition keeps an exact fit from
// being rounded down to one less. The result is at least 1, even when the space is negative.
int CountFitting(float space, float cell, float gap) {
    if (cell + gap <= 0) {
        return 1;
    }
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001F) / (cell + gap))));
}

}  // namespace

void from_json(const Json& j, RectOffset& offset) {
    if (j.is_array()) {
        std::vector<float> v = j.get<std::vector<float>>();
        // The array form is read as left, right, top, bottom; missing entries become 0 and extra
        // ones are dropped.
        v.resize(4, 0);
        offset = {v[0], v[1], v[2], v[3]};
        return;
    }
    if (!j.is_object()) {
        throw ContentError("expected {\"left\", \"right\", \"top\", \"bottom\"}");
    }
    offset = {j.value("left", 0.0F), j.value("right", 0.0F), j.value("top", 0.0F),
              j.value("bottom", 0.0F)};
}

void from_json(const Json& j, GridCorner& corner) {
    ReadEnum(j, corner,
             {{"UpperLeft", GridCorner::UpperLeft},
              {"UpperRight", GridCorner::UpperRight},
              {"LowerLeft", GridCorner::LowerLeft},
              {"LowerRight", GridCorner::LowerRight}});
}

void from_json(const Json& j, GridAxis& axis) {
    ReadEnum(j, axis, {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
}

void from_json(const Json& j, GridConstraint& constraint) {
    ReadEnum(j, constraint,
             {{"Flexible", GridConstraint::Flexible},
              {"FixedColumnCount", GridConstraint::FixedColumnCount},
              {"FixedRowCount", GridConstraint::FixedRowCount}});
}

void GridLayoutGroup::Fields(FieldTable& t) {
    t.Add("padding", &GridLayoutGroup::padding)
        .Add("cellSize", &GridLayoutGroup::cellSize)
        .Add("spacing", &GridLayoutGroup::spacing)
        .Add("startCorner", &GridLayoutGroup::startCorner)
        .Add("startAxis", &GridLayoutGroup::startAxis)
        .Add("childAlignment", &GridLayoutGroup::childAlignment)
        .Add("constraint", &GridLayoutGroup::constraint)
        .Add("constraintCount", &GridLayoutGroup::constraintCount);
}

RectTransform* GridLayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

// Tests activeSelf, so a child's own switch decides even while a parent is inactive. Children left
// out take no cell, and the later ones move up.
std::vector<RectTransform*> GridLayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        if (rt && child->gameObject().activeSelf() && !child->gameObject().isDestroyPending()) {
            out.push_back(rt);
        }
    }
    return out;
}

std::pair<int, int> GridLayoutGroup::GridSize() const {
    const RectTransform* rt = rectTransform();
    int n = static_cast<int>(LaidOutChildren().size());
    if (!rt || n == 0) {
        return {0, 0};
    }
    RectF r = rt->rect();
    // A count of zero or less is treated as 1, which keeps the divisions here and in Layout from
    // having a zero divisor.
    int count = std::max(1, constraintCount);
    int cols = 1;
    int rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = count;
        rows = CeilDiv(n, cols);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        cols = CeilDiv(n, rows);
    } else if (startAxis == GridAxis::Horizontal) {
        cols = CountFitting(r.w - padding.left - padding.right, cellSize.x, spacing.x);
        rows = CeilDiv(n, cols);
    } else {
        rows = CountFitting(r.h - padding.top - padding.bottom, cellSize.y, spacing.y);
        cols = CeilDiv(n, rows);
    }
    // A grid with fewer children than a full line takes only what they need.
    if (startAxis == GridAxis::Horizontal) {
        // Six children with a fixed row count of 4 first give 2 columns; filled horizontally they
        // need only 3 rows, so rows drops from 4 to 3. The bounds are valid because n is at least
        // 1 here.
        cols = std::clamp(cols, 1, n);
        rows = std::clamp(rows, 1, CeilDiv(n, cols));
    } else {
        rows = std::clamp(rows, 1, n);
        cols = std::clamp(cols, 1, CeilDiv(n, rows));
    }
    return {cols, rows};
}

// A flexible grid counts its cells from the current rectangle, so its preferred size depends on
// the present size along the start axis. With no children only the padding remains.
Vec2 GridLayoutGroup::PreferredSize() const {
    auto [cols, rows] = GridSize();
    auto span = [](int count, float cell, float gap) {
        return count > 0 ? static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap
                         : 0.0F;
    };
    return {padding.left + padding.right + span(cols, cellSize.x, spacing.x),
            padding.top + padding.bottom + span(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::Layout() {
    RectTransform* rt = rectTransform();
    std::vector<RectTransform*> children = LaidOutChildren();
    if (!rt || children.empty()) {
        return;
    }
    auto [cols, rows] = GridSize();
    RectF r = rt->rect();
    Vec2 needed{static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
                static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    // Negative when the cells need more room than there is; a centred grid then overhangs both
    // sides equally.
    Vec2 free{r.w - padding.left - padding.right - needed.x,
              r.h - padding.top - padding.bottom - needed.y};
    Vec2 align = AnchorFraction(childAlignment);
    // Measured from the top-left corner of the rectangle, y downwards.
    float startX = padding.left + free.x * align.x;
    // The vertical fraction is turned round because y runs downwards here.
    float startY = padding.top + free.y * (1 - align.y);
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (std::size_t i = 0; i < children.size(); ++i) {
        int index = static_cast<int>(i);
        // Child 4 in a grid of 3 columns and 2 rows lands in column 1, row 1 when filled
        // horizontally, and in column 2, row 0 when filled vertically.
        int col = startAxis == GridAxis::Horizontal ? index % cols : index / rows;
        int row = startAxis == GridAxis::Horizontal ? index / cols : index % rows;
        // Mirrors the column, so in 3 columns the first child goes to column 2 and a partly filled
        // row leaves its empty cells on the left.
        if (fromRight) {
            col = cols - 1 - col;
        }
        if (fromBottom) {
            row = rows - 1 - row;
        }
        float x = startX + static_cast<float>(col) * (cellSize.x + spacing.x);
        float y = startY + static_cast<float>(row) * (cellSize.y + spacing.y);
        RectTransform& child = *children[i];
        Vec2 pivot = child.pivot();
        // With both anchors on the parent's top-left corner, the size delta is the child's size
        // itself and the position is an offset from that corner. The child's own anchors, size and
        // position are overwritten; its pivot is kept.
        child.SetAnchorMin({0, 1});
        child.SetAnchorMax({0, 1});
        child.SetSizeDelta(cellSize);
        // The anchored position is that of the pivot, with y upwards, hence the minus: a 100 by
        // 100 cell at x 10, y 20 with a centred pivot gets (60, -70).
        child.SetAnchoredPosition({x + cellSize.x * pivot.x, -(y + cellSize.y * (1 - pivot.y))});
    }
}

}  // namespace engine
