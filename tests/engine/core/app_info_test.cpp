#include <gtest/gtest.h>

#include "engine/core/app_info.h"
#include "support/engine_fixture.h"
#include "support/env_scope.h"

namespace {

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
    EXPECT_EQ(first.size(), 36U);
    Restart();
    EXPECT_EQ(engine().app().deviceId, first);
    EXPECT_EQ(engine().app().persistentDataDir, dataDir());
    EXPECT_FALSE(engine().app().version.empty());
    EXPECT_FALSE(engine().app().deviceModel.empty());
}

TEST_F(AppInfoTest, AHostThatNamesTheDeviceIsBelieved) {
    testing_support::EnvScope model("PONDHOP_DEVICE_MODEL", "Android Pixel 7");
    EXPECT_EQ(engine().app().deviceModel, "Android Pixel 7");
}

TEST_F(AppInfoTest, LanguageOptionReplacesTheSystemLocales) {
    options.lang = "ko";
    EXPECT_EQ(engine().app().preferredLocales, std::vector<std::string>{"ko"});
}

}  // namespace
