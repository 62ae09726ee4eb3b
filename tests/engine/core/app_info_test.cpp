/*
 * Checks what the engine reports about its installation: language tags, the device id kept in the
 * data folder, the device model and the preferred locales. Tests put files, environment variables
 * and options in place before they first ask for the app info, and then compare the answer. The
 * device id is followed through its file as well, both across a restart and when the file holds
 * something unusable.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <random>

#include "engine/core/app_info.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"
#include "support/env_scope.h"

namespace {

// The underscore becomes a hyphen, and whatever follows a dot or an at sign is dropped, so
// "ja_JP.eucJP@euro" gives "ja-JP". "C" and "POSIX" name no language and give an empty tag, with
// or without an encoding.
TEST(LocaleToTag, ReadsPosixLocales) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "zh-CN"},
        {"zh_TW", "zh-TW"},
        {"ja_JP.eucJP@euro", "ja-JP"},
        {"en", "en"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"ko_KR.UTF-8", "ko-KR"},
    };
    for (auto [locale, tag] : cases) {
        EXPECT_EQ(engine::LocaleToTag(locale), tag) << locale;
    }
}

class AppInfoTest : public testing_support::EngineFixture {};

TEST_F(AppInfoTest, DeviceIdIsStablePerInstallation) {
    std::string first = engine().app().deviceId;
    // 32 hex digits and 4 dashes.
    EXPECT_EQ(first.size(), 36U);
    // The data folder stays the same over the restart, so the id has to come back from what was
    // stored there.
    Restart();
    EXPECT_EQ(engine().app().deviceId, first);
    EXPECT_EQ(engine().app().persistentDataDir, dataDir());
    EXPECT_FALSE(engine().app().version.empty());
    EXPECT_FALSE(engine().app().deviceModel.empty());
}

// A device-id file that holds anything but the form the game writes would fail every login:
// it is kept aside with one line and a new id is made.
struct BadIdCase {
    // Becomes the last part of the test's name, where GoogleTest allows no spaces or dashes.
    const char* name;
    std::string bytes;
};

std::string RandomBytes(std::size_t n) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(24);
    std::string bytes(n, '\0');
    for (auto& b : bytes) {
        b = static_cast<char>(random());
    }
    return bytes;
}

// GoogleTest finds this by argument type and prints the short name; otherwise it would dump the
// struct's raw bytes into the output.
void PrintTo(const BadIdCase& c, std::ostream* out) {
    *out << c.name;
}

class BadDeviceId : public AppInfoTest, public ::testing::WithParamInterface<BadIdCase> {};

TEST_P(BadDeviceId, IsKeptAsideAndReplaced) {
    std::filesystem::create_directories(dataDir());
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the engine reads it. Binary mode keeps the bytes as given.
    std::ofstream(dataDir() / "device-id", std::ios::binary) << GetParam().bytes;
    engine::LogCapture log;
    std::string id = engine().app().deviceId;
    EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                            "[0-9a-f]{12}"));
    // The new file holds the id and one newline, nothing more.
    EXPECT_EQ(engine::ReadFile(dataDir() / "device-id"), id + "\n");
    std::size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        if (entry.path().filename().string().starts_with("device-id.corrupt-")) {
            ++aside;
            // The copy set aside must match the bad file byte for byte.
            EXPECT_EQ(engine::ReadFile(entry.path()), GetParam().bytes);
        }
    }
    EXPECT_EQ(aside, 1U);
    std::size_t lines = 0;
    for (const auto& line : log.Lines()) {
        lines += line.text.find("device identifier file") != std::string::npos ? 1U : 0U;
    }
    EXPECT_EQ(lines, 1U);
}

// Several cases miss the form by a single trait: TooLong has one digit too many, NotHex ends in
// "g", and DashesMoved keeps the right length of 36, with 32 hex digits and four dashes, but has
// the first dash one place late. A check of length or characters alone would let that one through.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDeviceId,
    ::testing::Values(BadIdCase{"RandomBytes", RandomBytes(4096)},
                      BadIdCase{"NotUtf8", "\xff\xfe\xc3\x28\xa0\xa1\xe2\x28"},
                      BadIdCase{"TooShort", "0123abcd-0000"},
                      BadIdCase{"TooLong", "0123abcd-0000-0000-0000-0123456789ab0\n"},
                      BadIdCase{"NotHex", "0123abcd-0000-0000-0000-0123456789ag\n"},
                      BadIdCase{"DashesMoved", "0123abcd0-000-0000-0000-0123456789ab\n"},
                      BadIdCase{"Blanks", "0123abcd 0000 0000 0000 0123456789ab\n"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AppInfoTest, AHostThatNamesTheDeviceIsBelieved) {
    // Set before the app info is first asked for, so the variable's value is what gets reported.
    testing_support::EnvScope model("PONDHOP_DEVICE_MODEL", "Android Pixel 7");
    EXPECT_EQ(engine().app().deviceModel, "Android Pixel 7");
}

TEST_F(AppInfoTest, LanguageOptionReplacesTheSystemLocales) {
    options.lang = "ko";
    // The list holds the option alone; no system locale is added after it.
    EXPECT_EQ(engine().app().preferredLocales, std::vector<std::string>{"ko"});
}

}  // namespace
