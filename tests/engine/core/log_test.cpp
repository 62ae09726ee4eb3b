/*
 * Follows log lines from the text helpers to the console, the capture and the log file. The text
 * tests check that token values are dropped and long server texts cut. The console and file tests
 * drive the static Debug functions, whose switches and clock outlast a single test, so each puts
 * back what it changed. Repeats are tested twice: directly, with times passed in, and through a
 * real file with the clock held still.
 */
#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/log_repeats.h"
#include "engine/core/log_text.h"

namespace {

TEST(LogText, TokenValuesAreLeftOutWhereverTheAddressStands) {
    // Only a parameter named exactly token loses its value: mytoken=abc stays whole. In
    // "a?token=1&b&token=2#frag token=3" both parameters are emptied, while the token after the #
    // is left alone.
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"http://h/r?cmd=a&token=abc", "http://h/r?cmd=a&token="},
        {"http://h/r?token=abc&cmd=a", "http://h/r?token=&cmd=a"},
        {"http://h/r?cmd=a&mytoken=abc", "http://h/r?cmd=a&mytoken=abc"},
        {"http://h/r?cmd=a", "http://h/r?cmd=a"},
        // Quoted inside other text: the value ends where an address would.
        {"<color=red>http://h/r?a=1&token=abc</color>", "<color=red>http://h/r?a=1&token=</color>"},
        {"not an absolute address: ?cmd=addLevels&id=1&token=s3cr3t%2B",
         "not an absolute address: ?cmd=addLevels&id=1&token="},
        {"GET \"/r?token=abc\" failed (http://h/?x&token=def)",
         "GET \"/r?token=\" failed (http://h/?x&token=)"},
        {"a?token=1&b&token=2#frag token=3", "a?token=&b&token=#frag token=3"},
        {"token=abc", "token="},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::WithoutTokens(c.text), c.shown) << c.text;
    }
}

TEST(LogText, LongServerTextsAreCutWithTheirLength) {
    const std::size_t limit = engine::kServerTextLimit;
    EXPECT_EQ(engine::ServerText("ok"), "ok");
    // The limit is inclusive: a text of exactly that many bytes passes unchanged, with no length
    // added.
    std::string exact(limit, 'x');
    EXPECT_EQ(engine::ServerText(exact), exact);
    // 4 << 20 is 4194304 bytes, the number expected in the suffix: it tells the full length, not
    // the length that was kept.
    std::string huge(4 << 20, 'y');
    std::string cut = engine::ServerText(huge);
    EXPECT_EQ(cut, std::string(limit, 'y') + "... (4194304 bytes)");
    // Never half a character: "é" is two bytes and one would straddle the limit.
    std::string accents = std::string(limit - 1, 'a') + "\xC3\xA9" + std::string(10, 'b');
    // The full text is (limit - 1) + 2 + 10 = limit + 11 bytes. Cutting at the limit would keep
    // the first byte of "é" alone, so the cut falls back to limit - 1.
    EXPECT_EQ(engine::ServerText(accents),
              std::string(limit - 1, 'a') + "... (" + std::to_string(limit + 11) + " bytes)");
}

// The console, as a player's terminal sees it.
class Console : public ::testing::Test {
  protected:
    // The switches are static and shared by the whole process, so they are reset here even when a
    // test ends early on a failed assertion.
    void TearDown() override {
        engine::Debug::SetVerbose(false);
        engine::Debug::SetDebugLogEnabled(true);
        engine::Debug::SetConsoleEnabled(true);
    }
    struct Seen {
        std::string out, err;
    };
    // Writes one line of each level with the console on and returns what reached stdout and
    // stderr. The captures start after the flush, so counts left from an earlier case do not land
    // in them, and the console is off again on return.
    static Seen Write() {
        engine::Debug::FlushRepeats();  // each case starts with no line seen before
        engine::Debug::SetConsoleEnabled(true);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        engine::Debug::Log("a debug line");
        engine::Debug::LogWarning("a warning");
        engine::Debug::LogError("an error");
        Seen seen{testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        engine::Debug::SetConsoleEnabled(false);
        return seen;
    }
};

TEST_F(Console, WarningsAndErrorsAlwaysShowDebugLinesOnlyWhenVerboseAndSwitchedOn) {
    const struct {
        bool verbose;
        bool debugLog;
        bool debugShown;
    } cases[] = {
        {false, true, false}, {true, true, true}, {false, false, false}, {true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "verbose " << c.verbose << ", debug log " << c.debugLog);
        engine::Debug::SetVerbose(c.verbose);
        engine::Debug::SetDebugLogEnabled(c.debugLog);
        // A fresh capture for each case, so the count below is the three lines of one Write()
        // call, whatever the console showed.
        engine::LogCapture capture;
        Seen seen = Write();
        EXPECT_EQ(seen.out, c.debugShown ? "a debug line\n" : "");
        EXPECT_EQ(seen.err, "warning: a warning\nerror: an error\n");
        EXPECT_EQ(capture.Lines().size(), 3U) << "the sinks (file, viewer) get every line";
    }
}

TEST_F(Console, NoLineCarriesATokenToAnySink) {
    engine::Debug::SetVerbose(true);
    // The console and the capture are both checked, since a token cut only on the way to one of
    // them would still leak through the other.
    engine::LogCapture capture;
    engine::Debug::SetConsoleEnabled(true);
    testing::internal::CaptureStdout();
    engine::Debug::Log("http://h/r?id=1&token=abcdef123");
    std::string out = testing::internal::GetCapturedStdout();
    engine::Debug::SetConsoleEnabled(false);
    EXPECT_EQ(out, "http://h/r?id=1&token=\n");
    EXPECT_EQ(capture.Texts().at(0), "http://h/r?id=1&token=");
}

// A line written again within the window is counted, not written; its count follows once the
// window has passed (or at the end), so that nothing repeating fills the log without bound.
TEST(LogRepeats, ARepeatedLineIsWrittenOnceAndThenItsCount) {
    using engine::LogLevel;
    struct Write {
        LogLevel level;
        const char* text;
        double at;
    };
    // Must outlive the cases, which hold bare pointers into it through c_str().
    const std::string a = "接收协议ID: 2002";
    // In the first case the line opens its window at 0, and the writes at 2 and 9.5 are only
    // counted. The write at 10.5 finds the window over, so "2 more times" comes out before
    // "later", while "x", never repeated, gets no count. In the second case the write at 10.5
    // stands as a new line, and the one at 11 is counted and told by the final flush.
    const struct Case {
        const char* name;
        std::vector<Write> writes;
        std::vector<std::string> out;  // written, then what the end adds
    } cases[] = {
        {"RepeatsWithinTheWindow",
         {{LogLevel::Info, a.c_str(), 0},
          {LogLevel::Info, "x", 1},
          {LogLevel::Info, a.c_str(), 2},
          {LogLevel::Info, a.c_str(), 9.5},
          {LogLevel::Info, "later", 10.5}},
         {a, "x", a + " [repeated 2 more times within 10 s]", "later"}},
        {"AfterTheWindowALineStandsAgain",
         {{LogLevel::Info, "a", 0}, {LogLevel::Info, "a", 10.5}, {LogLevel::Info, "a", 11}},
         {"a", "a", "a [repeated 1 more time within 10 s]"}},
        {"AnotherLevelIsAnotherLine",
         {{LogLevel::Info, "a", 0}, {LogLevel::Error, "a", 0}, {LogLevel::Error, "a", 0}},
         {"a", "a", "a [repeated 1 more time within 10 s]"}},
        {"AClockThatGoesBackSettlesEverything",
         {{LogLevel::Info, "a", 50}, {LogLevel::Info, "a", 50}, {LogLevel::Info, "a", 0}},
         {"a", "a [repeated 1 more time within 10 s]", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogRepeats repeats;
        std::vector<std::string> out;
        for (const auto& w : c.writes) {
            // One write can give no line, when it is a repeat, or several, when counts whose
            // window has passed come out ahead of the new line.
            for (const auto& [level, text] : repeats.Write(w.level, w.text, w.at)) {
                out.push_back(text);
            }
        }
        // Brings out the counts still pending, which no later write would settle.
        for (const auto& [level, text] : repeats.Flush()) {
            out.push_back(text);
        }
        EXPECT_EQ(out, c.out);
    }
}

TEST(LogRepeats, ManyDifferentLinesAreRememberedWithinABound) {
    engine::LogRepeats repeats;
    std::size_t written = 0;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i <= engine::LogRepeats::kMaxRemembered; ++i) {
            written += repeats.Write(engine::LogLevel::Info, std::to_string(i), 0).size();
        }
    }
    // The oldest is settled to make room, so every round writes each line again.
    EXPECT_EQ(written, 3 * (engine::LogRepeats::kMaxRemembered + 1));
}

// The --log file: repeats collapsed, the capture (the sinks) still sees every line.
TEST(LogFileTest, CollapsesRepeatsAndTellsTheirCountAtTheEnd) {
    // The process id keeps test processes running side by side from sharing one file.
    auto file = std::filesystem::temp_directory_path() /
                ("pondhop-log-test-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    engine::Debug::SetConsoleEnabled(false);
    engine::LogCapture capture;
    {
        // The inner scope matters: the count of the repeats is expected in the file once the log
        // has been destroyed, with no explicit flush.
        engine::LogFile log(file.string());
        ASSERT_TRUE(log.IsOpen());
        // A fixed clock keeps all 1000 errors inside one window, however slowly the test runs.
        engine::Debug::SetClock(0);
        for (int i = 0; i < 1000; ++i) {
            engine::Debug::LogError("a server message handler failed: bad body");
        }
        engine::Debug::Log("离线登录：");
        EXPECT_FALSE(log.Failed());
    }
    // Gives up the fixed time, which would otherwise hold for the tests that follow.
    engine::Debug::SetClock(std::nullopt);
    engine::Debug::SetConsoleEnabled(true);
    EXPECT_EQ(capture.Lines().size(), 1001U);
    // The first error is written at once and the other 999 are counted. The count comes after the
    // later debug line because it is settled only when the log closes.
    EXPECT_EQ(engine::ReadFile(file),
              "error: a server message handler failed: bad body\n离线登录：\n"
              "error: a server message handler failed: bad body [repeated 999 more times within "
              "10 s]\n");
    std::filesystem::remove(file);
}

TEST(LogFileTest, AFileThatCannotBeWrittenIsToldOnceOnStderr) {
    // /dev/full is a Linux device that opens normally but refuses each write with "no space left",
    // so the failure shows only on writing.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    engine::Debug::SetConsoleEnabled(false);
    testing::internal::CaptureStderr();
    bool failed = false;
    {
        engine::LogFile log("/dev/full");
        ASSERT_TRUE(log.IsOpen());
        engine::Debug::Log("one");
        engine::Debug::Log("two");
        // Read inside the scope, since the log is gone after it. The capture of stderr is taken
        // only after the scope, so a second message on closing would show too.
        failed = log.Failed();
    }
    std::string err = testing::internal::GetCapturedStderr();
    engine::Debug::SetConsoleEnabled(true);
    EXPECT_TRUE(failed);
    EXPECT_EQ(err, "pondhop: cannot write the log file /dev/full (No space left on device)\n");
}

}  // namespace
