/*
 * Checks how anchors, pivot, anchored position and size delta turn into local rects,
 * parent-relative positions and screen pixels. The tests set up a canvas through the fixture and
 * compare the getters with numbers worked out by hand. The y axis points up and the view starts at
 * 1920x1080, so the canvas centre is pixel (960, 540) and a 400x200 parent there spans (760, 440)
 * to (1160, 640). Values are mostly read straight after a setter, without a frame in between.
 */
#include "ui_fixture.h"

namespace {

using engine::RectF;
using engine::RectTransform;
using engine::Vec2;
using ui_test::ExpectRect;
using ui_test::ExpectVec;

class RectLayout : public ui_test::UiTest {};

struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    RectF rect;      // local, relative to the pivot
    Vec2 local;      // localPosition: pivot relative to the parent's pivot
    Vec2 screenMin;  // pixels; the parent is 400x200 at the view's centre
};

// The size is the anchors' span plus sizeDelta: in the stretched case 400 - 20 by 200 - 40 gives
// 380x160. The rect's corner is minus pivot times size, here (-190, -80). localPosition is the
// anchor point plus anchoredPosition: for the top-right corner (200, 100) + (-10, -10) = (190,
// 90), so the screen corner is 960 + 190 - 40 = 1110 by 540 + 90 - 30 = 600.
TEST_F(RectLayout, AnchorsPivotAndOffsetsGiveTheRect) {
    const LayoutCase cases[] = {
        {"centred",
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20},
         {920, 535}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5F, 0.5F},
         {0, 0},
         {-20, -40},
         {-190, -80, 380, 160},
         {0, 0},
         {770, 460}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {50, 50},
         {0, 0, 50, 50},
         {-195, -95},
         {765, 445}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {40, 30},
         {-40, -30, 40, 30},
         {190, 90},
         {1110, 600}},
        {"wide band, pivot on top",
         {0, 0.5F},
         {1, 0.5F},
         {0.5F, 1},
         {0, 30},
         {-100, 60},
         {-150, -60, 300, 60},
         {0, 30},
         {810, 510}},
        {"filling, pivot bottom-left",
         {0, 0},
         {1, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0, 400, 200},
         {-200, -100},
         {760, 440}},
    };
    auto& canvas = MakeCanvas();
    auto& parent = MakeRect("Parent", canvas.transform(), {}, {400, 200});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The elements pile up under the one parent, which does no harm because no case depends on
        // its siblings.
        auto& rt = MakeRect(c.what, parent);
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt.rect(), c.rect);
        ExpectVec(rt.localPosition().xy(), c.local);
        ExpectVec(rt.anchoredPosition(), c.anchoredPosition);
        RectF screen = rt.screenRect();
        ExpectVec({screen.x, screen.y}, c.screenMin);
        EXPECT_NEAR(screen.w, c.rect.w, 1e-3);
        // The world position is in pixels under a root canvas.
        ExpectVec(rt.position().xy(),
                  Vec2{screen.x, screen.y} + Vec2{c.pivot.x * screen.w, c.pivot.y * screen.h});
    }
}

// The parent's corners are (-200, -100) and (200, 100), so the offsets put the panel's corners at
// (-190, -80) and (170, 60). That is 360x140 with its centre at (-10, -10). sizeDelta is offsetMax
// minus offsetMin, (-30 - 10, -40 - 20) = (-40, -60).
TEST_F(RectLayout, OffsetsAreTheCornersFromTheAnchors) {
    auto& canvas = MakeCanvas();
    auto& parent = MakeRect("Parent", canvas.transform(), {}, {400, 200});
    auto& rt = MakeRect("Panel", parent);
    rt.Stretch();
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ExpectRect(rt.rect(), {-180, -70, 360, 140});
    ExpectVec(rt.offsetMin(), {10, 20});
    ExpectVec(rt.offsetMax(), {-30, -40});
    ExpectVec(rt.sizeDelta(), {-40, -60});
    ExpectVec(rt.anchoredPosition(), {-10, -10});

    // The anchors stay stretched across 400 units, so a width of 100 comes from a sizeDelta.x of
    // -300.
    rt.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 100);
    EXPECT_NEAR(rt.rect().w, 100, 1e-3);
    rt.SetInsetAndSizeFromParentEdge(engine::RectEdge::Top, 5, 50);
    RectF r = rt.screenRect();
    // The parent's top edge is at 540 + 100 = 640, and the inset of 5 is measured down from it.
    EXPECT_NEAR(r.y + r.h, 540 + 100 - 5, 1e-3);
    EXPECT_NEAR(r.h, 50, 1e-3);
}

TEST_F(RectLayout, LocalPositionAndAnchoredPositionMoveTogether) {
    auto& canvas = MakeCanvas();
    auto& parent = MakeRect("Parent", canvas.transform(), {}, {400, 200});
    auto& rt = MakeRect("Badge", parent, {}, {20, 20});
    rt.SetAnchorMin({1, 1});
    rt.SetAnchorMax({1, 1});
    // The anchor is the parent's top-right corner, (200, 100) from its pivot, hence a
    // localPosition of (190, 90).
    rt.SetAnchoredPosition({-10, -10});
    ExpectVec(rt.localPosition().xy(), {190, 90});

    // A tween writes localPosition: the element moves and anchoredPosition follows.
    rt.SetLocalPosition({150, 50, 0});
    ExpectVec(rt.anchoredPosition(), {-50, -50});
    ExpectVec(engine::ScreenCenterOf(rt), {960 + 150, 540 + 50});
    Step();
    // A frame of layout must not undo the direct write by restoring the older anchoredPosition.
    ExpectVec(rt.anchoredPosition(), {-50, -50});
    ExpectVec(rt.localPosition().xy(), {150, 50});

    // The parent grows: the badge keeps to its corner, and localPosition is rewritten.
    parent.SetSizeDelta({600, 300});
    ExpectVec(rt.anchoredPosition(), {-50, -50});
    Step();
    // anchoredPosition is what survives a resize: the corner is now at (300, 150), and adding
    // (-50, -50) gives (250, 100).
    ExpectVec(rt.localPosition().xy(), {250, 100});
}

TEST_F(RectLayout, ScaleAndReparentingKeepTheLayout) {
    auto& canvas = MakeCanvas();
    auto& parent = MakeRect("Parent", canvas.transform(), {100, 0}, {400, 200});
    parent.SetLocalScale({2, 2, 1});
    auto& rt = MakeRect("Child", parent, {10, 0}, {50, 50});
    // The parent's scale doubles everything under it, about the parent's pivot.
    ExpectRect(rt.screenRect(), {960 + 100 + 20 - 50, 540 - 50, 100, 100});
    auto& other = MakeRect("Other", canvas.transform(), {-300, 0}, {100, 100});
    // With false the layout values are kept and the place on screen is not: the child lands 10
    // units right of the new parent's centre and loses the doubling.
    rt.SetParent(&other, false);
    ExpectVec(rt.anchoredPosition(), {10, 0});
    ExpectVec(engine::ScreenCenterOf(rt), {960 - 300 + 10, 540});
}

struct ScaleCase {
    int width, height;
    float match;
    float scale;
};

TEST_F(RectLayout, CanvasScalesFromTheReferenceResolution) {
    const ScaleCase cases[] = {
        {1920, 1080, 0.5F, 1.0F},    {1280, 720, 0.5F, 2.0F / 3.0F},  {3840, 2160, 0.5F, 2.0F},
        {2560, 1080, 0.5F, 1.1547F}, {2560, 1080, 0.0F, 4.0F / 3.0F}, {2560, 1080, 1.0F, 1.0F},
    };
    auto& canvas = MakeCanvas();
    auto& rt = *canvas.rectTransform();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetView(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4);
        // The canvas covers the whole view, in canvas units.
        ExpectRect(rt.screenRect(),
                   {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, 1e-2F);
        // The looser tolerance leaves room for the rounded 1.1547, which alone moves the expected
        // width by about 0.001.
        EXPECT_NEAR(rt.rect().w, static_cast<float>(c.width) / c.scale, 1e-2);
    }
}

TEST_F(RectLayout, ElementsScaleWithTheView) {
    SetView(1280, 720);
    auto& canvas = MakeCanvas();
    auto& rt = MakeRect("Button", canvas.transform(), {300, -150}, {300, 90});
    // The scale is 2/3: the offset (300, -150) becomes (200, -100) pixels and the size 200x60,
    // while canvasRect stays in the 1920x1080 units.
    ExpectRect(rt.screenRect(), {640 + 200 - 100, 360 - 100 - 30, 200, 60});
    ExpectRect(rt.canvasRect(), {960 + 300 - 150, 540 - 150 - 45, 300, 90});
    SetView(1920, 1080);
    // No Step in between: screenRect has to follow the view as soon as it changes.
    ExpectRect(rt.screenRect(), {960 + 300 - 150, 540 - 150 - 45, 300, 90});
}

}  // namespace
