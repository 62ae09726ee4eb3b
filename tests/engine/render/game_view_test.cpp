/*
 * Tests by table how the 16:9 view is fitted into a drawable area and how a window point becomes a
 * view pixel. The second test passes LetterBox's result on to WindowToView, so an error in the
 * fitting can fail both tests.
 */
#include <gtest/gtest.h>

#include "engine/render/game_view.h"

namespace {

using engine::LetterBox;
using engine::Vec2;
using engine::ViewRect;
using engine::WindowToView;

TEST(GameView, IsTheLargestCentredSixteenByNine) {
    struct Case {
        int w;
        int h;
        ViewRect want;
    };
    for (const Case& c : {
             // For 1366x768, 768 * 16 / 9 is 1365.33, cut to 1365, and the one spare pixel halves
             // to a left offset of 0. For 100x1000, 100 * 9 / 16 is cut to 56 and the top bar is
             // (1000 - 56) / 2 = 472. An empty or negative area gives an empty rectangle.
             Case{1280, 720, {0, 0, 1280, 720}},
             Case{1920, 1080, {0, 0, 1920, 1080}},
             Case{1280, 1024, {0, 152, 1280, 720}},  // bars above and below
             Case{2000, 720, {360, 0, 1280, 720}},   // bars left and right
             Case{1366, 768, {0, 0, 1365, 768}},     // no 16:9 whole pixels: the width rounds down
             Case{100, 1000, {0, 472, 100, 56}},
             Case{0, 720, {}},
             Case{-5, -5, {}},
         }) {
        EXPECT_EQ(LetterBox(c.w, c.h), c.want) << c.w << "x" << c.h;
    }
}

TEST(GameView, WindowPointsBecomeViewPixelsFromTheBottomLeft) {
    struct Case {
        Vec2 point;
        Vec2 window;
        Vec2 drawable;
        Vec2 want;
    };
    for (const Case& c : {
             // The last row, traced: (10, 350) in a 640x360 window doubles to (20, 700) in the
             // drawable, and 720 - 700 = 20 turns y to count from the bottom.
             Case{{0, 0}, {1280, 720}, {1280, 720}, {0, 720}},
             Case{{100, 700}, {1280, 720}, {1280, 720}, {100, 20}},
             // bars of 152 pixels above and below
             Case{{640, 152}, {1280, 1024}, {1280, 1024}, {640, 720}},
             Case{{640, 872}, {1280, 1024}, {1280, 1024}, {640, 0}},
             // high DPI: the window system counts half the pixels
             Case{{320, 180}, {640, 360}, {1280, 720}, {640, 360}},
             Case{{10, 350}, {640, 360}, {1280, 720}, {20, 20}},
         }) {
        Vec2 got =
            WindowToView(c.point, c.window, c.drawable,
                         LetterBox(static_cast<int>(c.drawable.x), static_cast<int>(c.drawable.y)));
        EXPECT_EQ(got, c.want) << c.point.x << ", " << c.point.y;
    }
}

}  // namespace
