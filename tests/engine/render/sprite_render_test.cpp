/*
 * Draws sprites through a camera and reads pixels back to check place, size, colour, stacking and
 * raster reuse. SetUp writes the layer list and the SVG sprites and adds a camera; the tests then
 * change renderers or the scene, call Step and compare At, which takes a world point, with a flat
 * colour. A change shows in the picture after the next Step, so a read without one would see the
 * old frame. 100 image pixels make one world unit, so the square sprites reach 0.5 from their
 * centre.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using engine::Vec3;
using namespace render_test;

class SpriteRendering : public RenderFixture {
  protected:
    void SetUp() override {
        // The order of this list is the stacking order, back to front, and the sorting test relies
        // on it. "Default" stands in the middle so that a layer can be tried on both sides of it.
        Asset("ProjectSettings/SortingLayers.json",
              R"({"layers": ["Background", "Default", "Foreground"]})");
        Asset("Resources/Sprites/Red.svg", Svg(100, 100, "#ff0000"));
        Asset("Resources/Sprites/Green.svg", Svg(100, 100, "#00ff00"));
        Asset("Resources/Sprites/Blue.svg", Svg(100, 100, "#0000ff"));
        Asset("Resources/Sprites/White.svg", Svg(100, 100, "#ffffff"));
        Asset("Resources/Sprites/RedBlue.svg", Svg(100, 100, "#ff0000", "#0000ff"));
        Asset("Resources/Sprites/Bar.svg", Svg(200, 50, "#00ff00"));
        AddCamera();
    }
};

TEST_F(SpriteRendering, SpritesShowTheirColourWhereTheyAreAndTheBackgroundElsewhere) {
    AddSprite("Sprites/Red", {0, 0});
    AddSprite("Sprites/Green", {-3, 2});
    AddSprite("Sprites/Blue", {4, -3});
    Step();
    struct Case {
        Vec3 world;
        Color want;
    };
    // The points lie just inside and just outside the edges: 0.4 from the red centre is still red
    // and 0.6 is sky, as the edge is at 0.5. Likewise 2.6 is 0.6 above the green centre at y = 2.
    for (const Case& c : {Case{{0, 0}, kRed}, Case{{0.4F, -0.4F}, kRed}, Case{{-3, 2}, kGreen},
                          Case{{4, -3}, kBlue}, Case{{0.6F, 0}, kSky}, Case{{-3, 2.6F}, kSky},
                          Case{{6, 4}, kSky}, Case{{-8.8F, -4.9F}, kSky}}) {
        EXPECT_TRUE(SameColor(At(c.world), c.want)) << "at " << c.world.x << ", " << c.world.y;
    }
}

TEST_F(SpriteRendering, SizeFollowsScaleAndTurnFollowsRotation) {
    auto& bar = AddSprite("Sprites/Bar", {0, 0});  // 2 by 0.5 units
    Step();
    EXPECT_TRUE(SameColor(At({0.9F, 0}), kGreen));
    EXPECT_TRUE(SameColor(At({0, 0.5F}), kSky));
    // Standing on end, the bar reaches 1 up and 0.25 sideways, so the two answers at 0.9 swap.
    bar.transform().SetRotation(90);
    Step();
    EXPECT_TRUE(SameColor(At({0, 0.9F}), kGreen));
    EXPECT_TRUE(SameColor(At({0.9F, 0}), kSky));
    bar.transform().SetRotation(0);
    // The 2 by 0.5 bar becomes 3 by 1.5 units, with edges at 1.5 and 0.75. The point 1.4, 0.7 is
    // inside near a corner and 1.6 is past the end. Unequal factors show that the two axes scale
    // apart.
    bar.transform().SetLocalScale({1.5F, 3, 1});
    Step();
    EXPECT_TRUE(SameColor(At({1.4F, 0.7F}), kGreen));
    EXPECT_TRUE(SameColor(At({1.6F, 0}), kSky));
}

TEST_F(SpriteRendering, TintMultipliesTheSpriteColour) {
    auto& white = AddSprite("Sprites/White", {0, 0});
    white.color = {1, 0.5F, 0, 1};
    Step();
    EXPECT_TRUE(SameColor(At({0, 0}), {1, 0.5F, 0, 1}));
    // Half of white plus half of the background: 0.5 + 0.5 * 0.2 = 0.6 for red, and in the same
    // way 0.7 and 0.8, which puts the sky near 0.2, 0.4, 0.6. The frame itself stays opaque, so
    // the alpha read back is 1.
    white.color = {1, 1, 1, 0.5F};
    Step();
    EXPECT_TRUE(SameColor(At({0, 0}), {0.6F, 0.7F, 0.8F, 1})) << "half over the sky";
}

TEST_F(SpriteRendering, FlipMirrorsTheImage) {
    struct Case {
        bool flipX;
        float scaleX;
        Color left;
        Color right;
    };
    // The sprite spans x from 0.5 to 1.5, so 0.75 and 1.25 are the middles of its halves. Being
    // away from the origin, it also shows that mirroring turns about the sprite's own centre and
    // leaves its place alone.
    auto& sprite = AddSprite("Sprites/RedBlue", {1, 1});
    // flipX and a negative x scale each mirror the image once, so with both set the picture is
    // back to red on the left.
    for (const Case& c : {Case{false, 1, kRed, kBlue}, Case{true, 1, kBlue, kRed},
                          Case{false, -1, kBlue, kRed}, Case{true, -1, kRed, kBlue}}) {
        sprite.flipX = c.flipX;
        sprite.transform().SetLocalScale({c.scaleX, 1, 1});
        Step();
        EXPECT_TRUE(SameColor(At({0.75F, 1}), c.left)) << c.flipX << " " << c.scaleX;
        EXPECT_TRUE(SameColor(At({1.25F, 1}), c.right)) << c.flipX << " " << c.scaleX;
    }
}

TEST_F(SpriteRendering, SortingLayerThenOrderThenCreationDecideWhatIsOnTop) {
    struct Case {
        std::string firstLayer;
        int firstOrder;
        std::string secondLayer;
        int secondOrder;
        bool firstOnTop;
    };
    // Layers are compared first, then orders, then age. "Foreground" at -5 beats "Default" at 10
    // because the orders are not looked at once the layers differ. In the last row "Nope" counts
    // as "Default", so its order of 99 does not help against "Foreground".
    const Case cases[] = {
        {"Default", 0, "Default", 0, false},       // the later one
        {"Default", 1, "Default", 0, true},        // order
        {"Foreground", -5, "Default", 10, true},   // layer before order
        {"Background", 100, "Default", 0, false},  // the list's order, not the alphabet's
        {"Nope", 1, "Default", 0, true},           // an unknown layer is Default
        {"Nope", 0, "Background", 50, true},      {"Foreground", 0, "Nope", 99, true},
    };
    for (const Case& c : cases) {
        auto& first = AddSprite("Sprites/Red", {0, 0}, "First");
        // Both sprites cover the same square, so the colour at the origin tells which was drawn
        // last. The red one is created first, which decides the tie in the first row.
        auto& second = AddSprite("Sprites/Green", {0, 0}, "Second");
        first.sortingLayerName = c.firstLayer;
        first.sortingOrder = c.firstOrder;
        second.sortingLayerName = c.secondLayer;
        second.sortingOrder = c.secondOrder;
        Step();
        EXPECT_TRUE(SameColor(At({0, 0}), c.firstOnTop ? kRed : kGreen))
            << c.firstLayer << " " << c.firstOrder << " / " << c.secondLayer << " "
            << c.secondOrder;
        // Both objects go, and a frame passes, before the next pair is made; a sprite left over
        // from this case could cover the origin and decide the next result.
        engine::Destroy(first.gameObject());
        engine::Destroy(second.gameObject());
        Step();
    }
}

TEST_F(SpriteRendering, InactiveDisabledAndDestroyedRenderersAreNotDrawn) {
    auto& red = AddSprite("Sprites/Red", {0, 0});
    Step();
    // The sprite has to be seen first, or the sky readings below would pass for a sprite that was
    // not drawn at all.
    ASSERT_TRUE(SameColor(At({0, 0}), kRed));
    red.gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(SameColor(At({0, 0}), kSky));
    red.gameObject().SetActive(true);
    red.SetEnabled(false);
    Step();
    EXPECT_TRUE(SameColor(At({0, 0}), kSky));
    // Active state and enabled state hide the sprite separately. The object was made active again
    // before the renderer was disabled, so here both are on and the red returns.
    red.SetEnabled(true);
    Step();
    EXPECT_TRUE(SameColor(At({0, 0}), kRed));
    engine::Destroy(red.gameObject());
    Step();
    EXPECT_TRUE(SameColor(At({0, 0}), kSky));
}

TEST_F(SpriteRendering, NoCameraShowsTheDefaultBackgroundAndNoSprites) {
    AddSprite("Sprites/Red", {0, 0});
    engine::Destroy(engine::Camera::main()->gameObject());
    Step();
    // With the camera gone there is no view to place a world point in, so a pixel is named
    // instead: 640, 360 is the middle of the 1280 by 720 frame.
    EXPECT_TRUE(SameColor(render().ReadPixel(640, 360), engine::Camera::kDefaultBackground));
}

TEST_F(SpriteRendering, ScenesSetRendererFieldsByName) {
    // Top covers x from -0.5 to 0.5 and Under from 0 to 1, so they overlap at 0.2, where the layer
    // outweighs the orders -3 and 7. At 0.8 Under is alone and shows its right half. Black at -2
    // comes from the camera in this scene, not from the fixture's sky.
    Asset("Scenes/Field.json", R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
        {"name": "Top", "position": [0, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "Sprites/White", "color": "#00ff00",
                         "sortingLayerName": "Foreground", "sortingOrder": -3}]},
        {"name": "Under", "position": [0.5, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "Sprites/RedBlue", "flipX": true,
                         "sortingOrder": 7}]}
    ]})");
    std::string error;
    ASSERT_TRUE(engine().scenes().LoadNow("Field", &error)) << error;
    Step();
    EXPECT_TRUE(SameColor(At({0.2F, 0}), kGreen)) << "Foreground over Default";
    EXPECT_TRUE(SameColor(At({0.8F, 0}), kRed)) << "flipped: red on the right";
    EXPECT_TRUE(SameColor(At({-2, 0}), kBlack));
}

TEST_F(SpriteRendering, ARasterIsKeptWhileItsSizeStaysAndMadeAgainWhenItChanges) {
    auto& sprite = AddSprite("Sprites/Red", {0, 0});
    auto& again = AddSprite("Sprites/Red", {2, 0}, "Twin");  // same size: the same raster
    Step();
    EXPECT_EQ(sprite.sprite->rasterCount(), 1);
    Step(3);
    EXPECT_EQ(sprite.sprite->rasterCount(), 1) << "nothing changed";
    sprite.transform().SetPosition({1, 1});
    sprite.transform().SetRotation(30);
    Step();
    EXPECT_EQ(sprite.sprite->rasterCount(), 1) << "moving and turning keep the size";
    // A new size costs two rasters over time. The first frame at scale 2 makes one to draw from at
    // once, taking the count to 2; after the size has held for some frames one is made at the
    // exact size, and the count rests at 3.
    sprite.transform().SetLocalScale({2, 2, 1});
    Step();
    EXPECT_EQ(sprite.sprite->rasterCount(), 2) << "a new on-screen size: drawn from a rung";
    Step(3);
    EXPECT_EQ(sprite.sprite->rasterCount(), 3) << "the size stayed: made at that size, once";
    // Scale 1 is the size both sprites had at the start. The count staying at 3 shows that its
    // raster was kept although the larger ones were made since.
    engine::Destroy(again.gameObject());
    sprite.transform().SetLocalScale({1, 1, 1});
    Step();
    EXPECT_EQ(sprite.sprite->rasterCount(), 3) << "a recent size is still kept";
    // The scale is unchanged here, so the extra raster shows that the size which counts is the one
    // in screen pixels, with the camera's zoom included.
    engine::Camera::main()->SetOrthographicSize(4);
    Step();
    EXPECT_EQ(sprite.sprite->rasterCount(), 4) << "zooming changes the on-screen size";
    EXPECT_TRUE(SameColor(At({1, 1}), kRed));
}

TEST_F(SpriteRendering, OffscreenSpritesAreNotRasterised) {
    auto& far = AddSprite("Sprites/Red", {40, 0});
    Step(2);
    // Loading the sprite makes no raster by itself. One is made when the sprite is drawn, and at x
    // = 40 it lies outside the view.
    EXPECT_EQ(far.sprite->rasterCount(), 0);
}

}  // namespace
