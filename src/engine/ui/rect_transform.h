#pragma once

#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/painter.h"

namespace engine {

class Canvas;

// How points of a rect transform's local space land on the game view: a scale and an offset
// (rotation is not part of interface layout).
struct ScreenMapping {
    Vec2 offset;
    Vec2 scale{1, 1};

    Vec2 Apply(Vec2 local) const {
        return {offset.x + local.x * scale.x, offset.y + local.y * scale.y};
    }
    Vec2 Invert(Vec2 screen) const;
    RectF Apply(const RectF& local) const;
    RectF Invert(const RectF& screen) const;
    // This mapping after `inner`: inner's space into ours, then onto the screen.
    ScreenMapping Then(Vec2 position, Vec2 innerScale) const {
        return {Apply(position), {scale.x * innerScale.x, scale.y * innerScale.y}};
    }
};

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Bottom, Top };

// The transform of an interface element: a rectangle laid out inside its parent's rectangle.
// The anchors (0 to 1 of the parent's rectangle) give the reference corners; sizeDelta is the
// size beyond the anchors' span, anchoredPosition the pivot's offset from the anchors'
// reference point. Transform::localPosition is kept as the pivot's position relative to the
// parent's pivot, so moving the element through localPosition (a tween) moves it, and
// setting anchoredPosition moves localPosition.
class RectTransform : public Transform {
  public:
    static void Fields(FieldTable& t);

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v);
    // Includes any move made through localPosition since the layout last saw it.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v);
    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);

    // Makes the rectangle `size` long along `axis`, whatever the anchors' span.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, `size` long from it.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    // Anchors spanning the whole parent and no offsets: fills it.
    void Stretch();

    // The rectangle in local units, relative to the pivot.
    RectF rect() const;
    // In canvas units (pixels over the canvas's scale factor), origin at the view's bottom left.
    RectF canvasRect() const;
    // In pixels of the game view, origin bottom left.
    RectF screenRect() const;
    ScreenMapping screenMapping() const;
    Vec2 ScreenToLocal(Vec2 screen) const { return screenMapping().Invert(screen); }

    // The outermost canvas this element is drawn by, or null.
    Canvas* rootCanvas() const;
    // True for a canvas's own rect transform that is not inside another interface element.
    bool isCanvasRoot() const;

    // Writes localPosition from the layout (the canvas does it for its elements every frame);
    // a move made through localPosition meanwhile is kept.
    void SyncLocalPosition();

  private:
    RectF ParentRect() const;
    Vec2 AnchorReference() const;

    Vec2 anchorMin_{0.5F, 0.5F};
    Vec2 anchorMax_{0.5F, 0.5F};
    Vec2 pivot_{0.5F, 0.5F};
    Vec2 anchored_;
    Vec2 sizeDelta_{100, 100};
    // The localPosition last written from the layout; a difference is a move from outside.
    Vec2 written_;
};

}  // namespace engine
