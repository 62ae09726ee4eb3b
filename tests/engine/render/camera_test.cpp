/*
 * Checks the orthographic camera in two ways: by mapping world points to the screen and back, and
 * by reading pixels around a sprite placed where the camera looks. Screen y grows upward, so the
 * view's top edge is at 720.
 */
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace render_test;

class CameraView : public RenderFixture {};

TEST_F(CameraView, GameViewIsTheScreenAndTheCameraMapsItsEdges) {
    render();
    EXPECT_EQ(engine().screen().width, 1280);
    EXPECT_EQ(engine().screen().height, 720);
    auto& camera = AddCamera(kSky, {3, 2, -10});
    camera.SetOrthographicSize(2.5F);
    struct Case {
        Vec3 world;
        Vec2 screen;
    };
    // A size of 2.5 is half the view's height, so 720 pixels span 5 units, 144 pixels each. The
    // point (2, 1.5) is 1 unit left of and 0.5 below the camera, hence 640 - 144 and 360 - 72.
    for (const Case& c :
         {Case{{3, 2}, {640, 360}}, Case{{3, 4.5F}, {640, 720}}, Case{{3, -0.5F}, {640, 0}},
          Case{{3 + 2.5F * 16 / 9, 2}, {1280, 360}}, Case{{2, 1.5F}, {640 - 144, 360 - 72}}}) {
        Vec2 got = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(got.x, c.screen.x, 1e-3) << c.world.x << ", " << c.world.y;
        EXPECT_NEAR(got.y, c.screen.y, 1e-3) << c.world.x << ", " << c.world.y;
        Vec3 back = camera.ScreenToWorldPoint(got);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_FLOAT_EQ(back.z, -10) << "the camera's depth";
    }
}

TEST_F(CameraView, WhatTheCameraLooksAtIsDrawnAtTheCentre) {
    Asset("Resources/Sprites/Red.svg", Svg(100, 100, "#ff0000"));
    AddCamera(kSky, {5, -5, -10});
    AddSprite("Sprites/Red", {5, -5});
    Step();
    EXPECT_TRUE(SameColor(render().ReadPixel(640, 360), kRed));
    // The sprite is 72 pixels wide and ends 36 from the centre, so 40 is just outside it.
    EXPECT_TRUE(SameColor(render().ReadPixel(640 + 40, 360), kSky));
    EXPECT_TRUE(SameColor(render().ReadPixel(640, 360 - 40), kSky));
}

}  // namespace
