// Sprites that reach past the view or hide all of it, as the win zoom draws them: the look must
// not depend on how much of a sprite lies outside the view or under another.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using engine::Vec3;
using namespace render_test;

class ViewEdges : public RenderFixture {
  protected:
    void SetUp() override {
        Asset("ProjectSettings/SortingLayers.json", R"({"layers": ["Default"]})");
        Asset("Resources/Sprites/RedBlue.svg", Svg(100, 100, "#ff0000", "#0000ff"));
        Asset("Resources/Sprites/Green.svg", Svg(100, 100, "#00ff00"));
        Asset("Resources/Sprites/White.svg", Svg(100, 100, "#ffffff"));
        Asset("Resources/Sprites/Ring.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><circle cx='50' "
              "cy='50' r='40' fill='#00ff00'/></svg>");
        AddCamera();
    }

    // The colour `dx` pixels right of where the world point `world` is drawn.
    Color Beside(Vec3 world, int dx) {
        engine::Vec2 p = engine::Camera::main()->WorldToScreenPoint(world);
        return render().ReadPixel(static_cast<int>(std::floor(p.x)) + dx,
                                  static_cast<int>(std::floor(p.y)));
    }
};

TEST_F(ViewEdges, ASpriteScaledPastEveryEdgeShowsThePartOfItselfThatIsInView) {
    // 30 units wide, red left of x = 2 and blue right of it.
    auto& big = AddSprite("Sprites/RedBlue", {2, 0});
    big.transform().SetLocalScale({30, 30, 1});
    Step();
    for (float scale : {30.5F, 31.0F, 33.0F}) {
        // A size in motion: its raster is scaled to the size drawn.
        big.transform().SetLocalScale({scale, scale, 1});
        Step();
        SCOPED_TRACE(scale);
        // Held to a few screens of pixels, a raster this large is scaled up: its edge between
        // the colours spreads over a screen pixel or two.
        EXPECT_TRUE(SameColor(Beside({2, 0}, -3), kRed));
        EXPECT_TRUE(SameColor(Beside({2, 0}, 3), kBlue));
        EXPECT_TRUE(SameColor(render().ReadPixel(0, 0), kRed)) << "the far left edge";
        EXPECT_TRUE(SameColor(render().ReadPixel(1279, 719), kBlue)) << "the far right edge";
    }
}

TEST_F(ViewEdges, WhatAnOpaqueSpriteHidesWhollyStaysHiddenAndWhatShowsPastItIsDrawn) {
    struct Case {
        const char* what;
        Vec3 coverAt;
        float coverAlpha;
        Color left;  // at the view's left edge
        Color middle;
    };
    const Color whiteOverGreen{0.5F, 1, 0.5F, 1};
    for (const Case& c : {
             Case{"covering all", {0, 0}, 1, kWhite, kWhite},
             Case{"faded", {0, 0}, 0.5F, whiteOverGreen, whiteOverGreen},
             Case{"short of the left edge", {0.2F, 0}, 1, kGreen, kWhite},
         }) {
        SCOPED_TRACE(c.what);
        auto& under = AddSprite("Sprites/Green", {0, 0}, "Under");
        under.transform().SetLocalScale({20, 20, 1});
        auto& cover = AddSprite("Sprites/White", c.coverAt, "Cover");
        // 18 by 10.5 units: more than the whole view, 17.8 by 10 units.
        cover.transform().SetLocalScale({18, 10.5F, 1});
        cover.color = {1, 1, 1, c.coverAlpha};
        auto& ring = AddSprite("Sprites/Ring", {3, 1}, "Over");
        Step();
        EXPECT_TRUE(SameColor(render().ReadPixel(0, 360), c.left));
        EXPECT_TRUE(SameColor(At({-3, -1}), c.middle));
        EXPECT_TRUE(SameColor(At({3, 1}), kGreen)) << "drawn after the cover";
        EXPECT_TRUE(SameColor(At({3.45F, 1.45F}), c.middle)) << "the corner of the ring's box";
        engine::Destroy(under.gameObject());
        engine::Destroy(cover.gameObject());
        engine::Destroy(ring.gameObject());
        Step();
    }
}

// What lies under a large opaque sprite is drawn only around it, in bands: every pixel of a
// row and a column through the cover is the cover's or the backdrop's, with no gap between.
TEST_F(ViewEdges, WhatAnOpaqueSpriteHidesInPartIsDrawnAroundItWithoutAGap) {
    auto& under = AddSprite("Sprites/Green", {0, 0}, "Under");
    under.transform().SetLocalScale({20, 20, 1});
    // Of its raster's own shape, so that the raster is opaque: 10 by 6 units of the 17.8 by 10
    // the view shows, from (-3, -2) to (7, 4).
    Asset("Resources/Sprites/Board.svg", Svg(500, 300, "#ffffff"));
    auto& cover = AddSprite("Sprites/Board", {2, 1}, "Cover");
    cover.transform().SetLocalScale({2, 2, 1});
    Step(2);  // the cover is known to be opaque once it has a raster
    engine::Vec2 lowLeft = engine::Camera::main()->WorldToScreenPoint({-3, -2, 0});
    engine::Vec2 highRight = engine::Camera::main()->WorldToScreenPoint({7, 4, 0});
    auto expected = [](float at, float from, float to) {
        return at < from - 2 || at > to + 2 ? 0 : at > from + 2 && at < to - 2 ? 1 : 2;
    };
    engine::Vec2 middle = engine::Camera::main()->WorldToScreenPoint({2, 1, 0});
    auto check = [&](int x, int y, int want) {
        Color c = render().ReadPixel(x, y);
        // Both colours are full green; a gap would let the sky's in.
        bool gap = c.g < 0.97F;
        EXPECT_TRUE(want == 0   ? SameColor(c, kGreen)
                    : want == 1 ? SameColor(c, kWhite)
                                : !gap)
            << "pixel " << x << ", " << y << ": " << c.r << " " << c.g << " " << c.b;
    };
    for (int x = 0; x < 1280; ++x) {
        check(x, static_cast<int>(middle.y),
              expected(static_cast<float>(x), lowLeft.x, highRight.x));
    }
    for (int y = 0; y < 720; ++y) {
        check(static_cast<int>(middle.x), y,
              expected(static_cast<float>(y), lowLeft.y, highRight.y));
    }
    EXPECT_TRUE(SameColor(render().ReadPixel(0, 0), kGreen)) << "a corner of the view";
    EXPECT_TRUE(SameColor(render().ReadPixel(1279, 719), kGreen)) << "the opposite corner";
}

TEST_F(ViewEdges, WhatAnOpaqueSpriteHidesWhollyMakesNoRasterForItsSizeAndShowsOnceUncovered) {
    auto& under = AddSprite("Sprites/Green", {0, 0}, "Under");
    under.transform().SetLocalScale({2, 2, 1});
    auto& cover = AddSprite("Sprites/White", {0, 0}, "Cover");
    cover.transform().SetLocalScale({18, 10.5F, 1});
    Step(2);
    int made = under.sprite->rasterCount();
    for (float scale : {3.0F, 4.0F, 5.0F, 5.0F, 5.0F}) {
        under.transform().SetLocalScale({scale, scale, 1});
        Step();
        EXPECT_EQ(under.sprite->rasterCount(), made) << "hidden at " << scale;
        EXPECT_TRUE(SameColor(At({0, 0}), kWhite));
    }
    cover.gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(SameColor(At({0, 0}), kGreen)) << "uncovered, from the raster it kept";
    EXPECT_TRUE(SameColor(At({2.4F, 0}), kGreen)) << "at its new size";
    EXPECT_TRUE(SameColor(At({2.6F, 0}), kSky));
}

}  // namespace
