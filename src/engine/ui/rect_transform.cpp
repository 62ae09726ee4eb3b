/*
 * Computes where interface elements lie and keeps the base transform's local position in step.
 * Rectangles and screen mappings are worked out on demand by climbing the parents to a canvas root
 * or a plain transform, so they follow the current parent size. Setters store their value and end
 * in SyncLocalPosition, which writes localPosition and notes it in written_. The difference
 * between those two is how a move from outside is recognised and kept.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// A zero scale cannot be inverted; the coordinate becomes 0 instead of infinite.
float Divide(float v, float d) {
    return d == 0 ? 0.0F : v / d;
}

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// Sorts the corners, so a negative scale still yields a rectangle with positive width and height.
RectF Bounds(Vec2 a, Vec2 b) {
    float x0 = std::min(a.x, b.x);
    float y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

const Canvas* CanvasOn(const Transform& t) {
    return t.gameObject().GetComponent<Canvas>();
}

}  // namespace

Vec2 ScreenMapping::Invert(Vec2 screen) const {
    return {Divide(screen.x - offset.x, scale.x), Divide(screen.y - offset.y, scale.y)};
}

RectF ScreenMapping::Apply(const RectF& local) const {
    return Bounds(Apply(Vec2{local.x, local.y}), Apply(Vec2{local.x + local.w, local.y + local.h}));
}

RectF ScreenMapping::Invert(const RectF& screen) const {
    return Bounds(Invert(Vec2{screen.x, screen.y}),
                  Invert(Vec2{screen.x + screen.w, screen.y + screen.h}));
}

void RectTransform::Fields(FieldTable& t) {
    t.Add("anchorMin", &RectTransform::SetAnchorMin)
        .Add("anchorMax", &RectTransform::SetAnchorMax)
        .Add("pivot", &RectTransform::SetPivot)
        .Add("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Add("sizeDelta", &RectTransform::SetSizeDelta)
        .Add("offsetMin", &RectTransform::SetOffsetMin)
        .Add("offsetMax", &RectTransform::SetOffsetMax);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    anchorMin_ = v;
    SyncLocalPosition();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    anchorMax_ = v;
    SyncLocalPosition();
}

void RectTransform::SetPivot(Vec2 v) {
    pivot_ = v;
    SyncLocalPosition();
}

// With anchored_ 10, written_ 60 and a localPosition moved to 75 by a tween, the result is 25.
Vec2 RectTransform::anchoredPosition() const {
    return anchored_ + (localPosition().xy() - written_);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    anchored_ = v;
    // Discards any pending outside move first; otherwise SyncLocalPosition would add it on top of
    // v.
    written_ = localPosition().xy();
    SyncLocalPosition();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    SyncLocalPosition();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vec2{1 - pivot_.x, 1 - pivot_.y});
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Read before sizeDelta_ changes, as offsetMax depends on it. With size 100, pivot 0.5 and
    // position 0, setting the minimum to -30 gives size 80 and position 10, and the maximum stays
    // at 50.
    Vec2 max = offsetMax();
    sizeDelta_ = max - v;
    SetAnchoredPosition(v + Mul(sizeDelta_, pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta_ = v - min;
    SetAnchoredPosition(min + Mul(sizeDelta_, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    RectF parent = ParentRect();
    if (axis == RectAxis::Horizontal) {
        // The anchors' span already contributes its share of the parent: a size of 500 in a parent
        // of 800 with anchors 0 and 1 needs a sizeDelta of -300.
        sizeDelta_.x = size - parent.w * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - parent.h * (anchorMax_.y - anchorMin_.y);
    }
    SyncLocalPosition();
}

// Changes one axis and leaves the other alone. The position is that of the pivot, so inset 10 and
// size 100 with pivot 0.5 give 60 from the left edge and -60 from the right.
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
    bool far = edge == RectEdge::Right || edge == RectEdge::Top;
    float anchor = far ? 1.0F : 0.0F;
    Vec2 position = anchoredPosition();
    if (horizontal) {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        position.x = far ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    } else {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        position.y = far ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
    }
    SetAnchoredPosition(position);
}

void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});
}

bool RectTransform::isCanvasRoot() const {
    // The parent first: most elements stand under another, and finding no canvas among an
    // element's components costs more, in every layout and draw.
    return dynamic_cast<const RectTransform*>(parent()) == nullptr && CanvasOn(*this) != nullptr;
}

// The climb ends at the first canvas root or plain transform, whichever comes first; a plain
// transform without a canvas gives null.
Canvas* RectTransform::rootCanvas() const {
    for (const Transform* t = this; t; t = t->parent()) {
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        if (!rt) {
            // A plain transform with a canvas on it still frames its interface children.
            return const_cast<Canvas*>(CanvasOn(*t));
        }
        if (rt->isCanvasRoot()) {
            return const_cast<Canvas*>(CanvasOn(*rt));
        }
    }
    return nullptr;
}

// Relative to the parent's pivot, or to the centre of a canvas on a plain parent. Without either
// the rectangle is empty, so the anchors add nothing and the size is sizeDelta alone.
RectF RectTransform::ParentRect() const {
    const Transform* p = parent();
    if (!p) {
        return {};
    }
    if (const auto* rt = dynamic_cast<const RectTransform*>(p)) {
        return rt->rect();
    }
    if (const Canvas* canvas = CanvasOn(*p)) {
        Vec2 size = canvas->size();
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    return {};
}

// The point between the anchors at the pivot's fraction, in the parent's local units. In a parent
// from -400 to 400, anchors 0 and 1 with pivot 0.25 give -200.
Vec2 RectTransform::AnchorReference() const {
    RectF parent = ParentRect();
    Vec2 reference = Lerp(anchorMin_, anchorMax_, pivot_);
    return {parent.x + parent.w * reference.x, parent.y + parent.h * reference.y};
}

// The pivot is the origin: size 100 with pivot 0.25 starts at -25. A canvas root takes the
// canvas's size and ignores its own anchors.
RectF RectTransform::rect() const {
    Vec2 size;
    if (isCanvasRoot()) {
        size = CanvasOn(*this)->size();
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    RectF parent = ParentRect();
    size =
        Vec2{parent.w * (anchorMax_.x - anchorMin_.x), parent.h * (anchorMax_.y - anchorMin_.y)} +
        sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Composes the mappings from the outermost parent inwards. If the parent maps with offset 400 and
// scale 2, a pivot 50 units along lands on pixel 500. Under a plain transform without a canvas,
// its world position and scale serve as the outer mapping.
ScreenMapping RectTransform::screenMapping() const {
    if (isCanvasRoot()) {
        const Canvas* canvas = CanvasOn(*this);
        float s = canvas->scaleFactor();
        return {canvas->viewSize() / 2, {s, s}};
    }
    ScreenMapping outer;
    const Transform* p = parent();
    if (const auto* rt = dynamic_cast<const RectTransform*>(p)) {
        outer = rt->screenMapping();
    } else if (const Canvas* canvas = p ? CanvasOn(*p) : nullptr) {
        float s = canvas->scaleFactor();
        outer = {canvas->viewSize() / 2, {s, s}};
    } else if (p) {
        outer = {p->position().xy(), p->lossyScale().xy()};
    }
    Vec3 scale = localScale();
    return outer.Then(AnchorReference() + anchoredPosition(), {scale.x, scale.y});
}

RectF RectTransform::screenRect() const {
    return screenMapping().Apply(rect());
}

RectF RectTransform::canvasRect() const {
    RectF px = screenRect();
    const Canvas* canvas = rootCanvas();
    float s = canvas ? canvas->scaleFactor() : 1.0F;
    // Without a positive scale there are no canvas units to convert to, so the rectangle is empty.
    if (s <= 0) {
        return {};
    }
    return {px.x / s, px.y / s, px.w / s, px.h / s};
}

void RectTransform::SyncLocalPosition() {
    Vec3 local = localPosition();
    if (isCanvasRoot()) {
        if (!parent()) {
            // A root canvas sits on the view, so world positions below it are pixels.
            const Canvas* canvas = CanvasOn(*this);
            float s = canvas->scaleFactor();
            Vec2 centre = canvas->viewSize() / 2;
            SetLocalPosition({centre.x, centre.y, local.z});
            SetLocalScale({s, s, localScale().z});
            written_ = centre;
        }
        // A canvas root under a plain parent keeps the position it was given.
        return;
    }
    // Folds an outside move into anchored_ before localPosition and written_ are replaced, since
    // the move is the difference between them. Afterwards the two agree, so a second call changes
    // nothing.
    anchored_ = anchoredPosition();
    Vec2 at = AnchorReference() + anchored_;
    SetLocalPosition({at.x, at.y, local.z});
    written_ = at;
}

}  // namespace engine
