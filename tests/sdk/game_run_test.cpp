/*
 * Runs the game headless through its command line and RunGame, against a simulated ad network, and
 * checks what an ad request gives back to its caller. The fixture writes the assets, and the
 * set-up callback it passes to RunGame plants a driver component. From inside the frame loop that
 * driver starts the SDKs, asks for one ad, closes an interstitial as a player would, and quits.
 * What it sees goes into a Report that the fixture owns, so the tests assert on it after the run
 * has ended. The mode in the Report must be chosen before the run starts. Parsing of the ad
 * settings is also tested alone, without a game.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "app/command_line.h"
#include "app/run_game.h"
#include "engine/core/component_registry.h"
#include "engine/core/files.h"
#include "engine/platform/simulated_platform.h"
#include "engine/render/render_system.h"
#include "frame/sdk_event_dispatcher.h"
#include "sdk/ad_mgr.h"
#include "sdk/sdk_mgr.h"
#include "support/png_pixels.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

// What the run saw, written by the driver on the main thread.
struct Report {
    std::thread::id mainThread;
    fs::path screenshot;
    bool pageShot = false;
    std::vector<InterstitialAdCallBack> inter;
    std::vector<std::pair<RewardAdCallBack, bool>> rewarded;
    std::vector<std::thread::id> callbackThreads;
    std::vector<bool> adShow;  // payloads in order
    bool adShowFalseBeforeCallbackReturned = false;
    // Stays -1 until an answer comes, which is how the driver knows in rewarded mode that it must
    // keep running.
    std::int64_t callbackFrame = -1;
    // The tests expect 0 or 1 here, so -1 marks a sample that was not taken.
    float scaleAtCallback = -1;
    float scaleLaterThatFrame = -1;
    bool rewardedMode = false;
};

// Starts the SDKs as the start-up flow will, then asks for one ad and watches what comes.
class AdDriver : public engine::Component {
  public:
    Report* report = nullptr;

  protected:
    void Start() override {
        // Listening starts before InitSDK so that no early dispatch is missed. The lambda copies
        // the report pointer, which must therefore be set before Start runs.
        SDKEventDispatcher::Instance().AddEventListener(
            SDKEventDispatcher::AdShow,
            [r = report](std::any p) { r->adShow.push_back(std::any_cast<bool>(p)); });
        SDKMgr::InitSDK();
    }
    void Update() override {
        // The simulated network works in real time; let it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto& engine = engine::Engine::Current();
        auto& screen = engine::platform::SimulatedPlatform::Find(engine)->simulatedAds().screen();
        AdMgr* ads = SDKMgr::Instance().adMgr();
        // The manager may not exist yet, or may still be initialising; until both are settled a
        // frame does nothing.
        if (!ads || !ads->snapshot().init) {
            return;
        }
        if (report->rewardedMode) {
            // Waits for NoLoad so that the request is made with no ad in hand. The flag is set
            // before the call, so even an answer given inside the call cannot lead to a second
            // request.
            if (!requested_ && ads->snapshot().rewarded == AdLoadState::NoLoad) {
                requested_ = true;
                SDKMgr::ShowRewardedAd([this](RewardAdCallBack code, bool reward) {
                    report->rewarded.emplace_back(code, reward);
                    Note();
                });
            }
            // Quitting waits for a later frame, because LateUpdate must still sample the time
            // scale in the callback's own frame.
            if (report->callbackFrame >= 0 && engine.time().frameCount() > report->callbackFrame) {
                engine.Quit(0);
            }
            return;
        }
        if (!requested_ && SDKMgr::InterstitialAdLoaded()) {
            requested_ = true;
            SDKMgr::ShowInterstitialAd([this](InterstitialAdCallBack code) {
                report->inter.push_back(code);
                Note();
            });
        }
        if (requested_ && screen.showing() && !report->pageShot) {
            report->pageShot = true;
            // The picture is asked for one frame ahead and the ad stays open past it. If the ad is
            // first seen in frame 100, the shot is for 101 and closing is possible from 103.
            shotFrame_ = engine.time().frameCount() + 1;
            engine::RenderSystem::Find(engine)->RequestScreenshot(shotFrame_, report->screenshot);
        }
        if (report->pageShot && engine.time().frameCount() > shotFrame_ + 1 && screen.closable()) {
            screen.Close();
        }
        // Two whole frames pass after the answer before quitting, so a second callback in that
        // time would be recorded and fail the test. An answer in frame 103 means quitting in 106.
        if (!report->inter.empty() && engine.time().frameCount() > report->callbackFrame + 2) {
            engine.Quit(0);
        }
    }
    void LateUpdate() override {
        auto& engine = engine::Engine::Current();
        // Matches only the frame of the callback, so later frames do not overwrite the sample.
        if (engine.time().frameCount() == report->callbackFrame) {
            report->scaleLaterThatFrame = engine.time().timeScale();
        }
    }

  private:
    // Called inside the ad callbacks, so thread, frame and time scale are those at the moment of
    // the answer.
    void Note() {
        auto& engine = engine::Engine::Current();
        report->callbackThreads.push_back(std::this_thread::get_id());
        report->callbackFrame = engine.time().frameCount();
        report->scaleAtCallback = engine.time().timeScale();
    }
    bool requested_ = false;
    std::int64_t shotFrame_ = 0;
};

class GameRun : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* file :
             {"SdkConfig.json", "Resources/SdkLoading.json",
              "Resources/Sprites/UI/Icon/Icon_AdLoading.svg", "Datas/Language.txt"}) {
            auto text = engine::ReadFile(fs::path(PONDHOP_SOURCE_ASSETS) / file);
            // A fatal failure in SetUp keeps the test body from running on incomplete assets.
            ASSERT_TRUE(text) << file;
            folders_.Asset(file, *text);
        }
        folders_.Asset("Datas/LevelConfig.txt", "[Level1]\nID=1\nSceneName=Level1\n");
        folders_.Asset("Datas/LevelHint.txt",
                       "[Hint1]\nID=1\nEnglish=a\nSimpleChinese=a\nTraditionalChinese=a\n"
                       "Japanese=a\nKorean=a\n");
        folders_.Asset("appconfig.json", R"({"IsTestAd": true, "AdLoadCD": 60})");
        // The white background makes an uncovered pixel add up to 765, well apart from the dark ad
        // page the first test looks for.
        folders_.Asset("Scenes/InitScene.json", R"({"objects": [
            {"name": "Main Camera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "backgroundColor": "#ffffffff"}]}]})");
        // Run is called on this same thread, so it is the one callbacks are compared with.
        report_.mainThread = std::this_thread::get_id();
        report_.screenshot = folders_.dataDir() / "ad.png";
    }
    int Run(const std::string& ads) {
        std::string assets = folders_.assetsDir().string();
        std::string data = folders_.dataDir().string();
        // Requested on the command line, apart from the driver's own picture, as the baseline
        // without an ad.
        std::string before = "2:" + (folders_.dataDir() / "before.png").string();
        std::vector<std::string> args{"pondhop",  "--assets",   assets,         "--data-dir",
                                      data,       "--headless", "--fixed-dt",   "0.02",
                                      "--frames", "4000",       "--seed",       "3",
                                      "--ads",    ads,          "--screenshot", before};
        // These pointers lead into the strings of args, which must stay alive and unchanged while
        // they are parsed.
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        auto parsed = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        // The parser yields either an exit code or a command line; an exit code becomes the result
        // of Run and no game starts.
        if (auto* code = std::get_if<int>(&parsed)) {
            return *code;
        }
        return app::RunGame(std::get<app::CommandLine>(parsed), [this](engine::Engine& engine) {
            engine.components().Register<AdDriver>();
            auto& object = engine::CreateGameObject("AdDriver");
            // Keeps the driver alive when the game loads another scene.
            engine::DontDestroyOnLoad(object);
            object.AddComponent<AdDriver>().report = &report_;
        });
    }

    // Used for its folders only. Its engine() is never called here, so the engine from RunGame is
    // the only one.
    testing_support::Sandbox folders_{0.02};
    Report report_;
};

using testing_support::Brightness;

TEST(GameRunCommandLine, BadAdSettingsExitWithTwo) {
    testing_support::Sandbox folders{0.02};
    std::string data = folders.dataDir().string();
    // The last entry gives one key twice, which must be refused instead of letting either value
    // win.
    for (const char* bad : {"fill=2", "nonsense", "latency=-1", "fill=1,fill=0"}) {
        std::vector<std::string> args{"pondhop", "--data-dir", data, "--ads", bad};
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        testing::internal::CaptureStderr();
        auto parsed = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        // Must be fatal, since std::get<int> throws when the parser returned a command line.
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << bad;
        EXPECT_EQ(std::get<int>(parsed), 2) << bad;
        EXPECT_THAT(err, testing::StartsWith("--ads: ")) << bad;
    }
    std::vector<std::string> args{"pondhop", "--data-dir", data, "--ads", "fill=0.25,showfail=1"};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    auto parsed = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(parsed));
    // 0.25 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(std::get<app::CommandLine>(parsed).ads.fill, 0.25);
    EXPECT_TRUE(std::get<app::CommandLine>(parsed).ads.showFail);
}

TEST_F(GameRun, AFilledInterstitialIsShownAndItsCloseReachesTheCallerOnTheMainThread) {
    ASSERT_EQ(Run("fill=1,latency=0.05"), 0);
    ASSERT_TRUE(report_.pageShot) << "the interstitial never showed";
    EXPECT_GT(Brightness(folders_.dataDir() / "before.png", 10, 360), 600) << "the game at first";
    int shot = Brightness(report_.screenshot, 10, 360);
    // Brightness gives -1 for an unreadable picture, which would pass the upper bound below on its
    // own.
    EXPECT_GE(shot, 0);
    EXPECT_LT(shot, 150) << "the ad's page covers the game";
    EXPECT_THAT(report_.inter, testing::ElementsAre(InterstitialAdCallBack::OnAdClosed));
    ASSERT_EQ(report_.callbackThreads.size(), 1U);
    EXPECT_EQ(report_.callbackThreads[0], report_.mainThread);
    EXPECT_THAT(report_.adShow, testing::ElementsAre(true, false));
}

TEST_F(GameRun, WithNoFillARewardedRequestAnswersAndTheTimeScaleComesBackThatFrame) {
    report_.rewardedMode = true;
    ASSERT_EQ(Run("fill=0,latency=0.02"), 0);
    // Must be fatal: each recorded answer also adds one thread, so an answer here guarantees that
    // callbackThreads[0] exists.
    ASSERT_THAT(report_.rewarded,
                testing::ElementsAre(std::pair(RewardAdCallBack::OnAdFailToLoad, false)));
    EXPECT_EQ(report_.callbackThreads[0], report_.mainThread);
    EXPECT_EQ(report_.scaleAtCallback, 0) << "delivered while the request still waited";
    EXPECT_EQ(report_.scaleLaterThatFrame, 1) << "restored in the same frame";
    EXPECT_TRUE(report_.adShow.empty());
}

}  // namespace
