/*
 * Drives the simulated ad network through whole ad lives: initialise, load, show, close, destroy.
 * The test body runs the frames, while the network answers on its own worker thread, so each
 * answer is written to a Journal that keeps the text and the calling thread. StepUntil runs frames
 * until the journal or the ad reaches the awaited state, and WaitUntilIdle lets the worker finish
 * before a test claims that nothing more came. Settings such as fill, latency and seed are put in
 * place before initialisation, and tests that loop over cases call Fresh() so that no case
 * inherits state from the one before.
 */
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace {

using namespace platform_test;
using engine::InputEvent;
using engine::InputEventKind;

class AdNetworkTest : public PlatformFixture {};

// Completion is checked by thread id as well as by count. The first callback must come from the
// worker and not from the thread that steps the frames, so game code has to treat such a callback
// as foreign to the main thread.
TEST_F(AdNetworkTest, InitialisationCompletesOnTheNetworksThread) {
    Journal j;
    EXPECT_FALSE(ads().IsInitialized());
    ads().Initialize([&](const AdNetworkStatus& status) {
        j.Add(status.sources.empty() ? "none" : status.sources[0].name);
    });
    ASSERT_TRUE(StepUntil([&] { return j.size() == 1; }));
    EXPECT_TRUE(ads().IsInitialized());
    EXPECT_NE(j.threads()[0], std::this_thread::get_id());
    EXPECT_EQ(j.threads()[0], ads().worker().id());
    // Again once complete: completes again, still on the network's thread.
    ads().Initialize([&](const AdNetworkStatus&) { j.Add("again"); });
    ASSERT_TRUE(StepUntil([&] { return j.size() == 2; }));
    EXPECT_EQ(j.threads()[1], ads().worker().id());
}

// An early load is not an exception or a silent no-op: the failure arrives through the ad's own
// handlers, which is why the test still has to wait for it.
TEST_F(AdNetworkTest, LoadBeforeInitialisationFails) {
    Journal j;
    auto ad = ads().CreateFullscreenAd(AdFormat::Interstitial, "unit-1", Record(j));
    ad->Load();
    ASSERT_TRUE(StepUntil([&] { return j.size() == 1; }));
    EXPECT_EQ(j.entries()[0], "loadFailed:NotInitialised");
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdNetworkTest, FillDecidesWhetherALoadGetsAnAd) {
    struct Case {
        double fill;
        const char* want;
    };
    for (const Case& c : {Case{1.0, "loaded"}, Case{0.0, "loadFailed:NoFill"}}) {
        Fresh();
        settings.fill = c.fill;
        Journal j;
        InitAds();
        auto ad = ads().CreateFullscreenAd(AdFormat::Rewarded, "unit-r", Record(j));
        ad->Load();
        ad->Load();  // ignored while the first is under way
        // Waiting for at least one entry, not exactly one, lets a wrong second answer reach the
        // comparison below, where it is reported with its text.
        ASSERT_TRUE(StepUntil([&] { return j.size() >= 1; })) << c.fill;
        // A second accepted Load would answer a little later than the first. Draining the worker
        // gives that answer time to arrive, so the one-entry comparison really shows that the
        // second call was ignored.
        ads().worker().WaitUntilIdle();
        EXPECT_EQ(j.entries(), std::vector<std::string>{c.want}) << c.fill;
        EXPECT_NE(j.threads()[0], std::this_thread::get_id());
        EXPECT_EQ(ad->IsLoaded(), c.fill == 1.0);
    }
}

// Each run makes 24 loads at a fill of 0.5 and writes L or F for each, giving a string of 24
// letters. The same seed must give the same string, and the string must hold both letters, or a
// generator stuck on one outcome would pass as repeatable.
TEST_F(AdNetworkTest, SeededFillRepeatsAndMixes) {
    auto run = [&](unsigned long long seed) {
        Fresh();
        settings.fill = 0.5;
        // With no latency the 24 loads, done one after another, cost little time.
        settings.latency = 0;
        settings.seed = seed;
        InitAds();
        std::string outcomes;
        for (int i = 0; i < 24; ++i) {
            // The journal is declared before the ad, so the ad is destroyed first and its handlers
            // do not outlive what they write to.
            Journal j;
            auto ad = ads().CreateFullscreenAd(AdFormat::Interstitial, "u", Record(j));
            ad->Load();
            EXPECT_TRUE(StepUntil([&] { return j.size() == 1; }));
            outcomes += j.Has("loaded") ? 'L' : 'F';
        }
        return outcomes;
    };
    std::string first = run(42);
    EXPECT_EQ(run(42), first);
    EXPECT_NE(first.find('L'), std::string::npos) << first;
    EXPECT_NE(first.find('F'), std::string::npos) << first;
}

TEST_F(AdNetworkTest, ShowFailuresComeOnTheNetworksThread) {
    struct Case {
        bool showFail;
        bool load;
        const char* want;
    };
    // The first case loads an ad and has the network refuse the show; the second shows an ad that
    // was never loaded. Both must end in the same state with different reasons.
    for (const Case& c :
         {Case{true, true, "showFailed:ShowFailed"}, Case{false, false, "showFailed:NotReady"}}) {
        Fresh();
        settings.showFail = c.showFail;
        InitAds();
        Journal j;
        auto ad = ads().CreateFullscreenAd(AdFormat::Interstitial, "u", Record(j));
        if (c.load) {
            ad->Load();
            ASSERT_TRUE(StepUntil([&] { return ad->IsLoaded(); }));
        }
        ad->Show();
        ASSERT_TRUE(StepUntil([&] { return j.Has(c.want); })) << c.want;
        // A few more frames give a page the chance to appear, so the check that nothing is showing
        // is not made too early.
        Step(3);
        EXPECT_FALSE(ads().screen().showing());
        EXPECT_FALSE(ad->IsLoaded());  // used up by the show
        // The last entry is looked at because the first case has "loaded" in front of its failure.
        EXPECT_EQ(j.threads().back(), ads().worker().id());
    }
}

// Follows one interstitial from show to close. Before the countdown ends, a tap, the back key and
// a direct Close() are all refused while the page still swallows the input. Afterwards a tap on
// the button closes it, and the journal must hold the five events in exactly this order.
TEST_F(AdNetworkTest, InterstitialClosesOnlyAfterItsCountdown) {
    render();
    InitAds();
    Journal j;
    auto ad = LoadedAd(AdFormat::Interstitial, j);
    ad->Show();
    Step();
    ASSERT_TRUE(ads().screen().showing());
    EXPECT_FALSE(ads().screen().closeButton());
    // A tap where the button will be, and the back key, do nothing yet.
    engine::Vec2 corner{1280 - 56, 720 - 56};
    Tap(corner);
    engine().input().Push(InputEvent::Key(InputEventKind::BackKey));
    Step(2);
    EXPECT_TRUE(ads().screen().showing());
    EXPECT_FALSE(engine().input().GetBackKeyDown());
    // The countdown binds calls from code too: Close() returns false and leaves the page up.
    EXPECT_FALSE(ads().screen().Close());
    Step(10);  // 0.2 s of real time
    auto button = ads().screen().closeButton();
    ASSERT_TRUE(button);
    // Proves that the early tap was aimed at the right place, so it failed because of the
    // countdown and not because it missed.
    EXPECT_TRUE(button->Contains(corner));
    Tap(Centre(*button));
    Step();
    EXPECT_FALSE(engine().input().GetPointerDown());  // the game never saw the tap
    Step();
    EXPECT_FALSE(ads().screen().showing());
    // The page leaves the screen on the main thread, but "closed" is reported by the worker and
    // may come later, hence a separate wait.
    ASSERT_TRUE(StepUntil([&] { return j.Has("closed"); }));
    EXPECT_EQ(j.entries(),
              (std::vector<std::string>{"loaded", "opened", "impression", "paid", "closed"}));
    for (auto id : j.threads()) {
        EXPECT_EQ(id, ads().worker().id());
    }
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdNetworkTest, RewardedGrantsOnlyWhenItsCountdownCompletes) {
    struct Case {
        int framesBeforeClose;
        bool rewarded;
    };
    // Ten frames are 0.2 s, so 5 frames give about 0.1 s of viewing and 25 about 0.5 s. The
    // rewarded countdown has to end between the two for both cases to hold.
    for (const Case& c : {Case{5, false}, Case{25, true}}) {
        Fresh();
        InitAds();
        Journal j;
        auto ad = LoadedAd(AdFormat::Rewarded, j);
        // The game stops its clock while it waits for an ad; the countdown goes on.
        engine().time().SetTimeScale(0);
        ad->Show();
        // The extra frame is for the page to come up; the frames of the case are counted after it.
        Step(1 + c.framesBeforeClose);
        ASSERT_TRUE(ads().screen().closeButton()) << "a rewarded ad can be left at any time";
        EXPECT_TRUE(ads().screen().Close());
        ASSERT_TRUE(StepUntil([&] { return j.Has("closed"); }));
        // Without this wait, a reward arriving after "closed" would be missed in the case that
        // expects none.
        ads().worker().WaitUntilIdle();
        EXPECT_EQ(j.Has("reward"), c.rewarded) << c.framesBeforeClose;
        if (c.rewarded) {
            // One copy of the entries serves both searches, since iterators can only be compared
            // within the same vector.
            auto e = j.entries();
            EXPECT_LT(std::find(e.begin(), e.end(), "reward"),
                      std::find(e.begin(), e.end(), "closed"));
        }
    }
}

// Both ads are loaded first, so the second show can fail only because of the first page. Separate
// journals tell whose failure it is.
TEST_F(AdNetworkTest, OneFullScreenAdAtATime) {
    InitAds();
    Journal a;
    Journal b;
    auto first = ads().CreateFullscreenAd(AdFormat::Interstitial, "a", Record(a));
    auto second = ads().CreateFullscreenAd(AdFormat::Interstitial, "b", Record(b));
    first->Load();
    second->Load();
    ASSERT_TRUE(StepUntil([&] { return first->IsLoaded() && second->IsLoaded(); }));
    first->Show();
    // No frame runs between the two shows, so the refusal must hold even before the first page has
    // had a frame to appear.
    second->Show();
    ASSERT_TRUE(StepUntil([&] { return b.Has("showFailed:AlreadyShowing"); }));
    EXPECT_TRUE(second->IsLoaded());  // still there for a later show
}

TEST_F(AdNetworkTest, DestroyedAdsCallNoHandler) {
    settings.latency = 0.05;
    InitAds();
    Journal j;
    auto ad = ads().CreateFullscreenAd(AdFormat::Interstitial, "u", Record(j));
    ad->Load();
    ad.reset();
    Step(5);
    Journal marker;
    // The marker runs on the same worker, 0.06 s from now, while the load needed 0.05 s from an
    // earlier moment. Once the marker has run, the load's answer is overdue, and an empty journal
    // means it was dropped.
    ads().worker().PostAfter(0.06, [&] { marker.Add("after"); });
    ASSERT_TRUE(StepUntil([&] { return marker.size() == 1; }));
    EXPECT_EQ(j.size(), 0U);
}

// A loaded banner is visible without a call to Show(). Hide() and Show() toggle it, and destroying
// the handle takes it off the screen.
TEST_F(AdNetworkTest, BannerShowsAlongTheBottomUntilHidden) {
    render();
    InitAds();
    Journal j;
    BannerHandlers h;
    h.loaded = [&] { j.Add("loaded"); };
    auto banner = ads().CreateBanner("unit-b", h);
    banner->Load();
    ASSERT_TRUE(StepUntil([&] { return j.Has("loaded"); }));
    EXPECT_NE(j.threads()[0], std::this_thread::get_id());
    EXPECT_TRUE(banner->IsVisible());
    Step();
    // The rectangle is kept, so the same spot is sampled after the banner has gone, when the
    // game's sky must be seen there again.
    engine::RectF rect = ads().screen().bannerRect();
    EXPECT_EQ(rect.y, 0);
    EXPECT_TRUE(SameColor(Pixel({rect.x + 4, rect.y + 4}), AdScreen::kBanner));
    banner->Hide();
    Step();
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_TRUE(SameColor(Pixel({rect.x + 4, rect.y + 4}), kSky));
    banner->Show();
    Step();
    EXPECT_TRUE(SameColor(Pixel({rect.x + 4, rect.y + 4}), AdScreen::kBanner));
    banner.reset();
    Step();
    EXPECT_TRUE(SameColor(Pixel({rect.x + 4, rect.y + 4}), kSky));
}

// A refusal and a normal close reach the same callback: with an error for the first and with an
// empty optional for the second. The back key closes the inspector with no countdown to wait for.
TEST_F(AdNetworkTest, InspectorOpensOnTestDevicesOnly) {
    InitAds();
    Journal j;
    auto closed = [&](const std::optional<AdError>& e) {
        j.Add(e ? std::string("error:") + ToString(e->code) : "closed");
    };
    ads().OpenInspector(closed);
    ASSERT_TRUE(StepUntil([&] { return j.size() == 1; }));
    EXPECT_EQ(j.entries()[0], "error:NotTestDevice");
    ads().SetRequestSettings({{"device-a", "device-b"}});
    EXPECT_EQ(ads().requestSettings().testDeviceIds.size(), 2U);
    ads().OpenInspector(closed);
    Step();
    EXPECT_EQ(ads().screen().showingKind(), AdScreen::Kind::Inspector);
    engine().input().Push(InputEvent::Key(InputEventKind::BackKey));
    ASSERT_TRUE(StepUntil([&] { return j.size() == 2; }));
    EXPECT_EQ(j.entries()[1], "closed");
    EXPECT_EQ(j.threads()[1], ads().worker().id());
}

TEST_F(AdNetworkTest, ShutdownWithWorkUnderWayIsClean) {
    settings.initLatency = 30;
    settings.latency = 30;
    // The callbacks hold the counter by shared pointer, so it lives as long as any of them does,
    // and it is atomic because the worker would be the one to raise it.
    auto flag = std::make_shared<std::atomic<int>>(0);
    ads().Initialize([flag](const AdNetworkStatus&) { ++*flag; });
    auto analyticsFlag = flag;
    platform().analytics().CheckDependencies([analyticsFlag](DependencyStatus) {});
    Step(2);
    Shutdown();  // joins the threads with tasks still waiting
    // With a latency of 30 s the initialisation cannot be done after two frames. A count of 0
    // shows that shutdown discards the waiting task instead of running it early.
    EXPECT_EQ(flag->load(), 0);
}

}  // namespace
