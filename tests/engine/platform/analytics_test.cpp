/*
 * Exercises the simulated analytics, push messaging and social services, which work on their own
 * threads. Nothing is recorded until the dependency check has succeeded and collection has been
 * switched on, and the tests walk through that order and its failures. Events are judged by
 * reading back the file they are written to, callbacks by a Journal of entries and calling
 * threads.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/files.h"
#include "platform_fixture.h"

namespace {

using namespace platform_test;

class AnalyticsTest : public PlatformFixture {
  protected:
    SimulatedAnalytics& analytics() { return platform().simulatedAnalytics(); }
    // Runs the check to its end and returns the reported status. The callback writes to locals by
    // reference, so the method has to wait for it before returning. The status is stored before
    // the journal entry is added, so once the entry is seen the value is there.
    DependencyStatus Check() {
        Journal j;
        std::optional<DependencyStatus> status;
        analytics().CheckDependencies([&](DependencyStatus s) {
            status = s;
            j.Add("checked");
        });
        EXPECT_TRUE(StepUntil([&] { return j.size() == 1; }));
        EXPECT_NE(j.threads()[0], std::this_thread::get_id());
        EXPECT_EQ(j.threads()[0], analytics().worker().id());
        return status.value_or(DependencyStatus::Failed);
    }
    // Events are written by the worker, so it is drained before the file is opened. A file that
    // does not exist gives an empty list, and a line that is not valid JSON makes parse throw,
    // which fails the test.
    std::vector<nlohmann::json> Lines() {
        analytics().worker().WaitUntilIdle();
        std::vector<nlohmann::json> lines;
        std::ifstream in(analytics().eventFile());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
};

// Two events are logged too early, one before the check and one before collection, and neither
// turns up later: they are dropped, not queued. The three lines are the automatic session_start
// followed by the two events logged while collecting.
TEST_F(AnalyticsTest, EventsGoToTheJsonLinesFileOnceCollecting) {
    analytics().LogEvent("before_check");
    EXPECT_EQ(Check(), DependencyStatus::Available);
    analytics().LogEvent("before_collection");
    analytics().SetCollectionEnabled(true);
    // Far longer than the test takes, so the events below belong to one session.
    analytics().SetSessionTimeout(std::chrono::minutes(30));
    analytics().LogEvent("level_start", {{"level", 3}});
    analytics().LogEvent("level_win");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0]["event"], "session_start");
    EXPECT_EQ(lines[1]["event"], "level_start");
    EXPECT_EQ(lines[1]["params"]["level"], 3);
    EXPECT_EQ(lines[2]["event"], "level_win");
    // An event without parameters still carries an empty object, so readers of the file need no
    // special case for null.
    EXPECT_EQ(lines[2]["params"], nlohmann::json::object());
    for (const auto& line : lines) {
        EXPECT_EQ(line["session"], 1);
        EXPECT_TRUE(line["time"].is_number());
    }
    EXPECT_EQ(analytics().eventFile().parent_path(), dataDir());
    analytics().SetCollectionEnabled(false);
    analytics().LogEvent("off");
    EXPECT_EQ(Lines().size(), 3U);
}

TEST_F(AnalyticsTest, AFailedCheckReportsItsStatusAndLeavesEverythingOff) {
    for (DependencyStatus status : {DependencyStatus::Missing, DependencyStatus::OutOfDate,
                                    DependencyStatus::Disabled, DependencyStatus::Failed}) {
        analyticsSettings.status = status;
        Fresh();
        Journal tokens;
        // The returned object is the subscription and must be kept: letting go of it unsubscribes.
        auto sub = analytics().OnTokenReceived([&](const std::string&) { tokens.Add("token"); });
        EXPECT_EQ(Check(), status) << ToString(status);
        // Switching collection on after a failed check must have no effect: no file, no token and
        // no token callback.
        analytics().SetCollectionEnabled(true);
        analytics().LogEvent("lost");
        analytics().worker().WaitUntilIdle();
        EXPECT_FALSE(std::filesystem::exists(analytics().eventFile()));
        EXPECT_EQ(tokens.size(), 0U);
        EXPECT_FALSE(analytics().token());
    }
    EXPECT_STREQ(ToString(DependencyStatus::Available), "Available");
}

TEST_F(AnalyticsTest, PushTokenComesFromAnotherThreadOnceSetUp) {
    Journal j;
    std::vector<std::string> seen;
    // The handler runs on the worker while the test reads the list, so both sides lock. The token
    // is stored before the journal entry, so a journal size of 2 means that both tokens are in the
    // list.
    std::mutex m;
    auto sub = platform().push().OnTokenReceived([&](const std::string& token) {
        std::lock_guard lock(m);
        seen.push_back(token);
        j.Add("token");
    });
    Step(5);
    EXPECT_EQ(j.size(), 0U) << "no token before the dependency check";
    EXPECT_EQ(Check(), DependencyStatus::Available);
    ASSERT_TRUE(StepUntil([&] { return j.size() == 1; }));
    EXPECT_NE(j.threads()[0], std::this_thread::get_id());
    // A refresh must bring a different token to the same subscriber, and token() must then return
    // the newer one.
    analytics().RefreshToken();
    ASSERT_TRUE(StepUntil([&] { return j.size() == 2; }));
    std::lock_guard lock(m);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(analytics().token(), seen[1]);
    EXPECT_FALSE(seen[0].empty());
}

// Subscribing after the check still yields the token. It becomes entry 0, which puts the first
// message at entry 1.
TEST_F(AnalyticsTest, ALaterSubscriberGetsTheTokenAndMessagesComeOnRequest) {
    EXPECT_EQ(Check(), DependencyStatus::Available);
    Journal j;
    auto tokens = platform().push().OnTokenReceived([&](const std::string&) { j.Add("token"); });
    ASSERT_TRUE(StepUntil([&] { return j.size() == 1; }));
    auto messages = platform().push().OnMessageReceived(
        [&](const PushMessage& m) { j.Add("from:" + m.from + ":" + m.data.at("k")); });
    analytics().SendMessage({"sender-1", {{"k", "v"}}});
    ASSERT_TRUE(StepUntil([&] { return j.size() == 2; }));
    EXPECT_EQ(j.entries()[1], "from:sender-1:v");
    EXPECT_EQ(j.threads()[1], analytics().worker().id());
    messages.reset();  // unsubscribed: no more
    analytics().SendMessage({"sender-2", {{"k", "w"}}});
    // Waits until the second message has been dealt with; only then does an unchanged count of 2
    // show that it was not delivered.
    analytics().worker().WaitUntilIdle();
    EXPECT_EQ(j.size(), 2U);
}

TEST_F(AnalyticsTest, SocialSdkInitialisesInTheBackground) {
    for (bool fail : {false, true}) {
        socialSettings.fail = fail;
        Fresh();
        Journal j;
        EXPECT_FALSE(platform().social().IsInitialized());
        // The callback comes on failure as well as on success and carries no result, so a caller
        // has to ask IsInitialized() to learn which it was.
        platform().social().Initialize([&] { j.Add("done"); });
        ASSERT_TRUE(StepUntil([&] { return j.size() == 1; }));
        EXPECT_NE(j.threads()[0], std::this_thread::get_id());
        EXPECT_EQ(j.threads()[0], platform().simulatedSocial().worker().id());
        EXPECT_EQ(platform().social().IsInitialized(), !fail);
    }
}

}  // namespace
