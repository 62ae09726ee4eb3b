/*
 * Drives start-up from the loading screen to the first scene. Awake subscribes to the SDK and
 * socket events, and Start checks the content and shows the terms or the login panel. StartUp
 * leads to a flag that Update turns into the login; the handlers for messages 2002, 4002 and 1004
 * then carry it on to PlayGame. An OffLineLogin event, or the timeout in Update, ends in PlayGame
 * too, and hasLogged lets just the first arrival start the game.
 */
#include "screens/init_ctrl.h"

#include <exception>
#include <string>

#include "data/data_mgr.h"
#include "data/player_data_mgr.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "frame/event_center.h"
#include "frame/res_mgr.h"
#include "frame/scenes_mgr.h"
#include "frame/sdk_event_dispatcher.h"
#include "frame/ui_manager.h"
#include "net/common.pb.h"
#include "net/game_net_work_http.h"
#include "net/game_web_socket_behav.h"
#include "net/module.pb.h"
#include "net/protobuf_helper.h"
#include "screens/log_viewer.h"
#include "screens/login_panel.h"
#include "screens/panel_templates.h"
#include "screens/save_failure.h"
#include "screens/service_term_panel.h"
#include "screens/start_options.h"
#include "screens/test_gm.h"
#include "sdk/sdk_mgr.h"

namespace {

constexpr const char* kSelectScene = "SelectScene";
constexpr const char* kLogViewerTemplate = "UI/LogViewer";

std::string Now() {
    return engine::Engine::Current().clock().LocalDateTime();
}

// A message without a body throws here, before the pointer is used; a body that is not a T throws
// DecodeError from FromBytes. Handlers that call this need no checks of their own.
template <class T>
T Parse(const Bytes* buffer) {
    if (!buffer) {
        throw std::runtime_error("a server message without a body");
    }
    return ProtobufHelper::FromBytes<T>(*buffer, 0, buffer->size());
}

// One module as text, in the form the list's text form shows it.
std::string ModuleText(const com::proto::MModule& module) {
    return "{ \"type\": " + std::to_string(module.type()) + ", \"moduleData\": \"" +
           module.moduledata() + "\" }";
}

}  // namespace

// Asked afresh at each call, so it follows the stored flag, which PlayGame clears once the first
// scene has loaded.
bool InitCtrl::firstEnterGame() const {
    return PlayerDataMgr::Instance().FirstEnterGame();
}

// The three flags record which subscriptions are in place, so that OnDestroy removes just those.
// The two SDK ones can end sooner, because their handlers unsubscribe at the first event.
void InitCtrl::Awake() {
    engine::Debug::Log("进入初始化界面：" + Now());
    engine::Engine::Current().time().SetTargetFrameRate(200);
    auto& sdk = SDKEventDispatcher::Instance();
    sdk.AddEventListener(SDKEventDispatcher::GMEnable, {this, &InitCtrl::OnGMEnable});
    sdk.AddEventListener(SDKEventDispatcher::LOG_Enable, {this, &InitCtrl::LOG_Enable});
    gmRegistered_ = true;
    logRegistered_ = true;
    auto& socket = SocketDispatcher::Instance();
    socket.AddEventListener("Message1004", {this, &InitCtrl::OnLogin1004Message});
    socket.AddEventListener("Message4002", {this, &InitCtrl::OnLogin4002Message});
    socket.AddEventListener("Message4001", {this, &InitCtrl::On4001Message});
    socket.AddEventListener("OffLineLogin", {this, &InitCtrl::OffLineLogin});
    socket.AddEventListener("Message2002", {this, &InitCtrl::OnLogin2002Message});
    socketRegistered_ = true;
}

void InitCtrl::Start() {
    // A failed check has already asked the engine to quit, so no panel is opened and no report is
    // sent.
    if (!ContentReachable()) {
        return;
    }
    // The store was read as the game started: a write that failed there is told at once.
    PlayerDataMgr::Instance().SetWriteFailed(&SaveFailure::Handle);
    GameNetWorkHttp::SendEventLoadGame(1);
    if (firstEnterGame()) {
        UIManager::Instance().ShowPanel<ServiceTermPanel>("ServiceTermPanel", E_UI_Layer::Mid);
    } else {
        UIManager::Instance().ShowPanel<LoginPanel>("LoginPanel", E_UI_Layer::Mid);
    }
}

bool InitCtrl::ContentReachable() {
    engine::Engine& engine = engine::Engine::Current();
    try {
        DataMgr::Instance().LevelConfig().CheckLevels(
            [&engine](const std::string& scene) { return engine.scenes().Exists(scene); });
        CheckPanelTemplates(engine.resources());
        return true;
    } catch (const engine::ContentError& e) {
        // A level that cannot be entered, or a panel that cannot be shown, would strand the
        // player later: the game does not start instead.
        engine::Debug::LogError(e.what());
        // Keeps PlayGame and the timeout in Update from starting the game while the engine shuts
        // down.
        hasLogged = true;
        engine.Quit(1);
        return false;
    }
}

void InitCtrl::Update() {
    // Cleared before Init runs, so one SDK callback starts one login.
    if (m_StartUp) {
        m_StartUp = false;
        Init();
    }
    // Waiting counts between the start of the login and the start of the game; time spent before
    // Init has run is not charged against the limit.
    if (hasLogged || !loginStarted_) {
        return;
    }
    // The login server's reply is waited for within the same time: a slow one would keep the
    // loading screen up with nothing to tap (under a fixed frame time, for many game seconds).
    onlineWait_ += engine::Engine::Current().time().unscaledDeltaTime();
    // The sum uses unscaled time, so a changed time scale does not stretch the wait. With the 15 s
    // that the warnings name, it runs out after about 900 frames at 60 frames per second.
    if (onlineWait_ > kOnlineWaitSeconds) {
        // The HTTP login has succeeded once the connection knows its game server.
        auto* socket = engine::FindObjectOfType<GameWebSocketBehav>();
        // The connection was searched for and not fetched through Instance, which would create one
        // just to be asked. The answer shapes the warning alone; both cases go offline.
        bool answered = socket && !socket->serverUrl().empty();
        engine::Debug::LogWarning(answered ? "no login success, module data or server time within "
                                             "15 s of the login: starting offline"
                                           : "no reply from the login server within 15 s: "
                                             "starting offline");
        // Offline is for the rest of the run: a connection kept would go on logging in and
        // handling whatever the servers send.
        if (socket) {
            socket->GoOffline();
        }
        // PlayGame sets hasLogged on this path, so the timeout does not fire again in the next
        // frame.
        OffLineLogin(nullptr);
    }
}

// Mirrors Awake: a listener added there needs its removal here, or the dispatcher would keep a
// reference to a destroyed controller.
void InitCtrl::OnDestroy() {
    if (socketRegistered_) {
        auto& socket = SocketDispatcher::Instance();
        socket.RemoveEventListener("Message1004", {this, &InitCtrl::OnLogin1004Message});
        socket.RemoveEventListener("Message4002", {this, &InitCtrl::OnLogin4002Message});
        socket.RemoveEventListener("Message4001", {this, &InitCtrl::On4001Message});
        socket.RemoveEventListener("OffLineLogin", {this, &InitCtrl::OffLineLogin});
        socket.RemoveEventListener("Message2002", {this, &InitCtrl::OnLogin2002Message});
        socketRegistered_ = false;
    }
    if (gmRegistered_) {
        SDKEventDispatcher::Instance().RemoveEventListener(SDKEventDispatcher::GMEnable,
                                                           {this, &InitCtrl::OnGMEnable});
        gmRegistered_ = false;
    }
    if (logRegistered_) {
        SDKEventDispatcher::Instance().RemoveEventListener(SDKEventDispatcher::LOG_Enable,
                                                           {this, &InitCtrl::LOG_Enable});
        logRegistered_ = false;
    }
}

// The callback does no more than raise a flag, so the login itself begins inside an Update of this
// component, whenever the SDK answers. The Ref covers a controller destroyed before that.
void InitCtrl::StartUp() {
    engine::Ref<InitCtrl> self = this;
    SDKMgr::StartUpGame([self] {
        if (InitCtrl* ctrl = self.get()) {
            ctrl->m_StartUp = true;
        }
    });
}

void InitCtrl::Init() {
    // Set before the call, so the offline timeout counts from here whatever becomes of the login.
    loginStarted_ = true;
    GameWebSocketBehav::Instance().LoginSever(engine::Engine::Current().app().deviceId);
}

// The arrival of the message is the signal, so its body is not read. It asks for the modules of
// type 1 and moves the progress to 0.9; the 1004 handler completes it.
void InitCtrl::OnLogin2002Message(const Bytes* /*buffer*/) {
    engine::Debug::Log("OnLogin2002Message");
    com::proto::Msg_4002 request;
    request.add_types(1);
    GameWebSocketBehav::SendNetWorkMessage(4002, request);
    EventCenter::Instance().EventTrigger<float>(EventName::LoginProgress, 0.9F);
}

void InitCtrl::OnLogin4002Message(const Bytes* buffer) {
    engine::Debug::Log("OnLogin4002Message");
    auto reply = Parse<com::proto::Msg_4002_>(buffer);
    std::string list = "[";
    for (int i = 0; i < reply.module_size(); ++i) {
        list += (i == 0 ? "" : ", ") + ModuleText(reply.module(i));
    }
    list += "]";
    // The brackets are cut off again for the log: modules A and B give "[A, B]", logged as "A, B".
    // No modules give "[]", where the length 2 - 2 = 0 yields an empty text.
    engine::Debug::Log(engine::ServerText(list.substr(1, list.size() - 2)));
    engine::Debug::Log("得到数据 json 转 obj ");
    engine::Debug::Log("判断 本地 和服务器  用哪一份");
    engine::Debug::Log("完了 就 进入游戏");
    // A request that fails is logged and goes no further. If no 1004 message follows, the timeout
    // in Update starts the game offline.
    try {
        GameWebSocketBehav::GetServerTime();
    } catch (const std::exception& e) {
        engine::Debug::Log("catch");
        engine::Debug::LogWarning(e.what());
    }
}

void InitCtrl::On4001Message(const Bytes* /*buffer*/) {}

void InitCtrl::OnLogin1004Message(const Bytes* buffer) {
    EventCenter::Instance().EventTrigger<float>(EventName::LoginProgress, 1.0F);
    engine::Debug::Log("登录后，获取到服务器时间，开始游戏：" + Now());
    // Parsed before PlayGame is reached, so a reply with a missing or malformed body throws and
    // does not start the game. The time it carries is just logged.
    auto reply = Parse<com::proto::Msg_1004_>(buffer);
    engine::Debug::Log(std::to_string(reply.time()));
    PlayGame();
}

void InitCtrl::OffLineLogin(const Bytes* /*buffer*/) {
    engine::Debug::Log("离线登录：" + Now());
    PlayGame();
}

// Chooses in this order: a known level from the start options, the level select for a returning
// player, level 1 for a first run. It also changes player data: a level from the options is
// unlocked and made the playing one, so call it just when the game is about to start.
std::string InitCtrl::FirstScene() const {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const LevelConfigData& levels = DataMgr::Instance().LevelConfig();
    if (const StartOptions* options = StartOptions::Find(engine::Engine::Current());
        options && options->level) {
        std::int32_t id = *options->level;
        // An unknown id is reported below and falls through to the usual choice.
        if (levels.HasID(id)) {
            player.UnlockLevel(id);
            player.SetPlayingLevel(id);
            return levels.GetSceneName(id);
        }
        engine::Debug::LogError("--level " + std::to_string(id) + ": no such level; ignored");
    }
    if (!firstEnterGame()) {
        return kSelectScene;
    }
    // Progress can outlive a lost first-run flag: level 1's scene is entered as level 1, so that
    // its title and its win are level 1's, whatever level was playing before.
    if (player.PlayingLevelID() != 1) {
        player.SetPlayingLevel(1);
    }
    return levels.GetSceneName(1);
}

void InitCtrl::PlayGame() {
    // The server's reply, an offline event and the timeout can each get here in one run; those
    // after the first return, so the scene is loaded once.
    if (hasLogged) {
        return;
    }
    hasLogged = true;
    ScenesMgr::Instance().LoadScene(
        FirstScene(), engine::Action([] {
            // Runs once the scene is loaded, so a run that ends during loading still counts as a
            // first one. FirstScene has read the flag by then, because arguments are evaluated
            // before LoadScene is called.
            PlayerDataMgr::Instance().SaveFirstEnterGame(false);
            if (auto* loading = UIManager::Instance().GetPanel<LoginPanel>("LoginPanel")) {
                loading->HideOnceSceneIsUp();
            }
            GameNetWorkHttp::SendEventLoadGame(3);
        }));
    InitSDK();
}

void InitCtrl::InitSDK() {
    SDKMgr::InitSDK();
}

// Works once: the listener removes itself and clears its flag, so OnDestroy has nothing left to
// remove. The panel survives scene changes, so the search finds one made by an earlier controller
// and avoids a second.
void InitCtrl::OnGMEnable(std::any /*p*/) {
    SDKEventDispatcher::Instance().RemoveEventListener(SDKEventDispatcher::GMEnable,
                                                       {this, &InitCtrl::OnGMEnable});
    gmRegistered_ = false;
    if (!engine::Engine::Current().world().FindObjectsOfType<TestGM>(true).empty()) {
        return;
    }
    engine::GameObject& gm = engine::CreateGameObject("GM");
    engine::DontDestroyOnLoad(gm);
    gm.AddComponent<TestGM>();
}

// Works once, like OnGMEnable, but takes the viewer from a template. When that does not load, the
// error is logged and the game goes on without a viewer; this controller does not try again.
void InitCtrl::LOG_Enable(std::any /*p*/) {
    SDKEventDispatcher::Instance().RemoveEventListener(SDKEventDispatcher::LOG_Enable,
                                                       {this, &InitCtrl::LOG_Enable});
    logRegistered_ = false;
    if (!engine::Engine::Current().world().FindObjectsOfType<LogViewer>(true).empty()) {
        return;
    }
    if (engine::GameObject* viewer =
            ResMgr::Instance().Load<engine::GameObject>(kLogViewerTemplate)) {
        engine::DontDestroyOnLoad(*viewer);
    } else {
        engine::Debug::LogError(std::string("no log viewer template \"") + kLogViewerTemplate +
                                "\"");
    }
}
