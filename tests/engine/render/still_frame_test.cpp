// A frame whose picture would be the last one's is not drawn again. An overlay is asked for
// every frame's digest, and draws onto the view only in the frames that are drawn. A picture
// that stands still lets the frame loop rest until it changes or input comes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/render/frame_digest.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using engine::Painter;
using namespace render_test;

class StillFrames : public RenderFixture {
  protected:
    void SetUp() override {
        Asset("Resources/Sprites/Red.svg", Svg(100, 100, "#ff0000"));
        AddCamera();
        frog = &AddSprite("Sprites/Red", {0, 0, 0});
        render().AddOverlay(0, [this](Painter& p) {
            if (!dynamic_cast<engine::DigestPainter*>(&p)) {
                ++draws;
            }
            p.Fill({0, 0, 20, 20}, corner);
        });
        Step();
    }
    // How many of the next `frames` frames were drawn, each after `change`.
    template <class Change>
    int Drawn(int frames, Change change) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            draws = 0;
            change(i);
            Step();
            drawn += draws;
        }
        return drawn;
    }
    Color Pixel(int x, int y) { return render().ReadPixel(x, y); }

    engine::SpriteRenderer* frog = nullptr;
    Color corner = kGreen;
    int draws = 0;
};

TEST_F(StillFrames, AreNotDrawnAgainAndKeepTheirPicture) {
    EXPECT_EQ(Drawn(30, [](int) {}), 0);
    EXPECT_TRUE(SameColor(Pixel(640, 360), kRed));
    EXPECT_TRUE(SameColor(Pixel(10, 10), kGreen));
    EXPECT_TRUE(SameColor(Pixel(300, 300), kSky));
}

TEST_F(StillFrames, EveryChangeOfThePictureIsDrawnInItsFrame) {
    struct Case {
        const char* what;
        std::function<void(int)> change;
        int x;
        int y;
        Color want;
    };
    const Case cases[] = {
        {"a sprite that moves",
         [this](int i) {
             frog->transform().SetPosition({0.1F * static_cast<float>(i + 1), 0, 0});
         },
         640 + 72 / 2 + 7, 360, kRed},
        {"a sprite that fades",
         [this](int i) {
             frog->color = {1, 0, 0, 1 - 0.05F * static_cast<float>(i + 1)};
         },
         640, 360, Color{0.8F, 0.1F, 0.15F, 1}},
        {"an overlay that changes", [this](int i) { corner = i % 2 == 0 ? kBlue : kWhite; }, 10, 10,
         kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Drawn(5, c.change), 5);
        EXPECT_TRUE(SameColor(Pixel(c.x, c.y), c.want));
        // Standing still again, it rests.
        EXPECT_EQ(Drawn(5, [](int) {}), 0);
    }
}

TEST_F(StillFrames, AScreenshotOfAStillFrameIsWrittenAllTheSame) {
    Step(5);
    auto file = dataDir() / "still.png";
    render().RequestScreenshot(engine().time().frameCount() + 1, file);
    EXPECT_EQ(Drawn(1, [](int) {}), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// The window system may have lost what the window showed: the picture is drawn again.
TEST_F(StillFrames, AnUncoveredOrResizedWindowIsDrawnAgainAtOnce) {
    for (Uint8 event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        Step(3);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        EXPECT_EQ(Drawn(1, [](int) {}), 1) << int{event};
        EXPECT_EQ(Drawn(5, [](int) {}), 0) << int{event};
    }
}

// Something that moves wakes the loop; a picture that changes once (a sway between two looks)
// is shown at the resting pace.
TEST_F(StillFrames, LetTheFrameLoopRestUntilSomethingMovesOrInputComes) {
    using Clock = engine::FramePace::Clock;
    // Frames of a still picture, for longer than the pace waits before it rests.
    auto standStill = [this] {
        auto until =
            Clock::now() + engine::FramePace::kStillBeforeRest + std::chrono::milliseconds(100);
        while (Clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    struct Case {
        const char* what;
        std::function<void(int)> frame;  // before each frame
        bool wakes;
    };
    const Case cases[] = {
        {"a sprite that moves",
         [this](int i) {
             frog->transform().SetPosition({0.5F * static_cast<float>(i + 1), 0, 0});
         },
         true},
        {"an overlay that keeps changing", [this](int i) { corner = i % 2 == 0 ? kBlue : kWhite; },
         true},
        {"a pointer that moves",
         [this](int i) {
             if (i == 0) {
                 engine().input().Push(
                     engine::InputEvent::Pointer(engine::InputEventKind::PointerMove, {5, 5}));
             }
         },
         true},
        {"an overlay that changes once",
         [this](int i) {
             if (i == 0) {
                 corner = kGreen;
             }
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standStill();
        EXPECT_TRUE(engine().pace().resting());
        for (int i = 0; i < engine::FramePace::kMovingFrames; ++i) {
            c.frame(i);
            Step();
        }
        EXPECT_EQ(engine().pace().resting(), !c.wakes);
    }
}

}  // namespace
