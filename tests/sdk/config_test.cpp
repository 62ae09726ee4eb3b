/*
 * Checks how the SDK's settings travel from packaged JSON text to the running facade. The plain
 * tests cover the pieces alone: parsing, file addresses, log tagging and device classes. The
 * fixture tests put files in the assets directory first, then call Start and SDKMgr::Instance,
 * because the facade applies its configuration while it is being created. Settings reached through
 * static calls, such as the test mode and the log switches, are shared state, so tests restart or
 * reset before they try another value.
 */
#include <gmock/gmock.h>

#include <set>

#include "sdk/app_config.h"
#include "sdk/device_performance_util.h"
#include "sdk/log_tag.h"
#include "sdk/packaged_file.h"
#include "sdk/sdk_config.h"
#include "sdk_fixture.h"

namespace {

using namespace sdk_test;
using testing::ElementsAre;

TEST(AppConfigParse, TextWithoutAnObjectYieldsNoRecord) {
    // Malformed and cut-off text fails, and so does valid JSON whose top level is an array or a
    // number. Each failure must also fill in the error.
    for (const char* text : {"", "not json", "[1, 2]", "42", "{\"IsTestAd\": tru"}) {
        std::string error;
        EXPECT_FALSE(AppConfig::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(AppConfigParse, KeysSetTheirPropertiesAndMissingOnesKeepDefaults) {
    auto all = AppConfig::Parse(R"({"IsTestAd": true, "LogEnable": true, "ShowGM": true,
        "AdLoadCD": 30, "AdFirstLoadCD": 5, "IsShowBanner": true, "TestDevice": true})");
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->IsTestAd && all->LogEnable && all->ShowGM && all->IsShowBanner &&
                all->TestDevice);
    EXPECT_EQ(all->AdLoadCD, 30);
    EXPECT_EQ(all->AdFirstLoadCD, 5);
    // The flag tells a delay given in the file from one left out, which the number alone could not
    // do.
    EXPECT_TRUE(all->hasAdFirstLoadCD);

    auto none = AppConfig::Parse("{}");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->IsTestAd || none->LogEnable || none->ShowGM || none->IsShowBanner ||
                 none->TestDevice);
    EXPECT_EQ(none->AdLoadCD, 0);
    EXPECT_FALSE(none->hasAdFirstLoadCD);
}

TEST(AppConfigParse, KeysOfTheWrongTypeKeepTheirDefaultsAndAreNamed) {
    std::vector<std::string> warnings;
    // Three values are refused: a string for a flag, a negative delay and a fractional delay. Each
    // adds one warning and leaves its default, while the valid LogEnable beside them is still
    // applied. The null error pointer is accepted.
    auto config = AppConfig::Parse(R"({"IsTestAd": "yes", "AdLoadCD": -3, "AdFirstLoadCD": 1.5,
                             "LogEnable": true})",
                                   nullptr, &warnings);
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->IsTestAd);
    EXPECT_EQ(config->AdLoadCD, 0);
    EXPECT_FALSE(config->hasAdFirstLoadCD);
    EXPECT_TRUE(config->LogEnable);
    ASSERT_EQ(warnings.size(), 3U);
    EXPECT_THAT(warnings[0], testing::HasSubstr("\"IsTestAd\""));
}

TEST(PackagedFileAddress, FollowsThePlatform) {
    // Android builds the address from the package path and ignores the assets directory "/a"; the
    // other two platforms ignore the package path and use the directory, the iPhone with a file
    // scheme in front.
    EXPECT_EQ(sdk::PackagedFileAddress(engine::Platform::Android, "/data/app/base.apk", "/a",
                                       "appconfig.json"),
              "jar:file:///data/app/base.apk!/assets/appconfig.json");
    EXPECT_EQ(sdk::PackagedFileAddress(engine::Platform::IPhone, "/x", "/bundle/Raw", "f.txt"),
              "file:///bundle/Raw/f.txt");
    EXPECT_EQ(sdk::PackagedFileAddress(engine::Platform::Linux, "/x", "/opt/assets", "f.txt"),
              "/opt/assets/f.txt");
}

// Quiet console for the tests without an engine fixture.
struct Quiet {
    // The console stays on if PONDHOP_TEST_LOG is set to anything, even an empty value. The
    // destructor turns it on again however the test ends, so the setting does not leak into the
    // next one.
    Quiet() { engine::Debug::SetConsoleEnabled(std::getenv("PONDHOP_TEST_LOG") != nullptr); }
    ~Quiet() { engine::Debug::SetConsoleEnabled(true); }
};

TEST(LogTagFormat, TagsColoursAndSwitches) {
    Quiet quiet;
    engine::LogCapture log;
    // The log switch is reached through static calls and would outlive the test, hence a Reset
    // before the first line and another after switching off.
    LogTag::Reset();
    LogTag::Log("hello");
    // A null text is logged as "null". With two arguments the first replaces the default tag, so
    // the next call gives other__null.
    LogTag::Log(static_cast<const char*>(nullptr));
    LogTag::Log("other", static_cast<const char*>(nullptr));
    LogTag::SetLogEnabled(false);
    LogTag::Log("hidden");
    LogTag::Reset();
    EXPECT_THAT(log.Texts(), ElementsAre("<color=green>qzGameSdk__hello</color>",
                                         "<color=green>qzGameSdk__null</color>",
                                         "<color=green>other__null</color>"));
}

TEST(DevicePerformance, ClassesByVendorProcessorsAndMemory) {
    Quiet quiet;
    struct Case {
        std::uint32_t vendor;
        int cpus, vram, ram;
        DevicePerformanceLevel want;
    };
    using L = DevicePerformanceLevel;
    // The rows sit on the bounds. With 8 processors and 6000 of video memory, 8000 of RAM gives
    // High, 7999 gives Mid and 3999 gives Low. Video memory of 2000 with 4000 of RAM is still Mid,
    // but 1999 is Low even with 16000 of RAM.
    const Case cases[] = {
        {0x8086, 16, 8000, 16000, L::Low},  // integrated graphics vendor
        {0x10de, 4, 8000, 16000, L::Low},   // four cores or fewer
        {0x10de, 8, 6000, 8000, L::High},  {0x10de, 8, 6000, 7999, L::Mid},
        {0x10de, 8, 6000, 3999, L::Low},   {0x10de, 8, 2000, 4000, L::Mid},
        {0x10de, 8, 1999, 16000, L::Low},  {0x10de, 8, 5999, 3999, L::Low},
    };
    for (const Case& c : cases) {
        DeviceFacts facts{c.vendor, c.cpus, c.vram, c.ram};
        EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(facts), c.want)
            << c.vendor << " " << c.cpus << " " << c.vram << " " << c.ram;
    }
}

class SdkConfigTest : public SdkFixture {};

// A phone's address of a packaged file names an entry of the package's assets, which the
// engine's content source reads; the desktop's is a plain path.
TEST_F(SdkConfigTest, APackagedAddressIsReadThroughTheContentSource) {
    Asset("Test_DeviceIds.txt", "device-1\n");
    // Called only for its effect: the engine has to exist before the content source can answer for
    // a packaged address.
    engine();
    std::string error;
    // The entry name after "!/assets/" is what is looked up; the file written above answers,
    // whatever package path stands before it.
    EXPECT_EQ(sdk::ReadPackagedFile("jar:file:///data/app/base.apk!/assets/Test_DeviceIds.txt"),
              "device-1\n");
    EXPECT_EQ(sdk::ReadPackagedFile((assetsDir() / "Test_DeviceIds.txt").string()), "device-1\n");
    // An entry outside the assets is refused with an error of its own, distinct from the one for
    // an asset that cannot be read.
    EXPECT_EQ(sdk::ReadPackagedFile("jar:file:///data/app/base.apk!/lib/x.so", &error),
              std::nullopt);
    EXPECT_THAT(error, testing::HasSubstr("not an address inside the package's assets"));
    EXPECT_EQ(sdk::ReadPackagedFile("jar:file:///data/app/base.apk!/assets/none.txt", &error),
              std::nullopt);
    EXPECT_THAT(error, testing::HasSubstr("cannot read"));
}

TEST_F(SdkConfigTest, TheConfigurationFileIsAppliedWhenTheFacadeIsCreated) {
    struct Case {
        const char* file;  // nullptr: no file at all
        bool isTest, testDevice, banner;
        int loadCd;
        bool log, gm, logEvent;
        const char* modeLine;
    };
    // A missing or empty file leaves the facade's own settings: test mode, a load delay of 60 and
    // logging on. An empty object is a valid record, so its defaults replace them: release mode, a
    // delay of 0 and logging off. LOG_Enable is expected only where a parsed file turns logging
    // on, not where logging is merely on by default.
    const Case cases[] = {
        {nullptr, true, false, false, 60, true, false, false, nullptr},
        {"", true, false, false, 60, true, false, false, nullptr},
        {"{}", false, false, false, 0, false, false, false, "release adid   testdevice False"},
        {R"({"ShowGM": true, "LogEnable": false, "IsTestAd": true})", true, false, false, 0, false,
         true, false, "test adid   testdevice False"},
        {R"({"IsTestAd": false, "TestDevice": true, "IsShowBanner": true, "AdLoadCD": 30,
             "LogEnable": true})",
         false, true, true, 30, true, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        std::error_code ec;
        fs::remove(assetsDir() / "appconfig.json", ec);
        if (c.file) {
            Asset("appconfig.json", c.file);
        }
        // The file is in place before the restart, so the facade created further down starts
        // afresh and reads this row's text.
        Restart();
        Start();
        log().Clear();
        // Both listeners must be registered before Instance, since the events are dispatched while
        // the facade is being created.
        Heard& gm = Listen(SDKEventDispatcher::GMEnable);
        Heard& logEnable = Listen(SDKEventDispatcher::LOG_Enable);
        SDKMgr& sdk = SDKMgr::Instance();
        EXPECT_EQ(sdk.gameObject().name(), "SDKMgr");
        EXPECT_EQ(SDKConfig::IsTest(), c.isTest);
        EXPECT_EQ(SDKConfig::TestDevice(), c.testDevice);
        EXPECT_EQ(sdk.isShowBanner, c.banner);
        EXPECT_EQ(sdk.m_AdLoadCD, c.loadCd);
        EXPECT_EQ(LogTag::logEnabled(), c.log);
        EXPECT_EQ(LogTag::engineLogEnabled(), c.log);
        EXPECT_EQ(gm.size(), c.gm ? 1U : 0U);
        ASSERT_EQ(logEnable.size(), c.logEvent ? 1U : 0U);
        if (c.logEvent) {
            EXPECT_TRUE(logEnable.lastBool());
        }
        // Where the row ends with logging off, the mode line must still appear once, so it has to
        // be written before the switch takes effect.
        if (c.modeLine) {
            EXPECT_EQ(
                log().Count(std::string("<color=green>qzGameSdk__") + c.modeLine + "</color>"), 1U);
        }
        if (c.file && *c.file) {
            EXPECT_EQ(log().Count(std::string("LogEnable: ") + (c.log ? "True" : "False")), 1U);
        }
        engine::Debug::SetConsoleEnabled(std::getenv("PONDHOP_TEST_LOG") != nullptr);
    }
}

TEST_F(SdkConfigTest, TheConfiguredFirstLoadDelayReplacesTheFacadesOwn) {
    Asset("appconfig.json", R"({"AdFirstLoadCD": 3})");
    Start();
    EXPECT_EQ(SDKMgr::Instance().m_AdFirstLoadCD, 3);
    // This file lacks the key, so after the restart the facade's own delay of 10 is back and the
    // earlier 3 has not carried over.
    Asset("appconfig.json", R"({"AdLoadCD": 3})");
    Restart();
    Start();
    EXPECT_EQ(SDKMgr::Instance().m_AdFirstLoadCD, 10);
}

TEST_F(SdkConfigTest, ReleaseIdentifiersAreDistinctAndTestOnesShareTwoUnits) {
    Start();
    // Reads every identifier afresh on each call, so the result follows the test mode set just
    // before it.
    auto all = [] {
        return std::vector<std::string>{SDKConfig::AppID(),
                                        SDKConfig::BannerID(),
                                        SDKConfig::InterstitialAdID1(),
                                        SDKConfig::InterstitialAdID2(),
                                        SDKConfig::InterstitialAdID3(),
                                        SDKConfig::InterstitialAdID4(),
                                        SDKConfig::InterstitialAdID5(),
                                        SDKConfig::InterstitialAdID6(),
                                        SDKConfig::RewardedAdID1(),
                                        SDKConfig::RewardedAdID2(),
                                        SDKConfig::RewardedAdID3(),
                                        SDKConfig::RewardedAdID4(),
                                        SDKConfig::RewardedAdID5(),
                                        SDKConfig::RewardedAdID6(),
                                        SDKConfig::SkipAdID1(),
                                        SDKConfig::SkipAdID2(),
                                        SDKConfig::SkipAdID3()};
    };
    SDKConfig::SetIsTest(false);
    auto release = all();
    EXPECT_EQ(std::set<std::string>(release.begin(), release.end()).size(), 17U);
    for (const auto& id : release) {
        EXPECT_FALSE(id.empty());
    }
    SDKConfig::SetIsTest(true);
    auto test = all();
    // The 17 identifiers shrink to 4: the application, the banner, one unit for the six
    // interstitials, and one shared by the six rewarded and three skip placements.
    EXPECT_EQ(std::set<std::string>(test.begin(), test.end()).size(), 4U);
    EXPECT_EQ(SDKConfig::InterstitialAdID1(), SDKConfig::InterstitialAdID6());
    EXPECT_EQ(SDKConfig::RewardedAdID1(), SDKConfig::SkipAdID3());
    EXPECT_NE(SDKConfig::InterstitialAdID1(), SDKConfig::RewardedAdID1());
    EXPECT_EQ(SDKConfig::PackageName(), "com.velmora.frog");
}

TEST_F(SdkConfigTest, AMissingIdentifierFileIsReportedAndLeavesEmptyIdentifiers) {
    std::error_code ec;
    fs::remove(assetsDir() / "SdkConfig.json", ec);
    Start();
    EXPECT_EQ(SDKConfig::BannerID(), "");
    // The package name does not depend on the identifier file, so it is still there when the file
    // is gone.
    EXPECT_EQ(SDKConfig::PackageName(), "com.velmora.frog");
    EXPECT_TRUE(log().Contains("SdkConfig.json: cannot read"));
}

TEST_F(SdkConfigTest, ASecondFacadeDestroysItsOwnObject) {
    Start();
    SDKMgr& first = SDKMgr::Instance();
    auto& other = engine::CreateGameObject("Other");
    other.AddComponent<SDKMgr>();
    // The newcomer's whole object goes, not just its component, and the check waits one frame for
    // that. The first facade stays the instance.
    Step();
    EXPECT_EQ(engine::FindGameObject("Other"), nullptr);
    EXPECT_EQ(&SDKMgr::Instance(), &first);
    EXPECT_EQ(world().FindObjectsOfType<SDKMgr>().size(), 1U);
}

TEST_F(SdkConfigTest, TheFacadeSurvivesSceneChanges) {
    Start();
    SDKMgr& sdk = SDKMgr::Instance();
    ASSERT_TRUE(engine().scenes().LoadNow("B"));
    Step();
    EXPECT_EQ(&SDKMgr::Instance(), &sdk);
}

TEST_F(SdkConfigTest, SmallOperationsAnswerAsTheyShould) {
    Start();
    bool called = false;
    SDKMgr::StartUpGame([&] { called = true; });
    EXPECT_TRUE(called) << "called before returning on this platform";
    // A null callback is accepted and simply not called.
    SDKMgr::StartUpGame(nullptr);
    // InitSDK has not run, so there is no remote value and the caller's default comes back
    // unchanged, even an empty one.
    EXPECT_EQ(SDKMgr::GetRemoteConfigGetValue("anything", "fallback"), "fallback");
    EXPECT_EQ(SDKMgr::GetRemoteConfigGetValue("", ""), "");
    EXPECT_EQ(SDKMgr::PushToken(), "");
    EXPECT_EQ(SDKMgr::GetDataFilePath("appconfig.json"), (assetsDir() / "appconfig.json").string());
}

TEST_F(SdkConfigTest, ShowRequestsBeforeInitSdkDoNothing) {
    Start();
    int calls = 0;
    SDKMgr::ShowInterstitialAd([&](InterstitialAdCallBack) { ++calls; });
    SDKMgr::ShowRewardedAd([&](RewardAdCallBack, bool) { ++calls; });
    SDKMgr::ShowSkipAd([&](RewardAdCallBack, bool) { ++calls; });
    SDKMgr::ShowTestAdInspector();
    // The frames give a deferred callback time to arrive. None may: a request made too early is
    // dropped without telling the caller, and the time scale stays at 1, so the game is not left
    // paused.
    Step(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(SDKMgr::RewardAdLoaded());
}

TEST_F(SdkConfigTest, DocumentsAndTheSocialPageOpenInTheBrowser) {
    Start();
    SDKMgr::ShowPrivacy();
    SDKMgr::ShowTermsOfService();
    SDKMgr::OpenSocialPage();
    // The platform records the addresses in call order. Privacy and terms share one page and
    // differ only in the fragment.
    EXPECT_THAT(platform().recordedUrls()->opened(),
                ElementsAre("https://velmora.example/pondhop/legal.html#privacy",
                            "https://velmora.example/pondhop/legal.html#terms",
                            "https://social.example/velmora"));
}

TEST_F(SdkConfigTest, WithTheEngineLogOffTheLogViewerGoes) {
    Asset("appconfig.json", R"({"LogEnable": false})");
    Start();
    // The viewer has to exist before the facade is created, because creating the facade with
    // logging off is what removes it.
    engine::CreateGameObject("LogViewer");
    SDKMgr::Instance();
    Step(2);
    EXPECT_EQ(engine::FindGameObject("LogViewer"), nullptr);
}

TEST_F(SdkConfigTest, InitSdkStartsTheSocialSdkAndAddsBothManagers) {
    Start();
    SDKMgr::InitSDK();
    SDKMgr& sdk = SDKMgr::Instance();
    EXPECT_NE(sdk.adMgr(), nullptr);
    EXPECT_NE(sdk.analyticsMgr(), nullptr);
    EXPECT_EQ(sdk.gameObject().GetComponent<AdMgr>(), sdk.adMgr());
    EXPECT_TRUE(log().Contains("<color=green>qzGameSdk__InitSDK</color>"));
    // The managers are there as soon as InitSDK returns, but the social SDK may report its result
    // in a later frame, so this check steps until the line appears.
    ASSERT_TRUE(StepUntil([&] { return log().Contains("social SDK initialised: True"); }));
}

}  // namespace
