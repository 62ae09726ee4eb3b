/*
 * Drives the analytics component frame by frame against a simulated service and checks its event
 * file, the dispatched tokens and the log. Fixture tests call Start before reaching the component
 * through the facade's object, then step until a condition holds, because set-up and deliveries
 * finish in later frames. The two catalogue tests need no engine: one compares the event names
 * with a list, the other searches the game's source text for literals.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string_view>
#include <utility>

#include "sdk/sdk_events.h"
#include "sdk_fixture.h"

namespace {

using namespace sdk_test;
using testing::ElementsAre;

class AnalyticsTest : public SdkFixture {
  protected:
    AnalyticsMgr& Analytics() {
        return SDKMgr::Instance().gameObject().GetOrAddComponent<AnalyticsMgr>();
    }
    // The names of the events the service has written, without session starts.
    std::vector<std::string> Logged() {
        // Reading before the worker is idle could miss events still being written.
        platform().simulatedAnalytics().worker().WaitUntilIdle();
        std::vector<std::string> names;
        std::ifstream in(platform().simulatedAnalytics().eventFile());
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions off, malformed text parses to a discarded value, which is no object,
            // so the line is skipped.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") != "session_start") {
                names.push_back(j.value("event", ""));
            }
        }
        return names;
    }
};

TEST_F(AnalyticsTest, EventsQueuedBeforeSetUpGoOutEveryHalfSecondOfGameTime) {
    Start();
    AnalyticsMgr& mgr = Analytics();
    for (const char* name : {"first", "second", "third"}) {
        mgr.Event(name);
    }
    EXPECT_EQ(mgr.queued(), 3U);
    mgr.Init();
    ASSERT_TRUE(StepUntil([&] { return mgr.initialized(); }));
    // Set-up completed at the start of the frame just run; its update sent the first.
    EXPECT_EQ(mgr.queued(), 2U);
    // Frames still run at time scale 0 but game time stands still, which shows that the wait is
    // not counted in frames.
    engine().time().SetTimeScale(0);
    Step(100);
    EXPECT_EQ(mgr.queued(), 2U) << "nothing goes out at time scale 0";
    engine().time().SetTimeScale(1);
    int frames = 0;
    // The cap of 100 ends the loop if no event leaves, and the check below then fails. Taking 25
    // to 27 frames for half a second puts a frame at about 0.02 s.
    while (mgr.queued() == 2 && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 26, 1) << "half a second of game time";
    frames = 0;
    while (mgr.queued() == 1 && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 26, 1);
    EXPECT_THAT(Logged(), ElementsAre("first", "second", "third"));
    mgr.Event("direct");
    EXPECT_EQ(mgr.queued(), 0U);
    EXPECT_THAT(Logged(), ElementsAre("first", "second", "third", "direct"));
}

TEST_F(AnalyticsTest, AFailedCheckIsLoggedAndAnotherInitChecksAgain) {
    analytics.status = DependencyStatus::Missing;
    Start();
    AnalyticsMgr& mgr = Analytics();
    mgr.Init();
    ASSERT_TRUE(StepUntil(
        [&] { return log().Contains("Could not resolve all analytics dependencies: Missing"); }));
    EXPECT_FALSE(mgr.initialized());
    // A failed check neither sends nor drops the event; 60 frames are more than two of the waits
    // measured above.
    mgr.Event("kept");
    Step(60);
    EXPECT_EQ(mgr.queued(), 1U);
    // The first failure left one such line, so a count of 2 needs this Init to run the check
    // again.
    mgr.Init();
    ASSERT_TRUE(StepUntil([&] {
        return log().Count(
                   "<color=green>qzGameSdk__Could not resolve all analytics dependencies: "
                   "Missing</color>") == 2;
    }));
}

TEST_F(AnalyticsTest, EachTokenIsStoredAndDispatchedOnTheMainThreadWithoutBeingLogged) {
    Start();
    // Listening starts before InitSDK so that the first token cannot be dispatched unheard.
    Heard& tokens = Listen(SdkEvents::UpdatePushToken);
    EXPECT_EQ(SDKMgr::PushToken(), "");
    SDKMgr::InitSDK();
    ASSERT_TRUE(StepUntil([&] { return tokens.size() == 1; }));
    // The payload must hold exactly a std::string, as any_cast throws for another type.
    std::string first = std::any_cast<std::string>(tokens.payloads[0]);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(SDKMgr::PushToken(), first);
    EXPECT_EQ(tokens.threads[0], mainThread);
    platform().simulatedAnalytics().RefreshToken();
    ASSERT_TRUE(StepUntil([&] { return tokens.size() == 2; }));
    std::string second = std::any_cast<std::string>(tokens.payloads[1]);
    EXPECT_NE(second, first);
    EXPECT_EQ(SDKMgr::PushToken(), second);
    EXPECT_EQ(log().Count("Received Registration Token: "), 2U);
    EXPECT_EQ(log().Count("update token to  server"), 2U);
    EXPECT_FALSE(log().Contains(first));
    EXPECT_FALSE(log().Contains(second));
    // A second Init once set up does nothing.
    SDKMgr::Instance().analyticsMgr()->Init();
    Step(10);
    EXPECT_EQ(tokens.size(), 2U);
}

TEST_F(AnalyticsTest, IncomingMessagesNameTheirSender) {
    Start();
    SDKMgr::InitSDK();
    ASSERT_TRUE(StepUntil([&] { return SDKMgr::Instance().analyticsMgr()->initialized(); }));
    platform().simulatedAnalytics().SendMessage({"news-desk", {{"k", "v"}}});
    ASSERT_TRUE(
        StepUntil([&] { return log().Contains("Received a new message from: news-desk"); }));
    // The message carried k = v, but its data must not become remote configuration, so the
    // caller's default comes back.
    EXPECT_EQ(SDKMgr::Instance().analyticsMgr()->RemoteConfigGetValue("k", "d"), "d");
}

// Each constant is spelt as its own name, so a name in code and on the wire are one.
TEST(SdkEventCatalogue, HoldsEveryEventOnceUnderItsOwnName) {
// POND_EVENT(GMEnable) pairs the text "GMEnable" with the value of SdkEvents::GMEnable, so both
// come from one spelling.
#define POND_EVENT(name) std::pair<std::string_view, const char*>(#name, SdkEvents::name)
    const std::pair<std::string_view, const char*> events[] = {
        POND_EVENT(AdMgrInited),  POND_EVENT(GMEnable),        POND_EVENT(LOG_Enable),
        POND_EVENT(AdShow),       POND_EVENT(PauseAllAudio),   POND_EVENT(ApplicationFocus),
        POND_EVENT(BannerLoaded), POND_EVENT(RewardLoaded),    POND_EVENT(LoadInterstitialAd),
        POND_EVENT(LoadRewardAd), POND_EVENT(UpdatePushToken), POND_EVENT(ShareSuccess),
        POND_EVENT(Vibrate)};
#undef POND_EVENT
    // The set counts distinct names. It must match the 13 listed here, so a new catalogue entry
    // fails the test until it is listed too.
    std::set<std::string> catalogue(SdkEvents::kCatalogue.begin(), SdkEvents::kCatalogue.end());
    EXPECT_EQ(catalogue.size(), std::size(events)) << "every event once";
    for (auto [identifier, value] : events) {
        EXPECT_EQ(identifier, value);
        EXPECT_TRUE(catalogue.contains(value)) << value;
    }
}

// A literal beside the catalogue can drift from it unnoticed: every SDK event the game sends
// goes by its catalogue constant. The game's sources are read for dispatches of a literal.
TEST(SdkEventCatalogue, TheGameSendsSdkEventsOnlyByTheirCatalogueNames) {
    const std::set<std::string> catalogue(SdkEvents::kCatalogue.begin(),
                                          SdkEvents::kCatalogue.end());
    // Captures the literal's text: Dispatch("Vibrate") yields Vibrate. The re delimiter is needed
    // because the pattern contains a parenthesis followed by a quote, which would end a plain raw
    // string.
    const std::regex literal(R"re(Dispatch\(\s*"([^"]*)")re");
    const fs::path src(PONDHOP_SOURCE_DIR);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        // Only the first component below the source root counts: engine/a.cpp is left out,
        // sdk/engine/a.cpp is read.
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
            path.lexically_relative(src).begin()->string() == "engine") {
            continue;
        }
        ++files;
        std::ifstream in(path);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
                EXPECT_FALSE(catalogue.contains((*m)[1].str()))
                    << path.lexically_relative(src).string() << ":" << number << " sends \""
                    << (*m)[1].str() << "\" as a literal";
            }
        }
    }
    // Without this, a scan that found no sources would pass.
    EXPECT_GT(files, 100) << "the game's sources were read";
}

}  // namespace
