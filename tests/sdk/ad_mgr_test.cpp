/*
 * Runs SDKMgr's ad calls against simulated ads and checks the load states, the answers callers
 * get, the dispatched events and the game's time scale. A test sets the ads' fill, latency or
 * failure and writes its configuration before Start, then brings the SDK up and steps frames by
 * hand. Loads and closes finish on a worker in real time, while callers hear of them when a frame
 * delivers the queued records, so the tests wait with StepUntil for state and count calls
 * separately. State() gives a snapshot of the ad manager; Calls and Heard record what reached
 * callers and listeners.
 */
#include <gmock/gmock.h>

#include "data/player_data_mgr.h"
#include "sdk/ad_state_mono.h"
#include "sdk/sdk_config.h"
#include "sdk_fixture.h"

namespace {

using namespace sdk_test;
using testing::ElementsAre;
using IC = InterstitialAdCallBack;
using RC = RewardAdCallBack;
using S = AdLoadState;

// What a caller's callbacks received, with the thread and the time scale of each call.
struct Calls {
    // One code for each interstitial callback, in the order of arrival.
    std::vector<IC> inter;
    // The result code and whether the reward was earned, in the order of arrival.
    std::vector<std::pair<RC, bool>> rewarded;
    // Both kinds of callback add one entry here, so its length is also the total number of calls.
    std::vector<std::thread::id> threads;
    // Read inside the callback itself, which lets a test tell a time scale restored before the
    // call from one restored after it.
    std::vector<float> scales;

    // The callback holds a pointer to this object, so a Calls must stay where it is for as long as
    // the SDK may still call back. Some requests stay registered after their first answer.
    ADInterstitialCallBack Inter() {
        return [this](IC code) {
            inter.push_back(code);
            Note();
        };
    }
    // Captures this object in the same way as Inter, and keeps the reward flag beside the code.
    ADRewardedCallBack Rewarded() {
        return [this](RC code, bool reward) {
            rewarded.emplace_back(code, reward);
            Note();
        };
    }
    std::size_t size() const { return threads.size(); }

  private:
    // Runs on the thread that made the callback, without a lock: the record relies on the delivery
    // on the main thread that ExpectMainThread checks.
    void Note() {
        threads.push_back(std::this_thread::get_id());
        scales.push_back(engine::Engine::Current().time().timeScale());
    }
};

// Adds to the SDK fixture the steps that the ad tests share: closing the simulated ad page,
// checking threads and starting over in the middle of a test.
class AdMgrTest : public SdkFixture {
  protected:
    // Every caller callback so far ran on the main thread.
    void ExpectMainThread(const Calls& calls) {
        for (auto id : calls.threads) {
            EXPECT_EQ(id, mainThread);
        }
    }
    AdScreen& Screen() { return platform().simulatedAds().screen(); }
    // Waits for the ad page and closes it as soon as it can be closed.
    void CloseAdWhenPossible(double atLeastSeconds = 0) {
        // The page comes up some frames after the request, so wait for it first. A failed ASSERT
        // leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(StepUntil([&] { return Screen().showing(); }));
        // The time watched decides the reward: the tests pass 0.3 to earn it, and 0 to close at
        // the first chance without it.
        StepSeconds(atLeastSeconds);
        ASSERT_TRUE(StepUntil([&] { return Screen().closable(); }));
        ASSERT_TRUE(Screen().Close());
    }
    // Lets one test run several rounds, each on a newly started engine. The SDK is not started
    // here, so StartSdk must follow.
    void Fresh() {
        Restart();
        Start();
    }
};

// ---- load-state tables ----

TEST_F(AdMgrTest, InterstitialLoadsAsSoonAsInitialisedAndReloadsAfterAClose) {
    Start();
    StartSdk();
    // The first load starts with initialisation, with no delay (a slow run may see it done).
    EXPECT_THAT(State().interstitial, testing::AnyOf(S::Loading, S::Loaded));
    ASSERT_TRUE(StepUntil([&] { return State().interstitial == S::Loaded; }));
    EXPECT_TRUE(SDKMgr::InterstitialAdLoaded());
    EXPECT_TRUE(log().Contains("<color=green>qzGameSdk__Interstitial_Load</color>"));
    Calls calls;
    // Interstitials are shown inside the call; a rewarded request waits for the next frame
    // instead.
    SDKMgr::ShowInterstitialAd(calls.Inter());
    EXPECT_EQ(State().interstitial, S::Loaded) << "an interstitial never enters Showing";
    CloseAdWhenPossible();
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 1; }));
    // The close set NoLoad and asked for a load on the next frame; a retry is armed too.
    EXPECT_EQ(State().interstitial, S::NoLoad);
    EXPECT_TRUE(State().interTimerArmed);
    Step();
    // Loading or already Loaded, depending on how quickly the worker finishes, so only NoLoad is
    // ruled out.
    EXPECT_NE(State().interstitial, S::NoLoad);
    ASSERT_TRUE(StepUntil([&] { return State().interstitial == S::Loaded; }));
    EXPECT_TRUE(log().Contains("Interstitial_Closed"));
}

TEST_F(AdMgrTest, FailedLoadsRetryFirstAfterTheFirstDelayThenAfterTheReloadDelay) {
    // With a fill of 0 loads end in failure, for interstitials and rewarded ads alike.
    ads.fill = 0;
    Start();
    // The arguments are the rewarded wait's time-out, the first retry delay and the later retry
    // delay, in seconds: the first failure arms 2 s, the second 4 s.
    StartSdk(1, 2, 4);
    ASSERT_TRUE(StepUntil([&] {
        auto s = State();
        return s.interstitial == S::NoLoad && s.rewarded == S::NoLoad;
    }));
    auto s = State();
    EXPECT_TRUE(s.interTimerArmed && s.rewardTimerArmed);
    EXPECT_EQ(s.interstitialFailTimes, 1);
    EXPECT_EQ(s.rewardedFailTimes, 1);
    EXPECT_EQ(s.curInterstitialAdCd, 2);
    EXPECT_FALSE(s.hasRewardedAd) << "a failed rewarded object is destroyed";
    EXPECT_TRUE(s.hasInterstitialAd) << "the interstitial object is kept";
    // 2 s of game time (100 frames) later the retries run and fail again.
    Step(95);
    // 95 frames of 20 ms are 1.9 s, just short of the 2 s delay, so no retry has failed yet.
    EXPECT_EQ(State().interstitialFailTimes, 1);
    ASSERT_TRUE(StepUntil([&] {
        auto t = State();
        return t.interstitialFailTimes == 2 && t.rewardedFailTimes == 2;
    }));
    s = State();
    // From the second failure on, the longer reload delay is in force.
    EXPECT_EQ(s.curInterstitialAdCd, 4);
    EXPECT_EQ(s.curRewardAdCd, 4);
    EXPECT_TRUE(log().Contains("Interstitial_FailedToLoadno ad to show (fill)"));
    EXPECT_TRUE(log().Contains("RewardedAd_FailedToLoadno ad to show (fill)"));
}

// Unlike a failed load, a failed show arms no retry and asks for no load, so the state stays at
// NoLoad.
TEST_F(AdMgrTest, AnInterstitialThatFailsToShowIsNotLoadedAgain) {
    ads.showFail = true;
    Start();
    StartSdk();
    ASSERT_TRUE(StepUntil([&] { return State().interstitial == S::Loaded; }));
    Calls calls;
    SDKMgr::ShowInterstitialAd(calls.Inter());
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 1; }));
    EXPECT_THAT(calls.inter, ElementsAre(IC::FailedToShow));
    // 300 frames are 6 s of game time, in which a reload or a second callback would have a chance
    // to turn up.
    Step(300);
    auto s = State();
    EXPECT_EQ(s.interstitial, S::NoLoad);
    EXPECT_FALSE(s.interTimerArmed);
    EXPECT_EQ(calls.size(), 1U);
    ExpectMainThread(calls);
}

// The rewarded object is tied to one load and one show, where the interstitial object is kept;
// hasRewardedAd follows that life.
TEST_F(AdMgrTest, RewardedObjectLivesFromLoadToCloseAndIsMadeAgainForTheNextLoad) {
    Start();
    StartSdk();
    EXPECT_THAT(State().rewarded, testing::AnyOf(S::Loading, S::Loaded));
    EXPECT_TRUE(State().hasRewardedAd);
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::Loaded; }));
    Calls calls;
    SDKMgr::ShowRewardedAd(calls.Rewarded());
    // The call only registers the request; the frame's wait step finds the ad loaded and shows it.
    Step();
    EXPECT_EQ(State().rewarded, S::Showing);
    CloseAdWhenPossible();
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 1; }));
    // The next load may be waiting, under way or done by now, so the check rules out Showing
    // alone.
    EXPECT_NE(State().rewarded, S::Showing);
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::Loaded; }));
    EXPECT_TRUE(State().hasRewardedAd);
}

// The caller hears of the failure with no reward, the object is gone, no retry is armed and the
// time scale is back at 1.
TEST_F(AdMgrTest, ARewardedAdThatFailsToShowDropsItsObjectAndArmsNothing) {
    ads.showFail = true;
    Start();
    StartSdk();
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::Loaded; }));
    Calls calls;
    SDKMgr::ShowRewardedAd(calls.Rewarded());
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 1; }));
    EXPECT_EQ(calls.rewarded[0], std::pair(RC::OnAdFailedToShow, false));
    auto s = State();
    EXPECT_EQ(s.rewarded, S::NoLoad);
    EXPECT_FALSE(s.hasRewardedAd);
    EXPECT_FALSE(s.rewardTimerArmed);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(log().Contains("RewardedAd_FailedToShow_the ad could not be shown"));
    ExpectMainThread(calls);
}

// ---- what callers receive: interstitial ----

TEST_F(AdMgrTest, InterstitialBeforeInitialisationAnswersNotInitInsideTheCall) {
    // Keeps initialisation under way long enough for the request below to come before its end.
    ads.initLatency = 0.3;
    Start();
    // InitSDK is called directly here, without StartSdk, so the time-out is set by hand
    // beforehand.
    SDKMgr::Instance().m_RewardTimeOut = 1;
    SDKMgr::InitSDK();
    Calls calls;
    SDKMgr::ShowInterstitialAd(calls.Inter());
    // No frame has been stepped since the request, so the answer came from inside the call.
    EXPECT_THAT(calls.inter, ElementsAre(IC::NotInit));
    EXPECT_TRUE(State().initing);
    ASSERT_TRUE(StepUntil([&] { return State().init; }));
    ASSERT_TRUE(StepUntil([&] { return State().interstitial == S::Loaded; }));
    SDKMgr::ShowInterstitialAd(nullptr);  // no callback at all is fine
    CloseAdWhenPossible();
    Step(20);
    // A kept callback would have had a second call by now, from the close of the ad just shown.
    EXPECT_EQ(calls.size(), 1U) << "the NotInit callback was not kept";
    ExpectMainThread(calls);
}

TEST_F(AdMgrTest, InterstitialWithoutALoadedAdAnswersOnNotLoadedAndStartsNoLoad) {
    ads.fill = 0;
    Start();
    StartSdk();
    // Let the first load fail, so that the request meets NoLoad and not a load under way.
    ASSERT_TRUE(StepUntil([&] { return State().interstitial == S::NoLoad; }));
    Calls calls;
    SDKMgr::ShowInterstitialAd(calls.Inter());
    EXPECT_THAT(calls.inter, ElementsAre(IC::OnNotLoaded));
    // A load started by the request would show as Loading here, right after the call.
    EXPECT_EQ(State().interstitial, S::NoLoad);
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(AdMgrTest, InterstitialCloseIsDeliveredOnTheMainThreadWithAdShowFalse) {
    Start();
    StartSdk();
    ASSERT_TRUE(StepUntil([&] { return SDKMgr::InterstitialAdLoaded(); }));
    Heard& adShow = Listen(SDKEventDispatcher::AdShow);
    Heard& reload = Listen("LoadInterstitialAd");
    Calls calls;
    SDKMgr::ShowInterstitialAd(calls.Inter());
    // No frame lies between the request and this check, so the event was dispatched inside the
    // call.
    ASSERT_EQ(adShow.size(), 1U);
    EXPECT_TRUE(adShow.lastBool()) << "dispatched just before the show";
    CloseAdWhenPossible();
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 1; }));
    EXPECT_THAT(calls.inter, ElementsAre(IC::OnAdClosed));
    ASSERT_EQ(adShow.size(), 2U);
    EXPECT_FALSE(adShow.lastBool());
    // A close asks for the next load through this event, once.
    EXPECT_EQ(reload.size(), 1U);
    EXPECT_EQ(adShow.threads[1], mainThread);
    ExpectMainThread(calls);
    EXPECT_GT(SDKMgr::LastClosedInterstitialAdTime(), 0);
    EXPECT_EQ(SDKMgr::LastCloseAdTime(), SDKMgr::LastClosedInterstitialAdTime());
    // -1000 is the value while no rewarded ad has been closed; an interstitial's close leaves it
    // alone.
    EXPECT_EQ(SDKMgr::LastClosedRewardedAdTime(), -1000);
}

// ---- what callers receive: rewarded and skip ----

TEST_F(AdMgrTest, RewardedBeforeInitialisationAnswersNotInitAndStaysRegistered) {
    ads.initLatency = 0.2;
    // Makes the load that follows initialisation fail, which shows whether the callback is still
    // registered.
    ads.fill = 0;
    Start();
    SDKMgr::Instance().m_RewardTimeOut = 1;
    SDKMgr::InitSDK();
    // A scale other than 1 tells the restored value from a plain reset to 1.
    engine().time().SetTimeScale(0.5F);
    Calls calls;
    SDKMgr::ShowRewardedAd(calls.Rewarded());
    ASSERT_EQ(calls.size(), 1U);
    // The interstitial request drops its callback after NotInit; the rewarded one keeps it for the
    // load to come.
    EXPECT_EQ(calls.rewarded[0], std::pair(RC::NotInit, false));
    EXPECT_EQ(calls.scales[0], 0.5F) << "the time scale is restored before the call";
    EXPECT_EQ(timeScale(), 0.5F);
    // The first load after initialisation fails and reaches the same callback.
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls.rewarded[1], std::pair(RC::OnAdFailToLoad, false));
    ExpectMainThread(calls);
}

TEST_F(AdMgrTest, RewardedWaitTimesOutInRealTimeWhileGameTimeStandsStill) {
    ads.latency = 1.5;  // real seconds: far longer than the 50 frames the wait lasts here
    ads.fill = 0;
    Start();
    StartSdk(1);
    // The first failure leaves no load under way, so the request has to start one of its own and
    // wait for it.
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::NoLoad; }));
    // A retry timer is armed; the request's own load starts at once.
    Heard& rewardLoaded = Listen(SDKEventDispatcher::RewardLoaded);
    Calls calls;
    SDKMgr::ShowRewardedAd(calls.Rewarded());
    ASSERT_EQ(State().rewarded, S::Loading);
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(State().hasLoadingOverlay);
    EXPECT_NE(engine::FindGameObject("SdkLoading"), nullptr);
    // Both clocks are read at the start of the wait: game time must not move, while unscaled time
    // runs the time-out.
    double gameStart = engine().time().time();
    double realStart = engine().time().unscaledTime();
    float retryTimer = State().rewardLoadTimer;
    int frames = 0;
    // The limit of 200 frames, 4 s, ends the loop if the time-out never comes.
    while (calls.size() == 0 && frames < 200) {
        Step();  // no sleeping: the load is still under way when the wait ends
        ++frames;
    }
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls.rewarded[0], std::pair(RC::OnNoLoadedTimeOut, false));
    // 1 s divided by 0.02 s is 50 frames, and one more may pass around the limit; the tolerance
    // takes 50 to 52.
    EXPECT_NEAR(frames, 51, 1) << "1 s of real time at 20 ms a frame";
    EXPECT_EQ(engine().time().time(), gameStart) << "game time stood still";
    EXPECT_NEAR(engine().time().unscaledTime() - realStart, 1.0, 0.03);
    EXPECT_EQ(State().rewardLoadTimer, retryTimer) << "the retry timer stood still";
    EXPECT_EQ(rewardLoaded.size(), 0U);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(State().hasLoadingOverlay);
    EXPECT_TRUE(log().Contains("<color=green>qzGameSdk__RewardedAd_OutTime</color>"));
    // The load goes on; its failure no longer reaches the released callback.
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::NoLoad; }));
    // A few more frames, so that the failure's queued record is delivered before the count is
    // checked.
    Step(5);
    EXPECT_EQ(calls.size(), 1U);
    ExpectMainThread(calls);
}

TEST_F(AdMgrTest, AFailedLoadEndsTheWaitInTheFrameItIsDeliveredAndStaysRegistered) {
    ads.fill = 0;
    Start();
    // The 5 s time-out is far longer than the load takes, so the failure ends the wait. The later
    // retries come after 2 s and then 4 s of game time.
    StartSdk(5, 2, 4);
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::NoLoad; }));
    Calls calls;
    SDKMgr::ShowRewardedAd(calls.Rewarded());
    ASSERT_TRUE(State().hasLoadingOverlay);
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 1; }));
    // A failed load answers the caller but keeps the callback, while a time-out releases it. That
    // is why a second answer follows below.
    EXPECT_EQ(calls.rewarded[0], std::pair(RC::OnAdFailToLoad, false));
    // The delivering frame's wait step ended the wait: overlay gone, time scale back.
    EXPECT_FALSE(State().showRewardAd);
    EXPECT_FALSE(State().hasLoadingOverlay);
    EXPECT_EQ(engine::FindGameObject("SdkLoading"), nullptr);
    EXPECT_EQ(timeScale(), 1);
    // A later background retry fails too and reaches the same callback.
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls.rewarded[1], std::pair(RC::OnAdFailToLoad, false));
    ExpectMainThread(calls);
}

TEST_F(AdMgrTest, AWatchedRewardedAdDeliversTheRewardAndRestoresTheTimeScale) {
    struct Case {
        double watchSeconds;  // how long the page stays up before the close
        bool reward;
    };
    // Watched for 0.3 s the ad pays its reward; closed as soon as it can be, it does not. The code
    // is OnAdClosed both times, so callers must look at the flag.
    for (const Case& c : {Case{0.3, true}, Case{0, false}}) {
        SCOPED_TRACE(c.reward);
        Fresh();
        StartSdk();
        ASSERT_TRUE(StepUntil([&] { return SDKMgr::RewardAdLoaded(); }));
        // The value the request saves before it stops the game, and must put back twice: before
        // the show and at the close.
        engine().time().SetTimeScale(0.75F);
        Heard& adShow = Listen(SDKEventDispatcher::AdShow);
        Heard& reload = Listen("LoadRewardAd");
        Calls calls;
        SDKMgr::ShowRewardedAd(calls.Rewarded());
        // The game stops inside the call, even though the ad is already loaded.
        EXPECT_EQ(timeScale(), 0);
        Step();  // the waiting request finds the ad loaded
        EXPECT_EQ(timeScale(), 0.75F) << "back to the saved scale before the show";
        ASSERT_EQ(adShow.size(), 1U);
        EXPECT_TRUE(adShow.lastBool());
        engine().time().SetTimeScale(0.1F);  // whatever happens meanwhile
        CloseAdWhenPossible(c.watchSeconds);
        ASSERT_TRUE(StepUntil([&] { return calls.size() == 1; }));
        EXPECT_EQ(calls.rewarded[0], std::pair(RC::OnAdClosed, c.reward));
        EXPECT_EQ(calls.scales[0], 0.75F) << "set again when the close is delivered";
        ASSERT_EQ(adShow.size(), 2U);
        EXPECT_FALSE(adShow.lastBool());
        EXPECT_EQ(reload.size(), 1U);
        EXPECT_GT(SDKMgr::LastClosedRewardedAdTime(), 0);
        ExpectMainThread(calls);
        // Released: the next failure of a reload goes nowhere.
        Step(10);
        EXPECT_EQ(calls.size(), 1U);
    }
}

TEST_F(AdMgrTest, ASecondRequestWhileOneWaitsKeepsTheFirstSavedTimeScale) {
    // Keeps the reload after the first close under way while both requests are made.
    ads.latency = 0.3;
    Start();
    // The wait's time-out counts game time and the load real time: a time-out of many frames,
    // so that the load comes first however quickly the frames go.
    StartSdk(60);
    ASSERT_TRUE(StepUntil([&] { return SDKMgr::RewardAdLoaded(); }));
    // Show and close one, so that the next request finds no object and must wait.
    SDKMgr::ShowRewardedAd(nullptr);
    CloseAdWhenPossible();
    ASSERT_TRUE(
        StepUntil([&] { return !State().hasRewardedAd || State().rewarded == S::Loading; }));
    engine().time().SetTimeScale(0.5F);
    Calls first;
    Calls second;
    SDKMgr::ShowRewardedAd(first.Rewarded());
    ASSERT_TRUE(State().showRewardAd);
    SDKMgr::ShowRewardedAd(second.Rewarded());
    // The second request comes while the scale is already 0. Saving it again would store 0 in
    // place of 0.5, and the game would stay stopped after the ad.
    EXPECT_EQ(State().timeScaleBeforeAd, 0.5F);
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::Showing; }));
    EXPECT_EQ(timeScale(), 0.5F) << "the game is not left frozen";
    CloseAdWhenPossible();
    ASSERT_TRUE(StepUntil([&] { return second.size() == 1; }));
    // There is one place for a waiting callback: the later request takes it, and the first caller
    // gets no answer.
    EXPECT_EQ(first.size(), 0U) << "the second request replaced the first callback";
    EXPECT_EQ(timeScale(), 0.5F);
}

TEST_F(AdMgrTest, ARequestMadeBeforeAnEarnedRewardIsDeliveredLosesNeitherOfThem) {
    Start();
    StartSdk(5);
    ASSERT_TRUE(StepUntil([&] { return SDKMgr::RewardAdLoaded(); }));
    Heard& adShow = Listen(SDKEventDispatcher::AdShow);
    Heard& reload = Listen("LoadRewardAd");
    Calls hint;
    Calls skip;
    SDKMgr::ShowRewardedAd(hint.Rewarded());
    CloseAdWhenPossible(0.3);
    // The close has reached the queue; a skip request comes before the frame delivers it.
    platform().simulatedAds().worker().WaitUntilIdle();
    // This request stops the game and registers its own callback while the hint's earned close is
    // still queued. The close must go to the callback that was registered when its ad was shown.
    SDKMgr::ShowSkipAd(skip.Rewarded());
    Step();
    ASSERT_EQ(hint.size(), 1U) << "the reward went to the request it was earned for";
    EXPECT_EQ(hint.rewarded[0], std::pair(RC::OnAdClosed, true));
    EXPECT_EQ(hint.scales[0], 0) << "the skip request still waits with the game stopped";
    ASSERT_EQ(adShow.size(), 2U);
    EXPECT_FALSE(adShow.lastBool());
    // The hint's close still asks for its load, although another request is already waiting.
    EXPECT_EQ(reload.size(), 1U);
    EXPECT_EQ(skip.size(), 0U);
    EXPECT_TRUE(State().showRewardAd);
    // The skip request goes on with the next ad, and gets its own close.
    CloseAdWhenPossible(0.3);
    ASSERT_TRUE(StepUntil([&] { return skip.size() == 1; }));
    EXPECT_EQ(skip.rewarded[0], std::pair(RC::OnAdClosed, true));
    EXPECT_EQ(hint.size(), 1U);
    // One load request for each of the two closes.
    EXPECT_EQ(reload.size(), 2U);
    EXPECT_EQ(timeScale(), 1);
    ExpectMainThread(hint);
    ExpectMainThread(skip);
}

TEST_F(AdMgrTest, FailuresQueuedBeforeARequestDoNotAnswerIt) {
    ads.fill = 0;
    ads.latency = 1.0;  // real seconds: the new request's own load outlasts its first frame, even
                        // on a loaded machine under the sanitizers
    Start();
    StartSdk(5, 2, 4);
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::NoLoad; }));
    Calls first;
    SDKMgr::ShowRewardedAd(first.Rewarded());
    ASSERT_TRUE(StepUntil([&] { return first.size() == 1; }));
    // A background retry fails; its record waits for a frame when a new request comes.
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::Loading; }));
    // The worker has finished the retry, but no frame is stepped, so the failure's record stays in
    // the queue.
    platform().simulatedAds().worker().WaitUntilIdle();
    // The state changes off the main thread. Stepping here would deliver the failure to the first
    // callback and lose the case under test, so the loop only sleeps.
    while (State().rewarded == S::Loading) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Calls second;
    SDKMgr::ShowRewardedAd(second.Rewarded());
    Step();
    // The new request's own load is still running; the old failure delivered in this frame neither
    // ended it nor the wait.
    EXPECT_EQ(State().rewarded, S::Loading);
    EXPECT_EQ(first.size(), 1U) << "the replaced callback hears nothing more";
    EXPECT_EQ(second.size(), 0U) << "an earlier load's failure is not this request's answer";
}

TEST_F(AdMgrTest, ARequestWhileTheAdIsLoadedShowsItOnTheNextFrame) {
    Start();
    StartSdk();
    ASSERT_TRUE(StepUntil([&] { return SDKMgr::RewardAdLoaded(); }));
    SDKMgr::ShowSkipAd(nullptr);
    // The call itself shows nothing, even with an ad ready: showing belongs to the frame's wait
    // step.
    EXPECT_EQ(State().rewarded, S::Loaded);
    EXPECT_TRUE(State().showRewardAd);
    Step();
    EXPECT_EQ(State().rewarded, S::Showing);
    EXPECT_FALSE(State().showRewardAd);
    EXPECT_FALSE(State().hasLoadingOverlay);
}

TEST_F(AdMgrTest, ALoadThatSucceedsAfterATimeoutIsShownByTheNextRequestAtOnce) {
    // The load takes 1.5 s of real time and the wait gives up after 1 s of frames, stepped without
    // sleeping, so the time-out comes first.
    ads.latency = 1.5;
    Start();
    StartSdk(1);
    // The first load is under way; a request times out before it completes.
    Calls calls;
    SDKMgr::ShowRewardedAd(calls.Rewarded());
    for (int i = 0; i < 100 && calls.size() == 0; ++i) {
        Step();
    }
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls.rewarded[0].first, RC::OnNoLoadedTimeOut);
    // The time-out does not cancel the load; its ad is kept for the next request.
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::Loaded; }));
    SDKMgr::ShowRewardedAd(calls.Rewarded());
    Step();
    EXPECT_EQ(State().rewarded, S::Showing);
}

TEST_F(AdMgrTest, ASkipRequestWithoutAnObjectMakesOneFromTheSkipList) {
    ads.fill = 0;
    Asset("appconfig.json", R"({"IsTestAd": false, "AdLoadCD": 60, "LogEnable": true})");
    Start();
    // Level 12 lies in 11 to 15: ad slot 2 and skip slot 1. Counted from 0, these are the third
    // interstitial and rewarded units and the second skip unit. It is set before StartSdk, so the
    // first loads use it.
    PlayerDataMgr::Instance().SetPlayingLevel(12);
    StartSdk(5);
    ASSERT_TRUE(StepUntil([&] { return State().rewarded == S::NoLoad; }));
    auto s = State();
    EXPECT_EQ(s.interstitialUnit, SDKConfig::InterstitialAdID3());
    EXPECT_FALSE(s.hasRewardedAd);
    SDKMgr::ShowSkipAd(nullptr);
    EXPECT_EQ(State().rewardedUnit, SDKConfig::SkipAdID2());
    // A request picks from its own list only when it has to make an object, so the failed skip
    // object must be gone before the rewarded request.
    ASSERT_TRUE(StepUntil([&] { return !State().hasRewardedAd; }));
    SDKMgr::ShowRewardedAd(nullptr);
    EXPECT_EQ(State().rewardedUnit, SDKConfig::RewardedAdID3());
}

// ---- slots ----

TEST_F(AdMgrTest, SlotsFollowThePlayingLevelAndLevel31AndAboveKeepThem) {
    Start();
    StartSdk();
    struct Case {
        int level, ad, skip;
    };
    // The ad slot moves every five levels and the skip slot every ten, up to level 30. The order
    // of the cases matters: 40 keeps 5 and 2 from level 30, 7 sets 1 and 0, and then 35 and 0 keep
    // those.
    const Case cases[] = {{1, 0, 0},  {5, 0, 0},  {6, 1, 0},  {10, 1, 0}, {11, 2, 1}, {15, 2, 1},
                          {16, 3, 1}, {20, 3, 1}, {21, 4, 2}, {25, 4, 2}, {26, 5, 2}, {30, 5, 2},
                          {31, 5, 2}, {40, 5, 2}, {7, 1, 0},  {35, 1, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        PlayerDataMgr::Instance().SetPlayingLevel(c.level);
        auto s = State();
        EXPECT_EQ(s.curIntersAdID, c.ad) << c.level;
        EXPECT_EQ(s.curRewardAdID, c.ad) << c.level;
        EXPECT_EQ(s.curSkipAdID, c.skip) << c.level;
    }
}

TEST_F(AdMgrTest, UnitListsFollowTheConfigurationSlots) {
    Asset("appconfig.json", R"({"IsTestAd": false})");
    Start();
    StartSdk();
    // The underscore keeps this apart from the fixture's ads, which holds the simulation's
    // settings.
    auto& ads_ = Ads();
    ASSERT_EQ(ads_.InterstitialAdList().size(), 6U);
    ASSERT_EQ(ads_.RewardedAdList().size(), 6U);
    ASSERT_EQ(ads_.SkipAdList().size(), 3U);
    // The lists count from 0 and the configuration names from 1, so index 5 is the sixth unit.
    EXPECT_EQ(ads_.InterstitialAdList()[5], SDKConfig::InterstitialAdID6());
    EXPECT_EQ(ads_.RewardedAdList()[0], SDKConfig::RewardedAdID1());
    EXPECT_EQ(ads_.SkipAdList()[2], SDKConfig::SkipAdID3());
    EXPECT_EQ(State().interstitialUnit, SDKConfig::InterstitialAdID1());
}

// ---- timers at time scale 0 ----

TEST_F(AdMgrTest, RetryTimersAndTheRewardLoadedBroadcastStopAtTimeScaleZero) {
    ads.fill = 0;
    Start();
    StartSdk(1, 2, 4);
    ASSERT_TRUE(StepUntil([&] { return State().rewardTimerArmed && State().interTimerArmed; }));
    Heard& rewardLoaded = Listen(SDKEventDispatcher::RewardLoaded);
    engine().time().SetTimeScale(0);
    auto before = State();
    // 200 frames are 4 s of unscaled time, twice the 2 s retry delay: timers driven by it would
    // have run out.
    Step(200);
    auto after = State();
    EXPECT_EQ(after.rewardLoadTimer, before.rewardLoadTimer);
    EXPECT_EQ(after.interLoadTimer, before.interLoadTimer);
    EXPECT_EQ(after.rewardedFailTimes, 1);
    EXPECT_EQ(rewardLoaded.size(), 0U);
    engine().time().SetTimeScale(1);
    // 55 frames are 1.1 s, enough for one broadcast but not for the whole 2 s retry delay, which
    // StepUntil covers below.
    Step(55);
    ASSERT_GE(rewardLoaded.size(), 1U) << "about once a second of game time";
    EXPECT_FALSE(rewardLoaded.lastBool());
    EXPECT_EQ(rewardLoaded.threads[0], mainThread);
    ASSERT_TRUE(StepUntil([&] { return State().rewardedFailTimes == 2; }));
}

TEST_F(AdMgrTest, RewardLoadedGoesOutEverySecondWithTheLoadedFlag) {
    Start();
    StartSdk();
    ASSERT_TRUE(StepUntil([&] { return SDKMgr::RewardAdLoaded(); }));
    Heard& rewardLoaded = Listen(SDKEventDispatcher::RewardLoaded);
    Step(160);  // 3.2 s
    // Three whole seconds fit into the 3.2 s, and the flag is sent each time even though it has
    // not changed.
    EXPECT_EQ(rewardLoaded.size(), 3U);
    EXPECT_TRUE(rewardLoaded.lastBool());
}

// ---- events, test devices, banner, overlay indicator ----

TEST_F(AdMgrTest, InitialisationIsAnnouncedOnceOnTheMainThread) {
    Start();
    // Registered before StartSdk, since the announcement goes out once and a later listener would
    // miss it.
    Heard& inited = Listen(SDKEventDispatcher::AdMgrInited);
    StartSdk();
    Step(5);
    ASSERT_EQ(inited.size(), 1U);
    // The payload must hold exactly an AdMgr pointer; any_cast throws for another type.
    EXPECT_EQ(std::any_cast<AdMgr*>(inited.payloads[0]), &Ads());
    EXPECT_EQ(inited.threads[0], mainThread);
    EXPECT_TRUE(log().Contains("<color=green>qzGameSdk__Ad Inited</color>"));
}

TEST_F(AdMgrTest, FocusRegainedIsAnnouncedOnTheNextFrame) {
    Start();
    StartSdk();
    Heard& focus = Listen(SDKEventDispatcher::ApplicationFocus);
    world().BroadcastFocus(false);
    Step();
    EXPECT_EQ(focus.size(), 0U);
    world().BroadcastFocus(true);
    // The broadcast only notes the change; the event waits for the next frame.
    EXPECT_EQ(focus.size(), 0U);
    Step();
    EXPECT_EQ(focus.size(), 1U);
}

TEST_F(AdMgrTest, TestDevicesComeFromTheirFileWhenConfigured) {
    Asset("appconfig.json", R"({"IsTestAd": true, "TestDevice": true, "LogEnable": true})");
    // Each line is trimmed and blank ones are dropped, so the spaces, the tab and the carriage
    // return leave just dev-a and dev-b.
    Asset("Test_DeviceIds.txt", "  dev-a \n\n\tdev-b\r\n   \n");
    Start();
    StartSdk();
    EXPECT_THAT(Ads().DeviceIds(), ElementsAre("dev-a", "dev-b"));
    EXPECT_THAT(platform().ads().requestSettings().testDeviceIds, ElementsAre("dev-a", "dev-b"));
    EXPECT_TRUE(log().Contains("<color=green>qzGameSdk__test device:  dev-a</color>"));

    // The casts give both entries one type, which the braced list needs. A null entry leaves the
    // file removed; otherwise it is written again with the entry's text.
    for (const char* file : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        std::error_code ec;
        fs::remove(assetsDir() / "Test_DeviceIds.txt", ec);
        if (file) {
            Asset("Test_DeviceIds.txt", file);
        }
        // The file is read as the SDK starts, so the change needs a new start to take effect.
        Fresh();
        StartSdk();
        EXPECT_TRUE(Ads().DeviceIds().empty());
        EXPECT_TRUE(platform().ads().requestSettings().testDeviceIds.empty());
    }
}

TEST_F(AdMgrTest, AnEnabledBannerLoadsHiddenAndShowsOnRequest) {
    Asset("appconfig.json", R"({"IsTestAd": true, "IsShowBanner": true, "LogEnable": true})");
    Start();
    // Listens before StartSdk, because the banner's load begins with it.
    Heard& banner = Listen(SDKEventDispatcher::BannerLoaded);
    StartSdk();
    ASSERT_TRUE(StepUntil([&] { return banner.size() == 1; }));
    EXPECT_EQ(banner.threads[0], mainThread);
    EXPECT_TRUE(SDKMgr::BannerAdLoaded());
    SDKMgr::ShowBannerAd();
    EXPECT_TRUE(log().Contains("ShowBannerAd"));
    SDKMgr::CloseBannerAd();
}

TEST_F(AdMgrTest, TheLoadingIndicatorFollowsRewardLoaded) {
    ads.latency = 0.2;
    Start();
    StartSdk();
    auto& screen = engine::CreateGameObject("HintScreen");
    auto& indicator = engine::CreateGameObject("Loading");
    auto& state = screen.AddComponent<AdStateMono>();
    // The component gets a plain pointer to an object that is created apart from its own screen.
    state.m_LoadingGo = &indicator;
    Step();
    EXPECT_TRUE(indicator.activeSelf()) << "no rewarded ad is loaded yet";
    ASSERT_TRUE(StepUntil([&] { return SDKMgr::RewardAdLoaded(); }));
    // 1.1 s of game time, so at least one RewardLoaded broadcast passes after the load; the
    // indicator changes on that event and not at the load itself.
    Step(55);
    EXPECT_FALSE(indicator.activeSelf());
    engine::Destroy(screen);
    // The frame completes the destruction, after which the component must have taken its handler
    // out of the dispatcher. A handler left behind would be called for an object that is gone.
    Step();
    EXPECT_EQ(SDKEventDispatcher::Instance().HandlerCount(SDKEventDispatcher::RewardLoaded), 0U);
}

}  // namespace
