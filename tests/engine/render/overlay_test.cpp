/*
 * Checks overlays, callbacks that draw on a Painter above the sprites of a frame. The tests
 * register callbacks, step the engine so that they run, and read pixels of the finished frame.
 * Painter rectangles and ReadPixel use the same coordinates, so a filled rectangle can be read
 * back at its own numbers. A lower order draws first and is covered by a higher one, and clips
 * form a stack that ends with the callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/texture.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using engine::Painter;
using engine::RectF;
using namespace render_test;

class Overlays : public RenderFixture {
  protected:
    void SetUp() override {
        // The image files are written before any test loads them; AddCamera() also installs the
        // renderer.
        Asset("Resources/Sprites/Red.svg", Svg(100, 100, "#ff0000"));
        Asset("Resources/Sprites/RedBlue.svg", Svg(100, 100, "#ff0000", "#0000ff"));
        AddCamera();
    }
    Color Pixel(int x, int y) { return render().ReadPixel(x, y); }
};

TEST_F(Overlays, DrawAboveSpritesInTheirOrder) {
    AddSprite("Sprites/Red", {0, 0});
    // Added out of order: the order decides, not the adding.
    render().AddOverlay(10, [](Painter& p) { p.Fill({600, 300, 20, 20}, kBlue); });
    render().AddOverlay(5, [](Painter& p) { p.Fill({600, 300, 40, 40}, kGreen); });
    // This one would cover the whole view in white, so if its removal failed, all four pixels
    // below would be wrong.
    int removed = render().AddOverlay(20, [](Painter& p) { p.Fill({0, 0, 1280, 720}, kWhite); });
    render().RemoveOverlay(removed);
    Step();
    // (610, 310) lies in both squares, (630, 330) only in the green one, and (660, 360) outside
    // both but inside the sprite, which spans 604 to 676 across.
    EXPECT_TRUE(SameColor(Pixel(610, 310), kBlue));
    EXPECT_TRUE(SameColor(Pixel(630, 330), kGreen));
    EXPECT_TRUE(SameColor(Pixel(660, 360), kRed));
    EXPECT_TRUE(SameColor(Pixel(100, 100), kSky));
}

TEST_F(Overlays, FillBlendsAndClipsNestAndEnd) {
    render().AddOverlay(0, [](Painter& p) {
        EXPECT_EQ(p.size(), (engine::Vec2{1280, 720}));
        p.PushClip({100, 100, 200, 200});
        p.PushClip({200, 0, 400, 150});  // within the first: 200..300 by 100..150
        p.Fill({0, 0, 1280, 720}, kRed);
        p.PopClip();
        // After the pop only the first clip holds, so this fill reaches 100..300 on both axes.
        // Half blue over the sky's (0.2, 0.4, 0.6) gives (0.1, 0.2, 0.8).
        p.Fill({0, 0, 1280, 720}, {0, 0, 1, 0.5F});
        p.PushClip({1000, 600, 10, 10});
        p.PushClip({0, 0, 10, 10});  // nothing in common: nothing draws
        p.Fill({0, 0, 1280, 720}, kWhite);
        // Left pushed: the next overlay starts without a clip.
    });
    render().AddOverlay(1, [](Painter& p) { p.Fill({1270, 710, 10, 10}, kGreen); });
    Step();
    struct Case {
        int x;
        int y;
        Color want;
    };
    for (const Case& c : {
             Case{250, 125, {0.5F, 0, 0.5F, 1}},     // red, then half blue over it
             Case{150, 125, {0.1F, 0.2F, 0.8F, 1}},  // half blue over the sky
             Case{250, 175, {0.1F, 0.2F, 0.8F, 1}},
             Case{350, 125, kSky},  // outside the first clip
             Case{5, 5, kSky},
             Case{1005, 605, kSky},
             Case{1275, 715, kGreen},
         }) {
        EXPECT_TRUE(SameColor(Pixel(c.x, c.y), c.want)) << c.x << ", " << c.y;
    }
}

TEST_F(Overlays, DrawTakesTintFlipTurnAndAPartOfTheTexture) {
    auto sprite = LoadSprite("Sprites/RedBlue");
    ASSERT_TRUE(sprite);
    auto texture = sprite->Raster(100, 100);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 100);
    struct Case {
        bool flip;
        float degrees;
        bool rightHalf;
        Color tint;
        Color left;
        Color right;
    };
    // In the last case the mirror gives blue then red, the half turn swaps them back, and the tint
    // (1, 0, 1) leaves both colours as they are.
    std::vector<Case> cases = {
        {false, 0, false, kWhite, kRed, kBlue},
        {true, 0, false, kWhite, kBlue, kRed},
        {false, 180, false, kWhite, kBlue, kRed},
        {false, 0, true, kWhite, kBlue, kBlue},         // uv: the right half only
        {false, 0, false, {1, 1, 0, 1}, kRed, kBlack},  // blue times yellow is black
        {true, 0, true, kWhite, kBlue, kBlue},          // the part is taken, then mirrored
        {true, 180, false, {1, 0, 1, 1}, kRed, kBlue},  // tint, mirror and turn at once
    };
    // Twice: the second pass draws from the tinted and mirrored copies kept by the first.
    std::vector<Case> twice = cases;
    twice.insert(twice.end(), cases.begin(), cases.end());
    for (const Case& c : twice) {
        // The callback holds `c` by reference, so it has to be removed before the loop moves to
        // the next case.
        int id = render().AddOverlay(0, [&](Painter& p) {
            // Given in fractions of the texture, not in pixels: it starts halfway across and is
            // half as wide.
            RectF half{0.5F, 0, 0.5F, 1};
            p.Fill({0, 0, 1280, 720}, kBlack);
            p.Draw(*texture, {400, 200, 200, 100}, c.tint, c.flip, c.degrees,
                   c.rightHalf ? &half : nullptr);
        });
        Step();
        // The rectangle spans x 400 to 600 and y 200 to 300, so 450 and 550 fall in its two
        // halves, while (500, 320) lies outside and must stay black.
        EXPECT_TRUE(SameColor(Pixel(450, 250), c.left)) << c.flip << " " << c.degrees;
        EXPECT_TRUE(SameColor(Pixel(550, 250), c.right)) << c.flip << " " << c.degrees;
        EXPECT_TRUE(SameColor(Pixel(500, 320), kBlack));
        render().RemoveOverlay(id);
    }
}

TEST_F(Overlays, MayAddAndRemoveOverlaysWhileDrawing) {
    int draws = 0;
    // Declared ahead of the call so that the callback can capture it; the id is assigned before
    // the first frame runs the callback.
    int self = 0;
    self = render().AddOverlay(0, [&](Painter&) {
        ++draws;
        render().RemoveOverlay(self);
        render().AddOverlay(1, [](Painter& p) { p.Fill({0, 0, 10, 10}, kGreen); });
    });
    // The callback runs in the first of the three frames only. Had it stayed registered, `draws`
    // would be 3.
    Step(3);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(SameColor(Pixel(5, 5), kGreen));
}

}  // namespace
