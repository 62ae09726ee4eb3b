/*
 * Checks what becomes of a text on its way to the log. WithoutTokens and ServerText are tried
 * directly on strings; the Console tests then send lines through Debug and compare the captured
 * output streams with a LogCapture, which receives lines even when the console hides them. Debug's
 * switches are global, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/log_text.h"

namespace {

TEST(LogText, TokenValuesAreLeftOutWhereverTheAddressStands) {
    // The name must be exactly "token", at the start of the text or after a question mark or
    // ampersand: "mytoken" and the "token=3" behind a space stay whole. The value ends at an
    // ampersand, hash, quote, bracket or tag, and the name remains to show that there was one.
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
    std::string exact(limit, 'x');
    // A text of exactly the limit is not cut and gets no length note.
    EXPECT_EQ(engine::ServerText(exact), exact);
    // 4 << 20 is 4194304, the number the note has to report: the full length, not what was kept.
    std::string huge(4 << 20, 'y');
    std::string cut = engine::ServerText(huge);
    EXPECT_EQ(cut, std::string(limit, 'y') + "... (4194304 bytes)");
    // Never half a character: "é" is two bytes and one would straddle the limit.
    std::string accents = std::string(limit - 1, 'a') + "\xC3\xA9" + std::string(10, 'b');
    // The text has limit - 1 + 2 + 10 = limit + 11 bytes. The cut moves back to limit - 1 so that
    // the two-byte character goes as a whole.
    EXPECT_EQ(engine::ServerText(accents),
              std::string(limit - 1, 'a') + "... (" + std::to_string(limit + 11) + " bytes)");
}

// The console, as a player's terminal sees it.
class Console : public ::testing::Test {
  protected:
    void TearDown() override {
        engine::Debug::SetVerbose(false);
        engine::Debug::SetDebugLogEnabled(true);
        engine::Debug::SetConsoleEnabled(true);
    }
    struct Seen {
        std::string out, err;
    };
    static Seen Write() {
        // The console is on only while both streams are captured, which keeps other lines out of
        // the terminal. TearDown switches it on again.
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
    // The debug line needs both switches, so only the second case shows it; warnings and errors do
    // not depend on either.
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
        // Made anew for each case, so it holds just the three lines of this round.
        engine::LogCapture capture;
        Seen seen = Write();
        EXPECT_EQ(seen.out, c.debugShown ? "a debug line\n" : "");
        // Warnings and errors go to the error stream with a prefix, the debug line to standard
        // output without one.
        EXPECT_EQ(seen.err, "warning: a warning\nerror: an error\n");
        EXPECT_EQ(capture.Lines().size(), 3U) << "the sinks (file, viewer) get every line";
    }
}

TEST_F(Console, NoLineCarriesATokenToAnySink) {
    // Without verbose the debug line would not reach the console, and there would be nothing to
    // compare.
    engine::Debug::SetVerbose(true);
    engine::LogCapture capture;
    engine::Debug::SetConsoleEnabled(true);
    testing::internal::CaptureStdout();
    engine::Debug::Log("http://h/r?id=1&token=abcdef123");
    std::string out = testing::internal::GetCapturedStdout();
    engine::Debug::SetConsoleEnabled(false);
    EXPECT_EQ(out, "http://h/r?id=1&token=\n");
    EXPECT_EQ(capture.Texts().at(0), "http://h/r?id=1&token=");
}

}  // namespace
