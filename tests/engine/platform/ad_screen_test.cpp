/*
 * Checks what a simulated ad page draws over the game and how it takes the pointer away from it.
 * The tests initialise the ads, load one and show it, then step a frame before looking, since a
 * page appears and goes with the frames. Those that read pixels call render() first, which sets up
 * the camera whose sky colour stands for the uncovered game.
 */
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace {

using namespace platform_test;

class AdScreenTest : public PlatformFixture {};

TEST_F(AdScreenTest, AShownAdCoversTheGameAndShowsItsCloseButtonAfterTheCountdown) {
    render();
    InitAds();
    Journal j;
    auto ad = LoadedAd(AdFormat::Interstitial, j);
    Step();
    // Loading an ad covers nothing; only Show does.
    EXPECT_TRUE(SameColor(Pixel({5, 5}), kSky));
    ad->Show();
    Step();
    EXPECT_TRUE(SameColor(Pixel({5, 5}), AdScreen::kBackdrop));
    EXPECT_TRUE(SameColor(Pixel({640, 400}), AdScreen::kCard));
    engine::Vec2 corner{1280 - 30, 720 - 30};
    EXPECT_TRUE(SameColor(Pixel(corner), AdScreen::kBackdrop));
    // The interstitial countdown is 0.2 seconds, or 10 frames, so 11 more take it past the end.
    Step(11);
    auto button = ads().screen().closeButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(SameColor(Pixel({button->x + 3, button->y + 3}), AdScreen::kCloseButton));
    EXPECT_TRUE(ads().screen().Close());
    Step();
    EXPECT_TRUE(SameColor(Pixel({5, 5}), kSky));
}

TEST_F(AdScreenTest, RewardedPagesHaveTheirOwnLook) {
    render();
    InitAds();
    Journal j;
    auto ad = LoadedAd(AdFormat::Rewarded, j);
    ad->Show();
    Step();
    EXPECT_EQ(ads().screen().showingKind(), AdScreen::Kind::Rewarded);
    EXPECT_TRUE(SameColor(Pixel({640, 400}), AdScreen::kRewardCard));
}

// A page that comes up during a hold ends it for the game at once, as a phone cancels a touch
// when another screen comes up: no frog goes on following a pointer the game no longer sees,
// and the player's own release later is the page's.
TEST_F(AdScreenTest, APageTakesThePointerAndEndsTheGamesHoldAsACancelledRelease) {
    InitAds();
    using engine::InputEvent;
    using engine::InputEventKind;
    auto& input = engine().input();
    input.Push(InputEvent::Pointer(InputEventKind::PointerDown, {100, 100}));
    Step();
    ASSERT_TRUE(input.GetPointerDown());
    EXPECT_FALSE(input.GetPointerCancelled());
    Journal j;
    // Loading steps frames while it waits, and the game's hold has to last through them until the
    // page comes up.
    auto ad = LoadedAd(AdFormat::Interstitial, j);
    ad->Show();
    Step();
    ASSERT_TRUE(ads().screen().showing());
    // A cancelled release reads as a release and as a cancellation in the same frame, so code that
    // watches only GetPointerUp still sees the hold end.
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_TRUE(input.GetPointerCancelled());
    EXPECT_FALSE(input.GetPointer());
    Step();
    EXPECT_FALSE(input.GetPointerUp()) << "one release";
    EXPECT_FALSE(input.GetPointerCancelled());
    input.Push(InputEvent::Pointer(InputEventKind::PointerUp, {100, 100}));
    Step();
    EXPECT_FALSE(input.GetPointerUp()) << "the player's release is the page's";
    input.Push(InputEvent::Pointer(InputEventKind::PointerDown, {300, 300}));
    input.Push(InputEvent::Pointer(InputEventKind::PointerMove, {310, 310}));
    Step();
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_FALSE(input.GetPointer());
    // The position stays where the game last saw the pointer; the press at 300 and the move to 310
    // went to the page.
    EXPECT_EQ(input.pointerPosition(), (engine::Vec2{100, 100}));
}

}  // namespace
