/*
 * Covers how ad settings are read from a short text of key=value pairs and from a JSON file, and
 * how the two are layered. Values start from a base, the file in the given folder overrides it,
 * and the option text overrides the file. Results convert to bool: a good one carries settings and
 * a bad one carries an error, which is compared by fragment so that the wording around it can
 * change.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/ad_settings.h"
#include "support/sandbox.h"

namespace {

using engine::platform::AdSettings;
using engine::platform::LoadAdSettingsFile;
using engine::platform::ParseAdSettings;
using engine::platform::ResolveAdSettings;

TEST(AdSettingsParse, Cases) {
    struct Case {
        std::string text;
        bool ok;
        double fill;
        double latency;
        bool showFail;
        std::string error;  // a fragment of it
    };
    // Rows that leave a key out expect the default, taken from a fresh object so that the table
    // follows any change of defaults.
    AdSettings d;
    // Spaces around keys and values are dropped, so " latency = 0 , fill = 1 " gives 0 and 1. A
    // wholly empty text is valid, but an empty piece between or after commas is an error, and so
    // is a repeated key, which does not simply win by being last. The rows with nan and inf matter
    // because common number conversions accept both, and nan slips through a plain "less than
    // zero" test. In failing rows the numbers are fillers and are not compared.
    std::vector<Case> cases = {
        {"", true, d.fill, d.latency, false, ""},
        {"  ", true, d.fill, d.latency, false, ""},
        {"fill=0.5", true, 0.5, d.latency, false, ""},
        {"fill=0,latency=2.5,showfail=1", true, 0, 2.5, true, ""},
        {" latency = 0 , fill = 1 ", true, 1, 0, false, ""},
        {"showfail=0", true, d.fill, d.latency, false, ""},
        {"fill=1.5", false, 0, 0, false, "fill must be a number from 0 to 1, not '1.5'"},
        {"fill=-0.1", false, 0, 0, false, "fill must be"},
        {"fill=half", false, 0, 0, false, "not 'half'"},
        {"fill=0.5x", false, 0, 0, false, "not '0.5x'"},
        {"latency=-1", false, 0, 0, false, "latency must be a number of seconds"},
        {"latency=nan", false, 0, 0, false, "latency must be"},
        {"latency=inf", false, 0, 0, false, "latency must be"},
        {"showfail=2", false, 0, 0, false, "showfail must be 0 or 1, not '2'"},
        {"showfail=true", false, 0, 0, false, "showfail must be 0 or 1"},
        {"speed=3", false, 0, 0, false,
         "unknown ad setting 'speed' (known: fill, latency, showfail)"},
        {"fill", false, 0, 0, false, "'fill' has no value"},
        {"fill=", false, 0, 0, false, "needs a key and a value"},
        {"=1", false, 0, 0, false, "needs a key and a value"},
        {"fill=1,,latency=2", false, 0, 0, false, "an empty setting"},
        {"fill=1,", false, 0, 0, false, "an empty setting"},
        {"fill=1,fill=0", false, 0, 0, false, "fill is given twice"},
    };
    for (const Case& c : cases) {
        auto result = ParseAdSettings(c.text);
        ASSERT_EQ(static_cast<bool>(result), c.ok) << c.text << ": " << result.error;
        if (c.ok) {
            EXPECT_EQ(result.settings->fill, c.fill) << c.text;
            EXPECT_EQ(result.settings->latency, c.latency) << c.text;
            EXPECT_EQ(result.settings->showFail, c.showFail) << c.text;
            EXPECT_TRUE(result.error.empty());
        } else {
            EXPECT_NE(result.error.find(c.error), std::string::npos)
                << c.text << " gave: " << result.error;
            // A reverse search limited to position 0 is a "starts with" test: every parse error
            // must open with this prefix.
            EXPECT_EQ(result.error.rfind("ad settings: ", 0), 0U) << result.error;
        }
    }
}

// The base uses values that differ from what the text sets, so a parser that started again from
// defaults would be caught. Only fill changes; latency stays 7 and the rewarded countdown 1.
TEST(AdSettingsParse, KeepsTheBaseForWhatItDoesNotSet) {
    AdSettings base;
    base.latency = 7;
    base.rewardedCountdown = 1;
    auto result = ParseAdSettings("fill=0.25", base);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.settings->latency, 7);
    EXPECT_EQ(result.settings->fill, 0.25);
    EXPECT_EQ(result.settings->rewardedCountdown, 1);
}

TEST(AdSettingsFile, FileThenOption) {
    testing_support::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // anything reads it. Each write replaces the whole file.
    auto write = [&](const std::string& text) { std::ofstream(dir.path() / "ads.json") << text; };
    // No file: the defaults.
    auto none = ResolveAdSettings(dir.path(), std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none.settings, AdSettings{});

    // In JSON showfail is a real boolean, whereas the option text takes only 0 or 1.
    write(R"({"fill": 0.25, "showfail": true, "latency": 3})");
    auto file = ResolveAdSettings(dir.path(), std::nullopt);
    ASSERT_TRUE(file) << file.error;
    EXPECT_EQ(file.settings->fill, 0.25);
    EXPECT_TRUE(file.settings->showFail);
    EXPECT_EQ(file.settings->latency, 3);

    // The option touches latency alone: 3 from the file becomes 0, while fill stays at the file's
    // 0.25.
    auto both = ResolveAdSettings(dir.path(), std::string("latency=0"));
    ASSERT_TRUE(both) << both.error;
    EXPECT_EQ(both.settings->fill, 0.25);
    EXPECT_EQ(both.settings->latency, 0);

    struct Bad {
        std::string text;
        std::string error;
    };
    // Broken JSON and JSON of the wrong shape give the same message. The range and unknown-key
    // rules are those of the option text, and the error also names the file.
    for (const Bad& b : {Bad{"{fill", "not a JSON object"}, Bad{"[1]", "not a JSON object"},
                         Bad{R"({"fill": "all"})", "fill must be a number"},
                         Bad{R"({"fill": 2})", "fill must be a number from 0 to 1"},
                         Bad{R"({"colour": 1})", "unknown ad setting 'colour'"}}) {
        write(b.text);
        auto result = LoadAdSettingsFile(dir.path() / "ads.json");
        ASSERT_FALSE(result) << b.text;
        EXPECT_NE(result.error.find("ads.json: "), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(b.error), std::string::npos) << result.error;
    }
    // The file is valid here, so the failure comes from the option. A bad option fails the whole
    // result and does not fall back to the file's values.
    write(R"({"fill": 0.5})");
    auto badOption = ResolveAdSettings(dir.path(), std::string("fill=2"));
    EXPECT_FALSE(badOption);
}

}  // namespace
