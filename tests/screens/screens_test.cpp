// The screens driven through the real game, headless, by input scripts: the start-up flow,
// the level select, the level's HUD panels, the settings screen and the debug panel.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/run_game.h"
#include "data/player_data_mgr.h"
#include "data/save_data.h"
#include "devserver.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/simulated_platform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "frame/event_center.h"
#include "frame/music_mgr.h"
#include "frame/ui_manager.h"
#include "gameplay/game_mgr.h"
#include "net/cmsg.pb.h"
#include "screens/base_gm.h"
#include "screens/game_panel.h"
#include "screens/login_panel.h"
#include "screens/main_panel.h"
#include "screens/panel_templates.h"
#include "screens/select_cell.h"
#include "screens/test_gm.h"
#include "screens/tutorial_panel.h"
#include "sdk/ad_mgr.h"
#include "sdk/sdk_mgr.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// What a run showed, read at the end of every frame.
struct Seen {
    // Changes of the level state, in order: "<scene>#<run>:<run|pause>[+settings]".
    std::vector<std::string> level;
    std::vector<std::string> loadingTexts;  // the loading bar's text, as it changed
    std::vector<float> loginProgress;       // the login's progress events, in order
    int adPages = 0;
    bool hintBadgeHidden = false;
    float stripOffset = 0;   // the content's x once the level select is up
    float playingCellX = 0;  // that of the playing level's cell
    bool stripSeen = false;
    std::vector<bool> exitDialog;  // whether the level select's exit dialog is up, as it changed
    float musicVolume = -1;        // the music volume at the end
    std::vector<std::string> gm;   // the debug panel's states: "<label>@<alpha>"
    std::vector<bool> logViewerActive;
    // Per HUD, the hint button's ad cue as it changed while no ad page was up: "cue" (hourglass
    // shown), "ready" (ad badge without it) or "none" (no badge), "+wait" while a request waits.
    std::vector<std::vector<std::string>> hintCue;
    std::vector<std::vector<std::string>> skipCue;  // the same for the skip button
    bool frozenUnderAd = false;                     // the time scale was 0 while an ad page was up
    float frogTravel = 0;          // how far level 1's frog got from where the level put it
    float frogTravelUnderAd = -1;  // how far it got once an ad page had come up (-1: none came)
    int framesPausedWithTutorial = 0;
    int framesTutorialShownWhilePaused = 0;  // of those, frames it drew over the pause menu
    int framesWithBubble = 0;                // frames the HUD's hint bubble was up
    // Of those, frames it was up with the tutorial, another panel or the win.
    std::vector<std::string> bubbleOver;
};

class Screens : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::path source(PONDHOP_SOURCE_ASSETS);
        fs::path assets = folders_.assetsDir();
        folders_.LinkShipped(source);
        // Copied into the sandbox, because tests rewrite the level table, scene files and
        // appconfig.json in place, and the shipped ones must stay as they are.
        for (const char* folder : {"Datas", "Scenes"}) {
            fs::copy(source / folder, assets / folder, fs::copy_options::recursive);
        }
        for (const char* file : {"appconfig.json", "SdkConfig.json", "Test_DeviceIds.txt"}) {
            fs::copy_file(source / file, assets / file);
        }
        options_.engine.assetsDir = assets;
        options_.engine.dataDir = folders_.dataDir();
        options_.engine.headless = true;
        options_.engine.fixedDt = 1.0 / 60;
        options_.engine.seed = 3;
        // Ad times pass in real seconds, while a frame advances the game by a fixed step however
        // fast it runs. Short times keep the sleeps in Watch, which let real time go by, from
        // adding up.
        options_.ads.latency = 0.05;
        options_.ads.initLatency = 0.05;
        options_.ads.rewardedCountdown = 0.1;
        options_.ads.interstitialCountdown = 0.1;
        options_.ads.seed = 1;
        // The log is captured in log_ instead, and TearDown prints the telling lines if the test
        // failed. TearDown also turns the console back on, as the switch is not tied to this
        // fixture object.
        engine::Debug::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // A test may end with the ad thread still held; opening the gate releases it at once
        // instead of after its 30 s limit.
        OpenLoadGate();
        engine::Debug::SetConsoleEnabled(true);
        if (HasFailure()) {
            for (const auto& line : log_.Lines()) {
                if (line.level != engine::LogLevel::Info ||
                    line.text.find("qzGameSdk") != std::string::npos) {
                    std::printf("  log: %s\n", line.text.c_str());
                }
            }
        }
    }

    // Runs the game with `steps` as its input script; returns the exit code.
    int Run(const std::string& steps) {
        folders_.Asset("run.jsonl", steps);
        options_.script = folders_.assetsDir() / "run.jsonl";
        seen_ = {};
        gateUsed_ = false;
        int code = app::RunGame(options_, [this](engine::Engine& engine) {
            engine.BeforeShutdown([this] { OpenLoadGate(); });
            engine.AddHook(engine::Phase::Render, [this, &engine] { Watch(engine); });
            EventCenter::Instance().AddEventListener<float>(EventName::LoginProgress,
                                                            {this, &Screens::OnLoginProgress});
        });
        EventCenter::Instance().RemoveEventListener<float>(EventName::LoginProgress,
                                                           {this, &Screens::OnLoginProgress});
        return code;
    }
    void OnLoginProgress(float progress) { seen_.loginProgress.push_back(progress); }

    // Holds the ad network's thread, so that no load completes until the gate opens.
    void CloseLoadGate(engine::platform::SimulatedPlatform& services) {
        loadGate_.emplace();
        std::shared_future<void> open = loadGate_->get_future().share();
        services.simulatedAds().worker().Post([open] { open.wait_for(std::chrono::seconds(30)); });
    }
    void OpenLoadGate() {
        if (loadGate_) {
            loadGate_->set_value();
            loadGate_.reset();
        }
    }
    // What a button's ad badge shows, as Seen::hintCue says.
    static std::string Cue(engine::Engine& engine, const char* badge, const char* hourglass) {
        if (!engine.world().Find(badge)) {
            return "none";
        }
        std::string cue = engine.world().Find(hourglass) ? "cue" : "ready";
        return engine.world().Find(AdMgr::kLoadingTemplate) ? cue + "+wait" : cue;
    }

    void Watch(engine::Engine& engine) {
        auto* services = engine::platform::SimulatedPlatform::Find(engine);
        if (services) {
            auto& screen = services->simulatedAds().screen();
            if (screen.showing() && !adShowing_) {
                ++seen_.adPages;
                adShownAt_ = std::chrono::steady_clock::now();
                adFrames_ = 0;
            }
            adShowing_ = screen.showing();
            adFrames_ += adShowing_ ? 1 : 0;
            auto* ads = engine.world().FindObjectOfType<AdMgr>();
            if (interstitialWhen_ && interstitialWhen_(engine)) {
                interstitialWhen_ = nullptr;
                SDKMgr::ShowInterstitialAd({});
            }
            if (holdLoads_ && ads && ads->snapshot().init && !gateUsed_) {
                gateUsed_ = true;
                CloseLoadGate(*services);
            }
            if (loadGate_ && openGateWhen_ && openGateWhen_(engine)) {
                OpenLoadGate();
            }
            if (ads && ads->snapshot().rewarded == AdLoadState::Loading) {
                // Loads take real time: let some pass.
                std::this_thread::sleep_for(std::chrono::milliseconds(holdLoads_ ? 4 : 2));
            }
            if (screen.showing() && adsNeverClose_) {
                // The player leaves the ad up, and the game stays stopped under it.
                engine.time().SetTimeScale(0);
                seen_.frozenUnderAd = true;
            } else if (screen.showing() && closeAdWhen_) {
                // Past the reward's countdown (6 frames), once the moment has come.
                if (adFrames_ > 12 && closeAdWhen_(engine)) {
                    screen.Close();
                }
            } else if (screen.showing()) {
                // Ads count real time; let it pass, then close the ad as a player would.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                // A rewarded ad rewards once it has been up for its countdown, in real time.
                auto up = std::chrono::steady_clock::now() - adShownAt_;
                if (screen.closable() && up > std::chrono::milliseconds(400)) {
                    screen.Close();
                }
            }
        }
        const std::string& scene = engine.scenes().activeSceneName();
        if (auto* gm = engine.world().FindObjectOfType<GameMgr>()) {
            // A weak handle: a new level controller may take the old one's address.
            if (lastGm_.get() != gm) {
                lastGm_ = gm;
                ++runs_;
            }
            bool settings = UIManager::Instance().GetPanel<BasePanel>("SettingPanel") != nullptr;
            WatchLevel(engine, *gm);
            Note(seen_.level, scene + "#" + std::to_string(runs_) + ":" +
                                  (gm->IsPaused() ? "pause" : "run") +
                                  (settings ? "+settings" : ""));
        } else if (scene == "SelectScene") {
            Note(seen_.level, scene);
        }
        if (engine.world().FindObjectOfType<LoginPanel>()) {
            if (auto* text = engine.world().Find("ProgressTxt")) {
                if (auto* label = text->GetComponent<engine::Text>();
                    label && !label->text().empty()) {
                    Note(seen_.loadingTexts, label->text());
                }
            }
        }
        if (auto* badge = engine.world().Find("HintAdImg"); !badge) {
            if (engine.world().FindObjectOfType<GamePanel>()) {
                seen_.hintBadgeHidden = true;
            }
        }
        if (auto* hud = engine.world().FindObjectOfType<GamePanel>();
            hud && lastHud_.get() != hud) {
            lastHud_ = hud;
            seen_.hintCue.emplace_back();
            seen_.skipCue.emplace_back();
        }
        if (engine.world().FindObjectOfType<GamePanel>() && !adShowing_) {
            Note(seen_.hintCue.back(), Cue(engine, "HintAdImg", "HintAdLoading"));
            Note(seen_.skipCue.back(), Cue(engine, "SkipAdImg", "SkipAdLoading"));
        }
        if (auto* panel = engine.world().FindObjectOfType<MainPanel>()) {
            Note(seen_.exitDialog, panel->ExitDialogShown());
            for (const auto& ref : panel->Cells()) {
                if (panel->Content() && ref &&
                    ref->ID == PlayerDataMgr::Instance().PlayingLevelID()) {
                    seen_.stripSeen = true;
                    seen_.stripOffset = panel->Content()->anchoredPosition().x;
                    seen_.playingCellX = ref->rectTransform()->anchoredPosition().x;
                }
            }
        }
        if (auto* gmPanel = engine.world().FindObjectOfType<TestGM>();
            gmPanel && !gmPanel->toggleLabel().empty()) {
            Note(seen_.gm,
                 gmPanel->toggleLabel() + "@" + std::to_string(static_cast<int>(gmPanel->alpha())));
        }
        if (auto* viewer = engine.world().Find("LogViewer")) {
            Note(seen_.logViewerActive, viewer->activeInHierarchy());
        } else if (!seen_.logViewerActive.empty() && seen_.logViewerActive.back()) {
            seen_.logViewerActive.push_back(false);
        }
        seen_.musicVolume = MusicMgr::Instance().BkVolume();
        if (watchAlso_) {
            watchAlso_(engine);
        }
    }

    void WatchLevel(engine::Engine& engine, const GameMgr& gm) {
        if (auto* frog = engine.world().Find("Frog1")) {
            engine::Vec3 at = frog->transform().position();
            if (!frogStart_ || lastGm_.get() != frogGm_.get()) {
                frogStart_ = at;
                frogGm_ = lastGm_;
            }
            seen_.frogTravel =
                std::max(seen_.frogTravel, engine::Vec2::Distance(at.xy(), frogStart_->xy()));
            if (adShowing_ && !frogAtAd_) {
                frogAtAd_ = at;
            }
            if (frogAtAd_) {
                seen_.frogTravelUnderAd = std::max(
                    seen_.frogTravelUnderAd, engine::Vec2::Distance(at.xy(), frogAtAd_->xy()));
            }
        }
        auto* tutorial = engine.world().FindObjectOfType<TutorialPanel>();
        if (engine.world().Find("HintImg")) {
            ++seen_.framesWithBubble;
            for (const char* panel : {"TutorialPanel", "HintPanel", "PausePanel"}) {
                if (UIManager::Instance().GetPanel<BasePanel>(panel)) {
                    Note(seen_.bubbleOver, std::string(panel));
                }
            }
            if (gm.IsWon()) {
                Note(seen_.bubbleOver, std::string("win"));
            }
        }
        if (!gm.IsPaused() || !tutorial) {
            return;
        }
        ++seen_.framesPausedWithTutorial;
        for (engine::Graphic* g :
             tutorial->gameObject().GetComponentsInChildren<engine::Graphic>()) {
            if (g->gameObject().activeInHierarchy() &&
                engine::CanvasGroup::On(g->gameObject()).alpha * g->color.a > 0) {
                ++seen_.framesTutorialShownWhilePaused;
                break;
            }
        }
    }

    template <class T>
    static void Note(std::vector<T>& list, const T& value) {
        // Compares with the last entry only, so A, A, B, A is kept as A, B, A and a return to an
        // earlier state is visible.
        if (list.empty() || !(list.back() == value)) {
            list.push_back(value);
        }
    }

    std::string Data(const char* name) const {
        return engine::ReadFile(folders_.dataDir() / name).value_or("");
    }
    // The number of levels: the records of the level table in the content run.
    int LevelCount() const {
        std::ifstream table(folders_.assetsDir() / "Datas" / "LevelConfig.txt");
        int records = 0;
        for (std::string line; std::getline(table, line);) {
            records += line.starts_with('[') ? 1 : 0;
        }
        return records;
    }
    void SeedProgress(const std::string& json) {
        std::ofstream(folders_.dataDir() / PlayerDataMgr::Save_Data_FILE_NAME) << json;
    }
    void SetAppConfig(const std::string& json) {
        fs::remove(folders_.assetsDir() / "appconfig.json");
        folders_.Asset("appconfig.json", json);
    }

    // The start of every level run in these tests: the terms of a first run, then the level.
    static std::string Into(const std::string& scene) {
        return "{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"click\": \"AcceptBtn\"}\n"
               "{\"waitScene\": \"" +
               scene + "\", \"timeout\": 10}\n{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n";
    }

    testing_support::Sandbox folders_{1.0 / 60};  // its folders only: RunGame makes the engine
    app::CommandLine options_;
    engine::LogCapture log_;
    Seen seen_;
    bool adShowing_ = false;
    std::chrono::steady_clock::time_point adShownAt_;
    engine::Ref<GameMgr> lastGm_;
    engine::Ref<GamePanel> lastHud_;
    int runs_ = 0;
    bool adsNeverClose_ = false;  // the player never closes an ad page
    // When set, the player closes an ad page once it holds (and the reward is earned).
    std::function<bool(engine::Engine&)> closeAdWhen_;
    int adFrames_ = 0;  // frames the ad page now up has been up
    // Once it holds, an interstitial is asked for (as the level controller does), once.
    std::function<bool(engine::Engine&)> interstitialWhen_;
    std::optional<engine::Vec3> frogAtAd_;
    bool holdLoads_ = false;  // no ad load completes until `openGateWhen_` holds
    std::function<bool(engine::Engine&)> openGateWhen_;
    std::optional<std::promise<void>> loadGate_;
    bool gateUsed_ = false;
    std::optional<engine::Vec3> frogStart_;
    engine::Ref<GameMgr> frogGm_;
    std::function<void(engine::Engine&)> watchAlso_;  // a test's own look at every frame
};

// Where the level select's cell of `id` shows, the centre of its rectangle in pixels of the
// game view (origin bottom left), or nothing.
std::optional<engine::Vec2> CellAt(engine::Engine& engine, std::int32_t id) {
    auto* panel = engine.world().FindObjectOfType<MainPanel>();
    for (const auto& ref : panel ? panel->Cells() : std::vector<engine::Ref<SelectCell>>{}) {
        if (ref && ref->ID == id) {
            engine::RectF r = ref->rectTransform()->screenRect();
            return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
        }
    }
    return std::nullopt;
}

TEST_F(Screens, FirstRunOfflineGoesThroughTheTermsToLevelOneThenLaterRunsToTheStrip) {
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitObject\": \"ProgressImg\", \"timeout\": 5}\n"
                  "{\"waitScene\": \"Level1\", \"timeout\": 10}\n"
                  "{\"wait\": 0.5}\n{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(log_.Count("showpanel:   ServiceTermPanel"), 1U);
    EXPECT_TRUE(log_.Contains("离线登录："));
    EXPECT_THAT(seen_.loadingTexts, ElementsAre("0%")) << "offline, the bar does not move";
    EXPECT_THAT(log_.Texts(), testing::Contains(HasSubstr("addLoading&type=3")));
    EXPECT_THAT(Data(PlayerDataMgr::Save_Data_FILE_NAME), HasSubstr("\"playingLevelID\": 1"));

    log_.Clear();
    lastGm_ = nullptr;
    ASSERT_EQ(Run("{\"waitScene\": \"SelectScene\", \"timeout\": 10}\n"
                  "{\"waitObject\": \"Cell1\", \"timeout\": 5}\n{\"wait\": 0.5}\n{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(log_.Count("showpanel:   ServiceTermPanel"), 0U) << "the terms come once";
    EXPECT_TRUE(log_.Contains("Show Main"));
    ASSERT_TRUE(seen_.stripSeen);
    // Level 1 lies near the start of the strip, which rests there (its content's left edge on
    // that of the 1920-wide view), rather than centred over an empty half.
    EXPECT_FLOAT_EQ(seen_.stripOffset, -960);

    // A level in the middle of the strip is centred.
    SeedProgress(R"({"playingLevelID": 15, "unlockedLevels": [1, 15], "completeLevels": []})");
    ASSERT_EQ(Run("{\"waitScene\": \"SelectScene\", \"timeout\": 10}\n"
                  "{\"waitObject\": \"Cell1\", \"timeout\": 5}\n{\"wait\": 0.5}\n{\"quit\": 0}\n"),
              0);
    EXPECT_FLOAT_EQ(seen_.stripOffset, -seen_.playingCellX);
}

// A development server, and the start-up scene pointed at it as --server-config does.
std::unique_ptr<devserver::Server> StartServer(
    app::CommandLine& options, devserver::Malformed malformed = devserver::Malformed::None,
    devserver::Refuse refuse = devserver::Refuse::None, std::chrono::milliseconds loginDelay = {}) {
    devserver::Options serverOptions;
    serverOptions.key = "screens-login-key";
    serverOptions.malformed = malformed;
    serverOptions.refuse = refuse;
    serverOptions.loginDelay = loginDelay;
    auto server = std::make_unique<devserver::Server>(serverOptions);
    options.serverConfig = {
        {"GameWebSocketBehav",
         {{"m_IsDev", true}, {"t_ServerIP", server->LoginUrl()}, {"m_Key", serverOptions.key}}},
        {"GameNetWorkHttp", {{"IsDev", true}, {"t_logServerIP", server->ReportUrl()}}}};
    return server;
}

TEST_F(Screens, FirstRunOnlineFillsTheBarToNinetyThenToTheEndBeforeLevelOne) {
    auto server = StartServer(options_);
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitScene\": \"Level1\", \"timeout\": 20}\n"
                  "{\"wait\": 0.5}\n{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(server->loginsAccepted(), 1);
    EXPECT_FALSE(log_.Contains("离线登录："));
    EXPECT_TRUE(log_.Contains("登录后，获取到服务器时间，开始游戏："));
    EXPECT_THAT(seen_.loginProgress, ElementsAre(0.9F, 1.0F));
    ASSERT_FALSE(seen_.loadingTexts.empty());
    // Only the last text is checked, and loosely, because the percentages in between depend on how
    // the replies fall among the frames.
    EXPECT_NE(seen_.loadingTexts.back(), "0%") << "the bar moved";
    EXPECT_THAT(Data(PlayerDataMgr::Save_Data_FILE_NAME), HasSubstr("\"playingLevelID\": 1"));
}

TEST_F(Screens, OnlineStartGoesOfflineWhenTheGameServerNeverAnswersAfterTheLogin) {
    // The login itself is accepted, so this covers the stage after it: the server's answers cannot
    // be read as envelopes and no progress event fires. The script allows 30 s, because the start
    // gives up only after its online wait.
    auto server = StartServer(options_, devserver::Malformed::NotEnvelope);
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitScene\": \"Level1\", \"timeout\": 30}\n{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(server->loginsAccepted(), 1);
    EXPECT_TRUE(log_.Contains("starting offline"));
    EXPECT_TRUE(log_.Contains("离线登录："));
    EXPECT_THAT(seen_.loginProgress, testing::IsEmpty());
}

// Offline is for the rest of the run: the connection to a server that answers under the wrong
// command ids is closed at the offline start, so no heartbeat follows and nothing it sent is
// handled; while the start waited, its churn reached the log file collapsed.
TEST_F(Screens, OfflineStartClosesTheConnectionOfAServerAnsweringUnderWrongIds) {
    auto server = StartServer(options_, devserver::Malformed::WrongIds);
    options_.logFile = (folders_.dataDir() / "run.log").string();
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitScene\": \"Level1\", \"timeout\": 30}\n{\"wait\": 40}\n"
                  "{\"quit\": 0}\n"),
              0);
    EXPECT_TRUE(
        log_.Contains("no login success, module data or server time within 15 s of the "
                      "login: starting offline"));
    EXPECT_TRUE(log_.Contains("the game-server connection is closed: the game goes on offline"));
    EXPECT_EQ(server->connectionsAccepted(), 1);
    std::size_t heartbeats = 0;
    for (const auto& frame : server->Received()) {
        heartbeats += frame.cmd == com::proto::HEART_BEAT ? 1U : 0U;
    }
    EXPECT_EQ(heartbeats, 0U) << "the heartbeat 30 s into the run found no connection";
    // Every request for module data was answered by another login success.
    const std::string resent = "发送协议: " + std::to_string(com::proto::MODULE_DATA);
    EXPECT_GT(log_.Count(resent), 10U);
    std::string file = engine::ReadFile(options_.logFile).value_or("");
    std::size_t inFile = 0;
    for (std::size_t at = file.find(resent + "\n"); at != std::string::npos;
         at = file.find(resent + "\n", at + 1)) {
        ++inFile;
    }
    EXPECT_LE(inFile, 2U) << "once per 10 s of the 15 s wait";
    EXPECT_THAT(file, HasSubstr(resent + " [repeated "));
}

// The login server's reply counts against the same wait: with frames of a fixed length the
// game's seconds run far ahead of the server's delay.
TEST_F(Screens, OnlineStartGoesOfflineWhenTheLoginServerIsSlowerThanTheWait) {
    auto server = StartServer(options_, devserver::Malformed::None, devserver::Refuse::None,
                              std::chrono::seconds(30));
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitScene\": \"Level1\", \"timeout\": 16}\n{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(server->loginRequests(), 1);
    EXPECT_EQ(server->connectionsAccepted(), 0);
    EXPECT_TRUE(log_.Contains("no reply from the login server within 15 s: starting offline"));
    EXPECT_TRUE(log_.Contains("离线登录："));
    EXPECT_THAT(seen_.loginProgress, testing::IsEmpty());
}

// Login replies that name no usable game server: the start goes offline at once, not after
// the online wait, which only starts once there is an address.
class UnusableLogin : public Screens, public ::testing::WithParamInterface<devserver::Refuse> {};

// The 3 s limit on reaching Level1 is what checks "at once": a slower start makes the script time
// out, and Run then returns something other than 0.
TEST_P(UnusableLogin, StartsOfflineAtOnceWithOneLineSayingWhy) {
    auto server = StartServer(options_, devserver::Malformed::None, GetParam());
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitScene\": \"Level1\", \"timeout\": 3}\n{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(server->loginRequests(), 1);
    // The login was requested once, yet no connection followed: the reply was turned down before a
    // socket was opened.
    EXPECT_EQ(server->connectionsAccepted(), 0);
    EXPECT_TRUE(log_.Contains("离线登录："));
    std::size_t reasons = 0;
    for (const auto& text : log_.Texts()) {
        // Matches the end of the line only, so the reason in front may differ from one reply to
        // the next while the number of such lines stays one.
        reasons += text.ends_with(": starting offline") ? 1U : 0U;
    }
    EXPECT_EQ(reasons, 1U);
    EXPECT_THAT(seen_.loginProgress, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Replies, UnusableLogin,
                         ::testing::Values(devserver::Refuse::NoPath, devserver::Refuse::EmptyPath,
                                           devserver::Refuse::BadPath,
                                           devserver::Refuse::HugeNumber),
                         [](const auto& param) {
                             // These become part of the test names, which may hold only letters,
                             // digits and underscores. The default stands for HugeNumber, the one
                             // value left.
                             switch (param.param) {
                                 case devserver::Refuse::NoPath:
                                     return "NoLoginPath";
                                 case devserver::Refuse::EmptyPath:
                                     return "EmptyLoginPath";
                                 case devserver::Refuse::BadPath:
                                     return "LoginPathNotAnAddress";
                                 default:
                                     return "AccountIdOutOfRange";
                             }
                         });

// A level table with a level that cannot be entered stops the start, before the terms, with
// one error naming the file and the record: otherwise the player is stranded after the win
// before that level.
struct DamagedTableCase {
    const char* name;
    const char* from;  // a line of the shipped table
    const char* to;    // what it becomes
    // "{N}" stands for the number of records in the table after the edit; the test fills it in.
    const char* error;
};

class DamagedLevelTable : public Screens, public ::testing::WithParamInterface<DamagedTableCase> {};

TEST_P(DamagedLevelTable, StopsTheStartNamingTheFileAndRecord) {
    fs::path file = folders_.assetsDir() / "Datas" / "LevelConfig.txt";
    std::string table = engine::ReadFile(file).value();
    // Takes the first match. The line break at the end of "ID=1\n" keeps it from matching "ID=12",
    // and "ID=5\n" finds record 5 because it comes before record 15. If the shipped table changes
    // so that the line is gone, the assertion below fails.
    std::size_t at = table.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    table.replace(at, std::string(GetParam().from).size(), GetParam().to);
    folders_.Asset("Datas/LevelConfig.txt", table);
    std::string error = GetParam().error;
    std::size_t records = 0;
    // Counts the headers of the edited table, one "[" per record. The shipped table has 30 levels,
    // so the case that adds [Notes] expects the message to say 31.
    for (std::size_t i = table.find('['); i != std::string::npos; i = table.find('[', i + 1)) {
        ++records;
    }
    // Searching from the beginning each time is enough, since the number put in contains no "{N}".
    for (std::size_t n = error.find("{N}"); n != std::string::npos; n = error.find("{N}")) {
        error.replace(n, 3, std::to_string(records));
    }
    // The start fails with code 1 before the script can press anything; had the terms come up, the
    // script would have ended the game with 0.
    EXPECT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"quit\": 0}\n"), 1);
    std::vector<std::string> errors;
    for (const auto& line : log_.Lines()) {
        if (line.level == engine::LogLevel::Error) {
            errors.push_back(line.text);
        }
    }
    EXPECT_THAT(errors, ElementsAre("Datas/LevelConfig.txt: " + error));
    EXPECT_EQ(log_.Count("showpanel:   ServiceTermPanel"), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLevelTable,
    ::testing::Values(
        DamagedTableCase{"NoSceneName", "SceneName=Level7\n", "",
                         "record [Level7] (id 7): no \"SceneName\""},
        DamagedTableCase{"EmptySceneName", "SceneName=Level7\n", "SceneName=\n",
                         "record [Level7] (id 7): no \"SceneName\""},
        DamagedTableCase{"MissingScene", "SceneName=Level30\n", "SceneName=Level99\n",
                         "record [Level30] (id 30): no scene \"Level99\" (Scenes/Level99.json)"},
        DamagedTableCase{"IdGap", "ID=12\n", "ID=99\n",
                         "record [Level12]: id 99 is outside 1 to {N}; ids jump from 11 to 13; the "
                         "level ids must be 1 to {N}, one per record, without gaps"},
        DamagedTableCase{"RecordRemoved", "[Level5]\nID=5\nSceneName=Level5\n", "",
                         "record [Level30]: id 30 is outside 1 to {N}; ids jump from 4 to 6; the "
                         "level ids must be 1 to {N}, one per record, without gaps"},
        DamagedTableCase{"IdZero", "ID=1\n", "ID=0\n",
                         "record [Level1]: id 0 is outside 1 to {N}; ids start at 2; the level ids "
                         "must be 1 to {N}, one per record, without gaps"},
        DamagedTableCase{"NoId", "ID=5\n", "",
                         "record [Level5]: no ID; the level ids must be 1 to {N}, one per "
                         "record, without gaps"},
        DamagedTableCase{"IdWithBlanks", "ID=5\n", "ID = 5\n",
                         "record [Level5]: no ID; the level ids must be 1 to {N}, one per "
                         "record, without gaps"},
        DamagedTableCase{"ExtraRecordWithoutId", "[Level1]\n",
                         "[Notes]\nSceneName=Level1\n[Level1]\n",
                         "record [Notes]: no ID; the level ids must be 1 to {N}, one per record, "
                         "without gaps"}),
    [](const auto& param) { return std::string(param.param.name); });

// A damaged panel template stops the start, before the terms, with one error naming the file:
// otherwise the player is stranded on a blank screen once that panel is due.
class DamagedPanelTemplate : public Screens, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedPanelTemplate, StopsTheStartNamingTheTemplate) {
    // The shipped resources are linked in whole: they become a tree of links to their files,
    // so that the damaged template replaces only its own link.
    fs::path resources = folders_.assetsDir() / "Resources";
    fs::path shipped = fs::canonical(resources);
    fs::remove(resources);
    fs::create_directory(resources);
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        fs::path mirror = resources / fs::relative(entry.path(), shipped);
        if (entry.is_directory()) {
            fs::create_directory(mirror);
        } else {
            fs::create_symlink(entry.path(), mirror);
        }
    }
    std::string file = std::string("Resources/UI/") + GetParam() + ".json";
    std::string text =
        engine::ReadFile(shipped / "UI" / (std::string(GetParam()) + ".json")).value();
    fs::remove(folders_.assetsDir() / file);
    folders_.Asset(file, text.substr(0, text.size() / 2));
    EXPECT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"quit\": 0}\n"), 1);
    std::vector<std::string> errors;
    for (const auto& line : log_.Lines()) {
        if (line.level == engine::LogLevel::Error) {
            errors.push_back(line.text);
        }
    }
    ASSERT_EQ(errors.size(), 1U) << testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(file));
    EXPECT_EQ(log_.Count("showpanel:   ServiceTermPanel"), 0U);
}

INSTANTIATE_TEST_SUITE_P(Panels, DamagedPanelTemplate, ::testing::ValuesIn(kPanelTemplates),
                         [](const auto& param) { return std::string(param.param); });

// The first run quits after the terms were accepted but before a level was reached. The terms come
// back in the second, so accepting them is not kept until the start has got past the loading
// screen.
TEST_F(Screens, QuittingOnTheLoadingScreenShowsTheTermsAgain) {
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitObject\": \"ProgressImg\", \"timeout\": 5}\n{\"quit\": 0}\n"),
              0);
    log_.Clear();
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"quit\": 0}\n"), 0);
    EXPECT_EQ(log_.Count("showpanel:   ServiceTermPanel"), 1U);
}

// Progress kept while the preferences are damaged: the terms come again, and level 1 is played
// and recorded as level 1, the rest of the progress left as it was.
TEST_F(Screens, AFirstRunOverKeptProgressPlaysAndRecordsLevelOne) {
    std::string win =
        engine::ReadFile(fs::path(PONDHOP_SOURCE_ASSETS) / "Solutions" / "Level1.jsonl")
            .value_or("");
    ASSERT_FALSE(win.empty());
    SeedProgress(R"({"starAmount": 5, "completeTuto": true, "playingLevelID": 6,
                     "unlockedLevels": [1, 2, 3, 4, 5, 6], "completeLevels": [1, 2, 3, 4, 5]})");
    // The preferences break off in the middle of a value and cannot be parsed, while the progress
    // file beside them is intact.
    std::ofstream(folders_.dataDir() / "prefs.json") << "{\"values\": {\"FirstEnterGame\": ";
    // Longer frames: the win's camera zoom is drawn at a new size every frame.
    options_.engine.fixedDt = 1.0 / 30;
    ASSERT_EQ(Run(Into("Level1") + win + "{\"waitScene\": \"Level2\", \"timeout\": 20}\n" +
                  "{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(log_.Count("showpanel:   ServiceTermPanel"), 1U);
    auto save = ParseSaveData(Data(PlayerDataMgr::Save_Data_FILE_NAME));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->playingLevelID, 2) << "level 1 was won";
    // Level 1 was already in the list and is not added twice, and winning it again brings no star:
    // the amount stays at 5.
    EXPECT_THAT(save->completeLevels, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(save->starAmount, 5);
    EXPECT_THAT(save->unlockedLevels, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(save->completeTuto);
}

TEST_F(Screens, LevelOptionEntersThatLevelAndUnlocksIt) {
    options_.level = 4;
    ASSERT_EQ(Run(Into("Level4") + "{\"quit\": 0}\n"), 0);
    auto save = ParseSaveData(Data(PlayerDataMgr::Save_Data_FILE_NAME));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->playingLevelID, 4);
    EXPECT_THAT(save->unlockedLevels, ElementsAre(1, 4));
    options_.level = LevelCount() + 1;
    EXPECT_EQ(Run("{\"quit\": 0}\n"), 1) << "a level the table lacks stops the start";
}

TEST_F(Screens, PauseResumeOptionsRestartAndExit) {
    options_.level = 1;
    ASSERT_EQ(Run(Into("Level1") +
                  "{\"click\": \"PauseBtn\"}\n{\"waitObject\": \"ResumeBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"ResumeBtn\"}\n{\"wait\": 0.3}\n"
                  "{\"click\": \"PauseBtn\"}\n{\"waitObject\": \"OptionBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"OptionBtn\"}\n{\"waitObject\": \"BGMToggle\", \"timeout\": 5}\n"
                  "{\"click\": \"PlayBtn\"}\n{\"wait\": 0.3}\n"
                  "{\"click\": \"PauseBtn\"}\n{\"waitObject\": \"RestartBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"RestartBtn\"}\n{\"wait\": 2}\n"
                  "{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"PauseBtn\"}\n{\"waitObject\": \"ExitBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"ExitBtn\"}\n{\"waitScene\": \"SelectScene\", \"timeout\": 5}\n"
                  "{\"wait\": 0.3}\n{\"quit\": 0}\n"),
              0);
    // The play button closes the settings and the pause menu together, so the list goes from
    // "pause+settings" straight to "run". The restart shows as run 2 without an entry for the
    // scene change, and the exit ends the list at the level select.
    EXPECT_THAT(seen_.level,
                ElementsAre("Level1#1:run", "Level1#1:pause", "Level1#1:run", "Level1#1:pause",
                            "Level1#1:pause+settings", "Level1#1:run", "Level1#1:pause",
                            "Level1#2:run", "Level1#2:pause", "SelectScene"));
    EXPECT_THAT(log_.Texts(), testing::Contains(HasSubstr("addLevels&id=1&type=4")));
}

// Level 1's frog and its way into the pond, as a drag across the screen.
constexpr const char* kDragFrogToPond =
    "{\"drag\": {\"from\": {\"world\": [-2.2, -0.6]}, \"to\": {\"world\": [2.2, 0]}, "
    "\"seconds\": 0.8}}\n{\"wait\": 1.5}\n";

// The same drag is made three times: over the hint, over the pause menu and over the settings. The
// count of hint panels below proves that the hint was really open for the first one.
TEST_F(Screens, ADragAcrossTheOpenHintOrPauseMenuMovesNoFrog) {
    options_.level = 1;
    ASSERT_EQ(Run(Into("Level1") +
                  "{\"wait\": 0.5}\n{\"click\": \"HintBtn\"}\n"
                  "{\"waitObject\": \"HintTxt\", \"timeout\": 20}\n{\"wait\": 0.3}\n" +
                  kDragFrogToPond +
                  "{\"click\": \"CloseBtn\"}\n{\"wait\": 0.3}\n"
                  "{\"click\": \"PauseBtn\"}\n{\"waitObject\": \"ResumeBtn\", \"timeout\": 5}\n" +
                  kDragFrogToPond +
                  "{\"click\": \"OptionBtn\"}\n{\"waitObject\": \"BGMToggle\", \"timeout\": 5}\n" +
                  kDragFrogToPond + "{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(log_.Count("showpanel:   HintPanel"), 1U);
    // The drag spans 4.4 units across, so a frog that followed it even briefly would go far beyond
    // this tolerance.
    EXPECT_LT(seen_.frogTravel, 0.01F);
    // The open hint has no entry of its own, as it does not put the level in the paused state. The
    // hint drag is therefore covered by the first "run".
    EXPECT_THAT(seen_.level,
                ElementsAre("Level1#1:run", "Level1#1:pause", "Level1#1:pause+settings"));
}

// An interstitial that comes up while a frog follows the held pointer ends the drag as a
// release: the frog comes down where it is, and it does not go on after the page has closed
// while the pointer is still held.
TEST_F(Screens, AnAdPageDuringADragEndsItAndTheFrogWaits) {
    options_.level = 1;
    interstitialWhen_ = [this](engine::Engine& engine) {
        return seen_.frogTravel > 0.3F && engine.input().GetPointer();
    };
    closeAdWhen_ = [](engine::Engine&) { return true; };
    ASSERT_EQ(
        Run(Into("Level1") + "{\"wait\": 2}\n{\"pointer\": \"down\", \"world\": [-2.2, -0.6]}\n"
                             "{\"wait\": 0.1}\n{\"pointer\": \"move\", \"world\": [2.2, 0]}\n"
                             "{\"wait\": 2.5}\n{\"pointer\": \"up\", \"world\": [2.2, 0]}\n"
                             "{\"wait\": 1}\n{\"quit\": 0}\n"),
        0);
    EXPECT_EQ(seen_.adPages, 1);
    ASSERT_GE(seen_.frogTravelUnderAd, 0) << "the page came up during the drag";
    // One frame's step at most (0.09), where a hold kept under the page took the frog 2.9 on.
    EXPECT_LT(seen_.frogTravelUnderAd, 0.15F) << "the frog went on after the page came up";
    EXPECT_EQ(log_.Count("showpanel:   SwitchPanel"), 0U) << "no frog reached the pond";
}

TEST_F(Screens, TheHintBubbleStaysAwayFromTheTutorialTheHintPanelAndTheWin) {
    // The tutorial is up for the whole of a first level 1.
    options_.level = 1;
    ASSERT_EQ(Run(Into("Level1") + "{\"wait\": 7}\n{\"quit\": 0}\n"), 0);
    EXPECT_EQ(seen_.framesWithBubble, 0) << "the bubble came up over the tutorial";

    // Later, without the tutorial: the bubble comes after a while, goes when the hint panel
    // opens and stays away during the win.
    SeedProgress(R"({"starAmount": 1, "completeTuto": true, "playingLevelID": 1,
                     "unlockedLevels": [1], "completeLevels": [1]})");
    ASSERT_EQ(Run("{\"waitScene\": \"Level1\", \"timeout\": 10}\n"
                  "{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n"
                  "{\"waitObject\": \"HintImg\", \"timeout\": 8}\n"
                  "{\"click\": \"HintBtn\"}\n{\"waitObject\": \"HintTxt\", \"timeout\": 20}\n"
                  "{\"wait\": 0.5}\n{\"click\": \"CloseBtn\"}\n{\"wait\": 6}\n" +
                  engine::ReadFile(fs::path(PONDHOP_SOURCE_ASSETS) / "Solutions/Level1.jsonl")
                      .value_or("") +
                  "{\"wait\": 3.5}\n{\"quit\": 0}\n"),
              0);
    EXPECT_GT(seen_.framesWithBubble, 0);
    EXPECT_THAT(seen_.bubbleOver, testing::IsEmpty());
    EXPECT_THAT(seen_.level, testing::Contains(HasSubstr("Level2"))) << "the level was won";
}

// Skip and hint are pressed twice while paused, once under the pause menu and once under the
// settings. The waits of 2 s give a request time to show an ad page if one had been started.
TEST_F(Screens, WhilePausedTheTutorialHidesAndSkipAndHintTakeNoTaps) {
    options_.level = 1;
    ASSERT_EQ(Run(Into("Level1") +
                  "{\"wait\": 0.5}\n{\"click\": \"PauseBtn\"}\n"
                  "{\"waitObject\": \"ResumeBtn\", \"timeout\": 5}\n{\"wait\": 0.3}\n"
                  "{\"click\": \"SkipBtn\"}\n{\"wait\": 0.5}\n{\"click\": \"HintBtn\"}\n"
                  "{\"wait\": 2}\n{\"click\": \"OptionBtn\"}\n"
                  "{\"waitObject\": \"BGMToggle\", \"timeout\": 5}\n{\"wait\": 0.3}\n"
                  "{\"click\": \"SkipBtn\"}\n{\"wait\": 0.5}\n{\"click\": \"HintBtn\"}\n"
                  "{\"wait\": 2}\n{\"click\": \"PlayBtn\"}\n{\"wait\": 0.3}\n"
                  // Back in play, the hint button answers again.
                  "{\"click\": \"HintBtn\"}\n{\"waitObject\": \"HintTxt\", \"timeout\": 20}\n"
                  "{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(seen_.adPages, 1) << "only the hint pressed after resuming asks for an ad";
    EXPECT_EQ(log_.Count("showpanel:   HintPanel"), 1U);
    EXPECT_FALSE(log_.Contains("addLevels&id=1&type=5")) << "no skip while paused";
    auto texts = log_.Texts();
    // No server is configured, so the report's address is empty and its log line begins at the
    // "?". The "&" after the 6 keeps longer type numbers out of the count.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) {
                                return t.starts_with("?cmd=addLevels&id=1&type=6&");
                            }),
              1)
        << "only the hint pressed after resuming is reported";
    EXPECT_THAT(seen_.level, ElementsAre("Level1#1:run", "Level1#1:pause",
                                         "Level1#1:pause+settings", "Level1#1:run"));
    // Makes the next check mean something: with no paused frame that had a tutorial, its zero
    // would prove nothing.
    EXPECT_GT(seen_.framesPausedWithTutorial, 0);
    EXPECT_EQ(seen_.framesTutorialShownWhilePaused, 0);
}

struct HintCase {
    const char* name;
    double fill;
    int adPages;
    std::size_t hintPanels;
    bool noAd;
};

class Hint : public Screens, public ::testing::WithParamInterface<HintCase> {};

TEST_P(Hint, FirstPressAsksForARewardedAd) {
    const HintCase& c = GetParam();
    options_.level = 1;
    options_.ads.fill = c.fill;
    std::string steps = Into("Level1") + "{\"wait\": 0.5}\n{\"click\": \"HintBtn\"}\n";
    // With an ad, the hint is closed and asked for again: the panel shows twice for a single ad
    // page, so a hint once paid for stays free in that level. Without one, 8 s are left for the
    // request to give up and say so.
    if (c.hintPanels > 0) {
        steps +=
            "{\"waitObject\": \"HintTxt\", \"timeout\": 20}\n{\"click\": \"CloseBtn\"}\n"
            "{\"wait\": 0.3}\n{\"click\": \"HintBtn\"}\n"
            "{\"waitObject\": \"HintTxt\", \"timeout\": 5}\n";
    } else {
        steps += "{\"wait\": 8}\n";
    }
    ASSERT_EQ(Run(steps + "{\"quit\": 0}\n"), 0);
    EXPECT_EQ(seen_.adPages, c.adPages);
    EXPECT_EQ(log_.Count("showpanel:   HintPanel"), c.hintPanels);
    EXPECT_EQ(log_.Contains("无广告"), c.noAd);
    EXPECT_EQ(seen_.hintBadgeHidden, c.hintPanels > 0);
    // The report is sent in both cases, so it marks the request for an ad and not its success.
    EXPECT_THAT(log_.Texts(), testing::Contains(HasSubstr("addAdRecord&id=3&type=1")));
}

INSTANTIATE_TEST_SUITE_P(Ads, Hint,
                         ::testing::Values(HintCase{"WithFill", 1.0, 1, 2, false},
                                           HintCase{"WithoutFill", 0.0, 0, 0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// With no ad to be had, a press of Hint or Skip tells the player so, once per press (a later
// background reload that fails tells nothing), and the badges show the camera, not the
// hourglass, since no load is under way.
TEST_F(Screens, WithoutFillHintAndSkipSayThereIsNoVideo) {
    options_.level = 1;
    options_.ads.fill = 0;
    ASSERT_EQ(Run(Into("Level1") + "{\"wait\": 0.5}\n{\"click\": \"HintBtn\"}\n{\"wait\": 2}\n"
                                   "{\"click\": \"SkipBtn\"}\n{\"wait\": 12}\n{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(seen_.adPages, 0);
    EXPECT_EQ(log_.Count("toast: No video right now, try again later"), 2U);
    EXPECT_GE(log_.Count("无广告"), 2U) << "the log line stays";
    ASSERT_FALSE(seen_.hintCue.empty());
    EXPECT_EQ(seen_.hintCue.back().back(), "ready") << testing::PrintToString(seen_.hintCue);
    EXPECT_EQ(seen_.skipCue.back().back(), "ready") << testing::PrintToString(seen_.skipCue);
    EXPECT_THAT(Data(PlayerDataMgr::Save_Data_FILE_NAME), HasSubstr("\"playingLevelID\": 1"));
}

// A script counts unscaled time: a game frozen under an ad that is never closed does not hold
// it, and its waits still time out.
TEST_F(Screens, AScriptUnderAFrozenGameTimesOutNamingItsLine) {
    options_.level = 1;
    // 3000 frames are 50 s at 1/60 s, far more than the 1 s wait and the 2 s timeout need. If the
    // script stood still with the game, the run would end here with another exit code.
    options_.engine.frames = 3000;
    adsNeverClose_ = true;
    // Into() is lines 1 to 4.
    int code = Run(Into("Level1") +
                   "{\"click\": \"HintBtn\"}\n{\"wait\": 1}\n"
                   "{\"waitObject\": \"HintTxt\", \"timeout\": 2}\n{\"quit\": 0}\n");
    EXPECT_EQ(code, 3) << "not a run to --frames";
    EXPECT_EQ(seen_.adPages, 1);
    EXPECT_TRUE(seen_.frozenUnderAd);
    // Into makes four lines, the click is the fifth, the wait the sixth, and the wait for the hint
    // text the seventh.
    EXPECT_TRUE(log_.Contains("run.jsonl:7: "));
    EXPECT_TRUE(log_.Contains("timed out after 2"));
}

struct AdCueCase {
    const char* name;
    bool loaded;     // a rewarded ad is loaded before the HUD comes up
    bool pressHint;  // the player presses Hint while the ad loads
    // The badge states expected in order. Left empty for the case that presses Hint, where the
    // states around the ad's close can vary and the test checks the list piece by piece.
    std::vector<std::string> hintCue;
};

class AdCue : public Screens, public ::testing::WithParamInterface<AdCueCase> {};

// The hourglass on an ad badge tells the player that the ad is still on its way; it stays
// while a request waits for it and goes once it is there.
TEST_P(AdCue, TheHourglassShowsWhileTheRewardedAdLoads) {
    const AdCueCase& c = GetParam();
    options_.level = 1;
    // The predicate captures this by reference and runs only inside Run, which ends before this
    // variable does.
    int waited = 0;
    if (!c.loaded) {
        options_.ads.latency = 0.3;  // the gate closes long before the first load could end
        holdLoads_ = true;
        // The ad arrives after the player has waited half a second, under the overlay or not.
        openGateWhen_ = [&waited, &c](engine::Engine& engine) {
            bool waiting = c.pressHint ? engine.world().Find(AdMgr::kLoadingTemplate) != nullptr
                                       : engine.world().FindObjectOfType<GamePanel>() != nullptr;
            // The counter moves only on frames where the condition holds, so the gate opens on the
            // 31st of them, just over half a second at 1/60 s.
            return waiting && ++waited > 30;
        };
    }
    std::string steps = Into("Level1");
    if (c.loaded) {
        // The first level starts with the ad manager; the restarted one finds the ad there.
        steps +=
            "{\"wait\": 2}\n{\"click\": \"PauseBtn\"}\n"
            "{\"waitObject\": \"RestartBtn\", \"timeout\": 5}\n{\"click\": \"RestartBtn\"}\n"
            "{\"wait\": 2}\n{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n";
    }
    steps += c.pressHint
                 ? "{\"click\": \"HintBtn\"}\n{\"waitObject\": \"HintTxt\", \"timeout\": 20}\n"
                 : "{\"wait\": 3}\n";
    ASSERT_EQ(Run(steps + "{\"wait\": 0.3}\n{\"quit\": 0}\n"), 0);
    ASSERT_FALSE(seen_.hintCue.empty());
    // Each HUD has its own list. In the loaded case the first belongs to the level that started
    // together with the ad manager, so only the last one shows an ad that was there from the
    // start.
    const std::vector<std::string>& hint = seen_.hintCue.back();  // the restarted run's
    const std::vector<std::string>& skip = seen_.skipCue.back();
    if (c.pressHint) {
        // Between the close and the reward the hourglass may show for a frame or two.
        ASSERT_GE(hint.size(), 3U) << testing::PrintToString(hint);
        EXPECT_EQ(hint[0], "cue");
        EXPECT_EQ(hint[1], "cue+wait");
        EXPECT_EQ(hint.back(), "none") << "the hint is paid for: no badge";
        EXPECT_THAT(hint, testing::Not(testing::Contains("ready+wait")));
    } else {
        EXPECT_EQ(hint, c.hintCue) << testing::PrintToString(hint);
    }
    ASSERT_FALSE(skip.empty());
    // The skip button draws on the same rewarded ad, so its badge starts in the same state
    // although the test does not press it.
    EXPECT_EQ(skip[0], c.loaded ? "ready" : "cue")
        << "the skip costs an ad too: " << testing::PrintToString(skip);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdCue,
                         ::testing::Values(AdCueCase{"Loaded", true, false, {"ready"}},
                                           AdCueCase{
                                               "LoadingThenLoaded", false, false, {"cue", "ready"}},
                                           AdCueCase{"LoadingWhileTheHintWaits", false, true, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SkipCase {
    const char* name;
    std::int32_t level;    // 0: the last level of the table
    const char* progress;  // the progress file to start with, or empty
    const char* arrives;   // the scene the skip leads to
    int adPages;
    bool reported;
};

class Skip : public Screens, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(Skip, MovesOnAsTheNextLevelAllows) {
    const SkipCase& c = GetParam();
    if (*c.progress) {
        SeedProgress(c.progress);
    }
    options_.level = c.level != 0 ? c.level : LevelCount();
    std::string scene = "Level" + std::to_string(*options_.level);
    ASSERT_EQ(Run(Into(scene) +
                  "{\"wait\": 0.5}\n{\"click\": \"SkipBtn\"}\n"
                  "{\"waitScene\": \"" +
                  c.arrives +
                  "\", \"timeout\": 20}\n"
                  "{\"wait\": 0.5}\n{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(seen_.adPages, c.adPages);
    ASSERT_FALSE(seen_.skipCue.empty());
    ASSERT_FALSE(seen_.skipCue[0].empty());
    EXPECT_EQ(seen_.skipCue[0][0] != "none", c.adPages > 0) << "the ad badge marks a paid skip";
    std::string report = "addLevels&id=" + std::to_string(*options_.level) + "&type=5";
    EXPECT_EQ(log_.Contains(report), c.reported);
    std::string save = Data(PlayerDataMgr::Save_Data_FILE_NAME);
    EXPECT_THAT(save, HasSubstr("\"completeLevels\": []")) << "a skip is no win";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Skip,
    ::testing::Values(SkipCase{"NextUnlocked", 1,
                               R"({"starAmount": 0, "completeTuto": false, "playingLevelID": 1,
                     "unlockedLevels": [1, 2], "completeLevels": []})",
                               "Level2", 0, true},
                      SkipCase{"NextLockedCostsAnAd", 1, "", "Level2", 1, true},
                      SkipCase{"LastLevelGoesToTheStrip", 0, "", "SelectScene", 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A frog that falls while the entering transition still runs reloads the level all the same.
TEST_F(Screens, AFallRightAfterARestartReloadsTheLevelAndItsHudComesBack) {
    options_.level = 13;
    ASSERT_EQ(Run(Into("Level13") +
                  "{\"click\": \"PauseBtn\"}\n{\"waitObject\": \"RestartBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"RestartBtn\"}\n{\"wait\": 0.8}\n"
                  "{\"drag\": {\"from\": [-4.1, 0.3], \"to\": [-1.8, 0.3], \"seconds\": 0.3}}\n"
                  "{\"wait\": 3}\n{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"PauseBtn\"}\n{\"wait\": 0.3}\n{\"quit\": 0}\n"),
              0);
    EXPECT_TRUE(log_.Contains("a scene transition is running; \"Level13\" follows it"))
        << "the fall came while the restart's transition ran";
    EXPECT_THAT(seen_.level, ElementsAre("Level13#1:run", "Level13#1:pause", "Level13#2:run",
                                         "Level13#3:run", "Level13#3:pause"));
}

// Skip or restart pressed while the win display runs out: a skip does nothing, the win moving
// on by itself; after a restart the win's own step, due meanwhile, finds its level being left
// and does nothing. Either way the player moves one level at most. The shipped solution wins
// level 1 about 1.5 s before its end; the win step is due 4 s after the win, and the steps
// below come some 3.5 s after it.
struct LeaveCase {
    const char* name;
    const char* steps;    // what the player does once the win display has nearly run out
    const char* arrives;  // the scene that follows
    std::int32_t playing;
    const char* runs;  // the level runs seen, from the winning one on
    const char* said;  // the log line of the step that did nothing
};

class LeaveDuringTheWin : public Screens, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveDuringTheWin, MovesOneLevelAtMost) {
    const LeaveCase& c = GetParam();
    SeedProgress(R"({"starAmount": 1, "completeTuto": true, "playingLevelID": 1,
                     "unlockedLevels": [1, 2], "completeLevels": [1]})");
    options_.level = 1;
    auto solution = engine::ReadFile(fs::path(PONDHOP_SOURCE_ASSETS) / "Solutions/Level1.jsonl");
    ASSERT_TRUE(solution);
    ASSERT_EQ(Run(Into("Level1") + *solution + c.steps + "{\"waitScene\": \"" + c.arrives +
                  "\", \"timeout\": 5}\n{\"wait\": 1}\n"
                  "{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n{\"quit\": 0}\n"),
              0);
    EXPECT_TRUE(log_.Contains(c.said));
    auto save = ParseSaveData(Data(PlayerDataMgr::Save_Data_FILE_NAME));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->playingLevelID, c.playing);
    EXPECT_THAT(save->unlockedLevels, ElementsAre(1, 2)) << "level 3 stays locked";
    EXPECT_THAT(seen_.level, testing::Contains(c.runs));
    EXPECT_EQ(seen_.level.back(), c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    Window, LeaveDuringTheWin,
    ::testing::Values(LeaveCase{"Skip", "{\"wait\": 2.2}\n{\"click\": \"SkipBtn\"}\n", "Level2", 2,
                                "Level2#2:run", "GameMgr: level 1 is won; its skip does nothing"},
                      LeaveCase{"Restart",
                                "{\"wait\": 2.1}\n{\"click\": \"PauseBtn\"}\n"
                                "{\"waitObject\": \"RestartBtn\", \"timeout\": 5}\n"
                                "{\"click\": \"RestartBtn\"}\n",
                                "Level1", 1, "Level1#2:run",
                                "GameMgr: level 1 is being left; its win step does nothing"}),
    [](const auto& p) { return std::string(p.param.name); });

// A first win, with level 2 still locked. Skip or Hint pressed once the level is won does
// nothing and asks for no ad: the win moves on by itself, one level.
class PressAfterAFirstWin : public Screens, public ::testing::WithParamInterface<const char*> {};

TEST_P(PressAfterAFirstWin, DoesNothingAndAsksForNoAd) {
    auto solution = engine::ReadFile(fs::path(PONDHOP_SOURCE_ASSETS) / "Solutions/Level1.jsonl");
    ASSERT_TRUE(solution);
    std::string button = GetParam();
    ASSERT_EQ(Run(Into("Level1") + *solution + "{\"wait\": 0.3}\n{\"click\": \"" + button +
                  "\"}\n{\"waitScene\": \"Level2\", \"timeout\": 10}\n{\"wait\": 2}\n"
                  "{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(seen_.adPages, 0);
    EXPECT_FALSE(log_.Contains("addAdRecord")) << "no ad asked for";
    auto save = ParseSaveData(Data(PlayerDataMgr::Save_Data_FILE_NAME));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->playingLevelID, 2);
    EXPECT_THAT(save->completeLevels, ElementsAre(1));
    EXPECT_THAT(save->unlockedLevels, ElementsAre(1, 2));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PressAfterAFirstWin, ::testing::Values("SkipBtn", "HintBtn"));

// A skip ad asked for while the last frog is still in the air: the level is won under the ad.
// Whichever comes first, the win's step or the ad's close, the player moves one level and the
// win is kept; the close does not move on again from the next level's controller.
struct SkipUnderTheWinCase {
    const char* name;
    bool winStepFirst;
};

class SkipAdUnderTheWin : public Screens,
                          public ::testing::WithParamInterface<SkipUnderTheWinCase> {};

TEST_P(SkipAdUnderTheWin, MovesOneLevelAndKeepsTheWin) {
    if (GetParam().winStepFirst) {
        closeAdWhen_ = [](engine::Engine& engine) {
            return engine.scenes().activeSceneName() == "Level2" &&
                   engine.world().Find("PauseBtn") != nullptr;
        };
    } else {
        closeAdWhen_ = [](engine::Engine& engine) {
            auto* gm = engine.world().FindObjectOfType<GameMgr>();
            return gm && gm->IsWon();
        };
    }
    auto solution = engine::ReadFile(fs::path(PONDHOP_SOURCE_ASSETS) / "Solutions/Level1.jsonl");
    ASSERT_TRUE(solution);
    // The solution up to its last hop, let go over the pond before the frog comes down.
    std::string steps = *solution;
    std::size_t last = steps.rfind("{\"wait\": 1.65}");
    ASSERT_NE(last, std::string::npos);
    steps = steps.substr(0, last) +
            "{\"wait\": 0.3}\n{\"pointer\": \"up\", \"world\": [2.2, 0]}\n"
            "{\"click\": \"SkipBtn\"}\n";
    ASSERT_EQ(Run(Into("Level1") + steps +
                  "{\"waitScene\": \"Level2\", \"timeout\": 10}\n{\"wait\": 3}\n"
                  "{\"quit\": 0}\n"),
              0);
    EXPECT_EQ(seen_.adPages, 1);
    EXPECT_TRUE(log_.Contains("addAdRecord&id=2&type=1")) << "the skip asked for its ad";
    EXPECT_EQ(log_.Contains("GameMgr: level 1 is won; its skip ad does nothing"),
              !GetParam().winStepFirst);
    auto save = ParseSaveData(Data(PlayerDataMgr::Save_Data_FILE_NAME));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->playingLevelID, 2);
    EXPECT_THAT(save->unlockedLevels, ElementsAre(1, 2));
    EXPECT_THAT(save->completeLevels, ElementsAre(1)) << "the win is kept";
    EXPECT_EQ(seen_.level.back(), "Level2#2:run");
}

INSTANTIATE_TEST_SUITE_P(Orders, SkipAdUnderTheWin,
                         ::testing::Values(SkipUnderTheWinCase{"WinStepFirst", true},
                                           SkipUnderTheWinCase{"AdCloseFirst", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A level whose scene cannot be loaded does not strand the player.
struct UnloadableCase {
    const char* name;
    bool levelOption;    // started with --level 1
    const char* broken;  // the scene file that is broken
    const char* steps;   // once the terms are accepted
    int exitCode;
};

class UnloadableLevel : public Screens, public ::testing::WithParamInterface<UnloadableCase> {};

TEST_P(UnloadableLevel, StopsOrGoesBackToTheLevelSelect) {
    const UnloadableCase& c = GetParam();
    SeedProgress(R"({"starAmount": 0, "completeTuto": false, "playingLevelID": 1,
                     "unlockedLevels": [1, 2], "completeLevels": []})");
    if (c.levelOption) {
        options_.level = 1;
    }
    fs::path scene = folders_.assetsDir() / "Scenes" / (std::string(c.broken) + ".json");
    // Replaces the copied scene with JSON that breaks off, so the file exists but cannot be
    // parsed.
    std::ofstream(scene) << "{\"objects\": [";
    int code = Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"click\": \"AcceptBtn\"}\n" +
                   std::string(c.steps));
    EXPECT_EQ(code, c.exitCode);
    bool said = false;
    for (const auto& line : log_.Lines()) {
        // Both parts must be in the same error line; once one is found, the result stays true.
        said = said ||
               (line.level == engine::LogLevel::Error &&
                line.text.find(std::string("scene \"") + c.broken + "\" cannot be loaded") !=
                    std::string::npos &&
                line.text.find("Scenes/" + std::string(c.broken) + ".json") != std::string::npos);
    }
    EXPECT_TRUE(said) << "an error line names the scene and the place in its file";
    // The toast belongs to the way back to the level select, so it is expected only where the game
    // goes on and the script ends it with 0.
    EXPECT_EQ(log_.Contains("toast: This level could not be loaded."), c.exitCode == 0);
}

// With a level chosen on the command line, a scene that fails to load ends the game with 1;
// without one, the player lands in the level select. The stopping cases wait 10 s and then quit
// with 0, so a game that did not stop by itself would fail the exit code check.
INSTANTIATE_TEST_SUITE_P(
    Levels, UnloadableLevel,
    ::testing::Values(
        UnloadableCase{"ChosenLevelStops", true, "Level1", "{\"wait\": 10}\n{\"quit\": 0}\n", 1},
        UnloadableCase{"NextLevelOfAChosenLevelStops", true, "Level2",
                       "{\"waitScene\": \"Level1\", \"timeout\": 10}\n"
                       "{\"waitObject\": \"SkipBtn\", \"timeout\": 5}\n{\"click\": \"SkipBtn\"}\n"
                       "{\"wait\": 10}\n{\"quit\": 0}\n",
                       1},
        UnloadableCase{"FirstLevelGoesToTheLevelSelect", false, "Level1",
                       "{\"waitScene\": \"SelectScene\", \"timeout\": 10}\n"
                       "{\"waitObject\": \"Cell1\", \"timeout\": 5}\n{\"quit\": 0}\n",
                       0},
        UnloadableCase{"NextLevelGoesToTheLevelSelect", false, "Level2",
                       "{\"waitScene\": \"Level1\", \"timeout\": 10}\n"
                       "{\"waitObject\": \"SkipBtn\", \"timeout\": 5}\n{\"click\": \"SkipBtn\"}\n"
                       "{\"waitScene\": \"SelectScene\", \"timeout\": 10}\n"
                       "{\"waitObject\": \"Cell1\", \"timeout\": 5}\n{\"quit\": 0}\n",
                       0}),
    [](const auto& p) { return std::string(p.param.name); });

// Fast flings of the strip, towards its start or towards its end.
std::string Flings(float from, float to, int times) {
    std::string steps;
    for (int n = 0; n < times; ++n) {
        steps += "{\"drag\": {\"from\": [" + std::to_string(from) + ", 0], \"to\": [" +
                 std::to_string(to) + ", 0], \"seconds\": 0.06}}\n";
    }
    return steps + "{\"wait\": 4}\n";
}

TEST_F(Screens, TheStripComesToRestOverItsCellsAfterFastFlings) {
    ASSERT_EQ(Run(Into("Level1") + "{\"quit\": 0}\n"), 0);
    float width = 0;
    std::optional<engine::Vec2> first, last;
    watchAlso_ = [&](engine::Engine& engine) {
        width = static_cast<float>(engine.screen().width);
        first = CellAt(engine, 1);
        last = CellAt(engine, 30);
    };
    const std::string start =
        "{\"waitScene\": \"SelectScene\", \"timeout\": 10}\n"
        "{\"waitObject\": \"Cell1\", \"timeout\": 5}\n{\"wait\": 0.5}\n";
    ASSERT_EQ(Run(start + Flings(-3, 5, 3) + "{\"quit\": 0}\n"), 0);
    ASSERT_TRUE(first && width > 0);
    EXPECT_GT(first->x, width * 0.1F) << "the first cell rests inside the view";
    EXPECT_LT(first->x, width * 0.4F) << "with no empty half before it";
    ASSERT_EQ(Run(start + Flings(5, -5, 8) + "{\"quit\": 0}\n"), 0);
    ASSERT_TRUE(last);
    EXPECT_LT(last->x, width * 0.9F) << "the last cell rests inside the view";
    EXPECT_GT(last->x, width * 0.6F) << "with no empty half after it";
}

TEST_F(Screens, ATapOnTheMovingStripStopsItAndChoosesThePadAndALockedPadShakes) {
    ASSERT_EQ(Run(Into("Level1") + "{\"quit\": 0}\n"), 0);
    const char* progress = R"({"starAmount": 9, "completeTuto": true, "playingLevelID": 10,
                               "unlockedLevels": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
                               "completeLevels": [1, 2, 3, 4, 5, 6, 7, 8, 9]})";
    // A pad under the strip's left edge area, which moves the strip while the pointer is over
    // it, takes a tap too.
    SeedProgress(progress);
    bool tapped = false;
    watchAlso_ = [&](engine::Engine& engine) {
        auto c = CellAt(engine, 7);
        if (!tapped && c && c->x < 60) {
            engine::Vec2 at{std::max(c->x, 10.0F), c->y};
            engine.input().Push(
                engine::InputEvent::Pointer(engine::InputEventKind::PointerMove, at));
            engine.input().Push(
                engine::InputEvent::Pointer(engine::InputEventKind::PointerDown, at));
            engine.input().Push(engine::InputEvent::Pointer(engine::InputEventKind::PointerUp, at));
            tapped = true;
        }
    };
    ASSERT_EQ(Run("{\"waitScene\": \"SelectScene\", \"timeout\": 10}\n"
                  "{\"waitObject\": \"Cell1\", \"timeout\": 5}\n{\"wait\": 1}\n{\"quit\": 0}\n"),
              0);
    ASSERT_TRUE(tapped);
    auto chosen = ParseSaveData(Data(PlayerDataMgr::Save_Data_FILE_NAME));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->playingLevelID, 7) << "the tap under the edge area chose its pad";

    SeedProgress(progress);
    std::optional<std::int32_t> aimed;
    engine::Vec2 at;
    int pressedFrames = -1;
    float lockedMoved = 0;
    watchAlso_ = [&](engine::Engine& engine) {
        auto* panel = engine.world().FindObjectOfType<MainPanel>();
        auto* scroll = panel ? engine.world().FindObjectOfType<engine::ScrollRect>() : nullptr;
        if (!scroll) {
            return;
        }
        if (!aimed && !scroll->isDragging() && std::abs(scroll->velocity().x) > 300) {
            // The strip glides: tap the unlocked pad nearest the middle of the view.
            float best = 1e9F;
            for (std::int32_t id = 1; id <= 10; ++id) {
                if (auto c = CellAt(engine, id);
                    c && std::abs(c->x - static_cast<float>(engine.screen().width) / 2) < best) {
                    best = std::abs(c->x - static_cast<float>(engine.screen().width) / 2);
                    aimed = id;
                    at = *c;
                }
            }
            engine.input().Push(
                engine::InputEvent::Pointer(engine::InputEventKind::PointerMove, at));
            engine.input().Push(
                engine::InputEvent::Pointer(engine::InputEventKind::PointerDown, at));
            pressedFrames = 0;
        } else if (pressedFrames >= 0 && ++pressedFrames == 6) {
            engine.input().Push(engine::InputEvent::Pointer(engine::InputEventKind::PointerUp, at));
        }
        if (auto c = CellAt(engine, 12)) {
            // Relative to its neighbour, so that the strip's own motion does not count.
            if (auto n = CellAt(engine, 13)) {
                lockedMoved = std::max(lockedMoved, std::abs((n->x - c->x) - 200));
            }
        }
    };
    ASSERT_EQ(Run("{\"waitScene\": \"SelectScene\", \"timeout\": 10}\n"
                  "{\"waitObject\": \"Cell1\", \"timeout\": 5}\n{\"wait\": 0.5}\n"
                  "{\"click\": \"Cell12\"}\n{\"wait\": 0.5}\n"
                  "{\"waitObject\": \"LockMark\", \"timeout\": 1}\n"
                  "{\"drag\": {\"from\": [-5, 0], \"to\": [3, 0], \"seconds\": 0.08}}\n"
                  "{\"wait\": 2}\n{\"quit\": 0}\n"),
              0);
    EXPECT_GT(lockedMoved, 2) << "the locked pad shook";
    ASSERT_TRUE(aimed) << "the strip never glided";
    auto save = ParseSaveData(Data(PlayerDataMgr::Save_Data_FILE_NAME));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->playingLevelID, *aimed) << "the tap chose the pad it was aimed at";
}

// The first run only gets the terms and the first level out of the way, so that the second opens
// on the level select, where this exit button is.
TEST_F(Screens, TheExitDialogCancelsAndThenQuitsTheGame) {
    ASSERT_EQ(Run(Into("Level1") + "{\"quit\": 0}\n"), 0);
    // Quit code 3 is the script's own: reached only if the confirm button did not quit.
    ASSERT_EQ(Run("{\"waitObject\": \"ExitBtn\", \"timeout\": 10}\n{\"click\": \"ExitBtn\"}\n"
                  "{\"wait\": 0.2}\n{\"click\": \"CancelBtn\"}\n{\"wait\": 0.2}\n"
                  "{\"click\": \"ExitBtn\"}\n{\"wait\": 0.2}\n{\"click\": \"ConfirmBtn\"}\n"
                  "{\"wait\": 2}\n{\"quit\": 3}\n"),
              0);
    // Closed at first, open after the first click, closed by cancel, and open again when the
    // confirm button ends the game, which is why the list ends with true.
    EXPECT_THAT(seen_.exitDialog, ElementsAre(false, true, false, true));
}

TEST_F(Screens, SettingsAreStoredByTheBackButtonOnly) {
    // Music off, then back: silent at once and stored.
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitScene\": \"Level1\", \"timeout\": 10}\n{\"quit\": 0}\n"),
              0);
    ASSERT_EQ(Run("{\"waitObject\": \"SettingBtn\", \"timeout\": 10}\n{\"click\": \"SettingBtn\"}\n"
                  "{\"waitObject\": \"BGMToggle\", \"timeout\": 5}\n{\"click\": \"BGMToggle\"}\n"
                  "{\"wait\": 0.2}\n{\"click\": \"BackBtn\"}\n{\"wait\": 0.3}\n{\"quit\": 0}\n"),
              0);
    EXPECT_FLOAT_EQ(seen_.musicVolume, 0);
    EXPECT_THAT(Data(PlayerDataMgr::Settings_DATA_FILE_NAME), HasSubstr("\"musicIsOn\": false"));

    // Vibration off, closed by the HUD's play button: nothing is stored.
    options_.level = 1;
    ASSERT_EQ(Run("{\"waitScene\": \"Level1\", \"timeout\": 10}\n"
                  "{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n{\"click\": \"PauseBtn\"}\n"
                  "{\"waitObject\": \"OptionBtn\", \"timeout\": 5}\n{\"click\": \"OptionBtn\"}\n"
                  "{\"waitObject\": \"VibrationToggle\", \"timeout\": 5}\n"
                  "{\"click\": \"VibrationToggle\"}\n{\"click\": \"PlayBtn\"}\n{\"wait\": 0.3}\n"
                  "{\"quit\": 0}\n"),
              0);
    std::string settings = Data(PlayerDataMgr::Settings_DATA_FILE_NAME);
    // The toggle was switched off on screen, so true here shows that leaving by the play button
    // wrote nothing. The music setting from the run before is untouched as well.
    EXPECT_THAT(settings, HasSubstr("\"vibrationIsOn\": true"));
    EXPECT_THAT(settings, HasSubstr("\"musicIsOn\": false"));
    EXPECT_FLOAT_EQ(seen_.musicVolume, 0) << "the stored setting applies at the next start";
}

// A level added to a copy of the content as the content guide says: a scene, its two records,
// its solution and its cell on the level select. The strip lists it, a tap plays it, its
// solution wins it, and it is played again from the strip, with no change to the program.
TEST_F(Screens, ALevelAddedAsTheContentGuideSaysIsListedPlayedAndReplayed) {
    fs::path source(PONDHOP_SOURCE_ASSETS);
    fs::path assets = folders_.assetsDir();
    for (const char* linked : {"Resources", "ProjectSettings"}) {
        fs::remove(assets / linked);  // the links only: the copy below is changed
        fs::copy(source / linked, assets / linked, fs::copy_options::recursive);
    }
    std::string table = engine::ReadFile(assets / "Datas" / "LevelConfig.txt").value();
    const int n = LevelCount() + 1;
    const std::string id = std::to_string(n);
    const std::string scene = "Level" + id;
    folders_.Asset("Scenes/" + scene + ".json", R"({"objects": [
        {"prefab": "Gameplay/LevelBase", "name": "Level"},
        {"prefab": "Gameplay/Frog1", "name": "Frog1", "position": [-0.8, 0]},
        {"prefab": "Gameplay/Pond", "name": "Pond", "position": [2.2, 0]}]})");
    folders_.Asset("Datas/LevelConfig.txt",
                   table + "\n[" + scene + "]\nID=" + id + "\nSceneName=" + scene + "\n");
    std::string hints = engine::ReadFile(assets / "Datas" / "LevelHint.txt").value();
    folders_.Asset("Datas/LevelHint.txt", hints + "\n[" + scene + "]\nID=" + id +
                                              "\nEnglish=Into the pond.\nSimpleChinese=跳进池塘。"
                                              "\nTraditionalChinese=跳進池塘。\nJapanese=池へ。"
                                              "\nKorean=연못으로.\n");
    const std::string solution =
        "{\"pointer\": \"down\", \"world\": [-0.8, 0]}\n{\"wait\": 0.1}\n"
        "{\"pointer\": \"move\", \"world\": [2.2, 0]}\n{\"wait\": 1.65}\n"
        "{\"pointer\": \"up\", \"world\": [2.2, 0]}\n{\"wait\": 0.3}\n";
    folders_.Asset("Solutions/" + scene + ".jsonl", solution);
    fs::path panelFile = assets / "Resources" / "UI" / "MainPanel.json";
    engine::Json panel = engine::Json::parse(engine::ReadFile(panelFile).value());
    engine::Json* content = nullptr;
    for (engine::Json& child : panel["children"]) {
        if (child["name"] == "Scroll View") {
            for (engine::Json& inner : child["children"]) {
                if (inner["name"] == "Content") {
                    content = &inner;
                }
            }
        }
    }
    ASSERT_NE(content, nullptr);
    const float x = 1110.0F + 300.0F * static_cast<float>(n - 1);
    engine::Json cell = content->at("children").back();
    cell["name"] = "Cell" + id;
    cell["fields"]["RectTransform"]["anchoredPosition"] = {x, 0};
    cell["fields"]["SelectCell"]["ID"] = n;
    (*content)["children"].push_back(cell);
    (*content)["components"][0]["sizeDelta"][0] = x + 1110.0F;
    std::ofstream(panelFile) << panel.dump(1);

    ASSERT_EQ(Run(Into("Level1") + "{\"quit\": 0}\n"), 0);
    std::string unlocked = "1";
    std::string won = "1";
    for (int level = 2; level <= n; ++level) {
        unlocked += ", " + std::to_string(level);
        won += level < n ? ", " + std::to_string(level) : "";
    }
    SeedProgress(R"({"starAmount": 0, "completeTuto": true, "playingLevelID": )" + id +
                 R"(, "unlockedLevels": [)" + unlocked + R"(], "completeLevels": [)" + won + "]}");
    const std::string fromTheStrip =
        "{\"waitScene\": \"SelectScene\", \"timeout\": 10}\n"
        "{\"waitObject\": \"Cell" +
        id + "\", \"timeout\": 5}\n{\"click\": \"Cell" + id + "\"}\n{\"waitScene\": \"" + scene +
        "\", \"timeout\": 10}\n"
        "{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n" +
        solution + "{\"waitScene\": \"SelectScene\", \"timeout\": 10}\n";
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        ASSERT_EQ(Run(fromTheStrip + "{\"quit\": 0}\n"), 0);
        EXPECT_THAT(seen_.level, testing::Contains(testing::StartsWith(scene + "#")));
        auto save = ParseSaveData(Data(PlayerDataMgr::Save_Data_FILE_NAME));
        ASSERT_TRUE(save);
        EXPECT_THAT(save->completeLevels, testing::Contains(n)) << "the win is stored";
        EXPECT_EQ(save->playingLevelID, n) << "the last level leads back to the strip";
    }
}

// The terms grow in over their first second: a click right after the wait for the button lands
// on it, in real time as with long frames, where the button moves far between the press and
// the release.
TEST_F(Screens, AClickRightAfterWaitingForTheTermsAcceptsThem) {
    for (std::optional<double> frame : {std::optional<double>{}, std::optional<double>{0.1}}) {
        SCOPED_TRACE(frame ? std::to_string(*frame) + " s frames" : "real time");
        fs::remove_all(folders_.dataDir());
        fs::create_directories(folders_.dataDir());
        options_.engine.fixedDt = frame;
        EXPECT_EQ(
            Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"click\": \"AcceptBtn\"}\n"
                "{\"waitScene\": \"Level1\", \"timeout\": 10}\n{\"quit\": 0}\n"),
            0);
    }
}

// Two clicks at once, as a script writes them: each switches its own toggle.
TEST_F(Screens, TwoClicksInARowEachReachTheirOwnToggle) {
    options_.level = 1;
    ASSERT_EQ(Run(Into("Level1") +
                  "{\"click\": \"PauseBtn\"}\n{\"waitObject\": \"OptionBtn\", \"timeout\": 5}\n"
                  "{\"click\": \"OptionBtn\"}\n{\"waitObject\": \"BGMToggle\", \"timeout\": 5}\n"
                  "{\"click\": \"BGMToggle\"}\n{\"click\": \"SFXToggle\"}\n"
                  "{\"click\": \"BackBtn\"}\n{\"wait\": 0.3}\n{\"quit\": 0}\n"),
              0);
    std::string settings = Data(PlayerDataMgr::Settings_DATA_FILE_NAME);
    EXPECT_THAT(settings, HasSubstr("\"musicIsOn\": false"));
    EXPECT_THAT(settings, HasSubstr("\"sfxIsOn\": false"));
    EXPECT_THAT(settings, HasSubstr("\"vibrationIsOn\": true"));
}

TEST_F(Screens, DebugPanelStartsHiddenAndOpensByATapInItsCorner) {
    // ShowGM brings the panel up. On a screen 720 px high the toggle's middle, 340 px below the
    // top, is at 380 from the bottom, and the log switch's middle, 440 px below the top, is at
    // 280; these are the two points tapped.
    SetAppConfig(R"({"IsTestAd": true, "LogEnable": true, "ShowGM": true})");
    // The toggle is the column's first cell: 300 to 380 px below the top, 0 to 200 across; the
    // log switch is the next cell, 20 px below it. Pointer positions count from the bottom.
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitObject\": \"TestGM\", \"timeout\": 5}\n{\"wait\": 0.3}\n"
                  "{\"pointer\": \"down\", \"screen\": [100, 380]}\n{\"wait\": 0.1}\n"
                  "{\"pointer\": \"up\", \"screen\": [100, 380]}\n{\"wait\": 0.3}\n"
                  "{\"pointer\": \"down\", \"screen\": [100, 280]}\n{\"wait\": 0.1}\n"
                  "{\"pointer\": \"up\", \"screen\": [100, 280]}\n{\"wait\": 0.3}\n"
                  "{\"quit\": 0}\n"),
              0);
    // The label names what the next tap will do, show or hide, so it changes together with the
    // alpha. At alpha 0 the panel cannot be seen, but its toggle still takes the tap.
    EXPECT_THAT(seen_.gm, ElementsAre("显示GM@0", "隐藏GM@1"));
    EXPECT_THAT(seen_.logViewerActive, ElementsAre(true, false)) << "\"开关日志\" hides it";
}

}  // namespace
