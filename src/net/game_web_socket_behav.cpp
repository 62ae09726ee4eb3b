/*
 * Logs the player in over HTTP, opens a WebSocket to the address from the reply and keeps that
 * connection going. LoginSever leads through LoginCallBack to WebSocketRequest; OnConnected sends
 * the login envelope, and once that is out the receive loop starts. Received envelopes wait in
 * m_CMsgQueque until Update dispatches them, and a lost connection merely sets m_Reconnect, which
 * TimerStep acts on later. A login that yields no usable address dispatches "OffLineLogin"
 * instead. GoOffline ends everything: m_Offline is never cleared here, and it blocks late login
 * replies and reconnects.
 */
#include "net/game_web_socket_behav.h"

#include <span>
#include <string_view>

#include "data/language_mgr.h"
#include "data/languages.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/web/url.h"
#include "frame/sdk_event_dispatcher.h"
#include "net/ad.pb.h"
#include "net/frame_codec.h"
#include "net/login_data.h"
#include "net/util_tools.h"

namespace {

constexpr const char* kUpdatePushToken = "UpdatePushToken";

engine::Network& TheNetwork() {
    return engine::Network::Install(engine::Engine::Current());
}

// Why `loginPath` cannot be connected to, or empty when it can.
std::string UnusableServerUrl(const std::string& loginPath) {
    if (loginPath.empty()) {
        return "the login reply names no game server (\"loginPath\" is empty or missing)";
    }
    engine::UrlParse parsed = engine::ParseUrl(loginPath);
    if (!parsed.url) {
        return "the login reply's game-server address cannot be used: " + parsed.error;
    }
    if (parsed.url->scheme != "ws" && parsed.url->scheme != "wss") {
        return "the login reply's game-server address is not a ws:// or wss:// address";
    }
    return {};
}

}  // namespace

void GameWebSocketBehav::Fields(engine::FieldTable& table) {
    table.Add("m_IsDev", &GameWebSocketBehav::m_IsDev)
        .Add("t_ServerIP", &GameWebSocketBehav::t_ServerIP)
        .Add("r_ServerIP", &GameWebSocketBehav::r_ServerIP)
        .Add("m_Key", &GameWebSocketBehav::m_Key);
}

void GameWebSocketBehav::OnAwake() {
    const auto& app = engine::Engine::Current().app();
    m_Version = app.version;
    m_Terminal = app.deviceModel;
    m_OperatorId = "1";
    m_TerminalType = "2";
    m_Channel = 2;
    // Registers a delegate made from this object and method; BeforOnDestroy builds an equal one to
    // remove it.
    SDKEventDispatcher::Instance().AddEventListener(kUpdatePushToken, PushTokenHandler());
}

void GameWebSocketBehav::BeforOnDestroy() {
    SDKEventDispatcher::Instance().RemoveEventListener(kUpdatePushToken, PushTokenHandler());
    // Ends the receive loop before the queues go.
    m_ClientWebSocket.reset();
}

GameWebSocketBehav* GameWebSocketBehav::Live() {
    // Tests HasInstance first, so the static senders can quietly do nothing when the component
    // does not exist.
    return HasInstance() ? &Instance() : nullptr;
}

// HTTP login

void GameWebSocketBehav::LoginSever(const std::string& openid) {
    std::string ts = std::to_string(UtilTools::GetTimestamp(true));
    // The digest covers the open id, the time and the key; the token then carries the id, the same
    // time and the digest, but not the key. For id "abc" and time 100, the digest is taken over
    // "abc_100_" plus the key, and the token is the Base64 of "abc_100_" plus the digest. Both
    // must use the one `ts`, so it is read once. If no digest can be made, the token ends after
    // the second underscore.
    std::string sign = UtilTools::Md5(openid + "_" + ts + "_" + m_Key).value_or("");
    std::string token = UtilTools::Base64(openid + "_" + ts + "_" + sign);
    engine::Debug::Log(ts);
    engine::Debug::Log(openid);
    // Values are percent-encoded: a model name has blanks, Base64 has '+', '/' and '='.
    std::string url = ServerIP() + "?cmd=loginAccount&openId=" + UtilTools::UrlEncode(openid) +
                      "&operatorId=" + UtilTools::UrlEncode(m_OperatorId) +
                      "&version=" + UtilTools::UrlEncode(m_Version) +
                      "&terminal=" + UtilTools::UrlEncode(m_Terminal) +
                      "&terminalType=" + UtilTools::UrlEncode(m_TerminalType) +
                      "&channel=" + std::to_string(m_Channel) +
                      "&token=" + UtilTools::UrlEncode(token);
    StartCoroutine(
        GetUrl(std::move(url), [this](const std::string& message) { LoginCallBack(message); }));
}

engine::Routine GameWebSocketBehav::GetUrl(std::string url,
                                           std::function<void(const std::string&)> callback) {
    auto request = TheNetwork().Get(std::move(url));
    co_await request;
    const engine::HttpResult& result = request->result();
    // Success and failure share one string; LoginCallBack compares it with NetError before trying
    // to parse it.
    callback(result.ok() ? result.body : std::string(NetError));
}

void GameWebSocketBehav::LoginCallBack(const std::string& message) {
    // GoOffline may have run while the request was out; going on would open a connection the game
    // has already given up.
    if (m_Offline) {
        engine::Debug::Log("a login reply after the offline start is ignored");
        return;
    }
    // Every reply that does not end in a usable game-server address goes offline at once:
    // nothing else would ever end the wait.
    std::string why = "the login request failed";
    if (message != NetError) {
        std::string error;
        std::optional<LoginData> login = ReadLoginData(message, &error);
        if (!login) {
            // The reply itself stays out of the log: it may hold the gateway token.
            why = "the login reply is not JSON of the expected form: " + error;
        } else {
            engine::Debug::Log("code: " + std::to_string(login->code));
            engine::Debug::Log("message: " + engine::ServerText(login->message));
            // Stays empty just for code 200 with data present, which is what makes dereferencing
            // login->data in the next block valid. Code 403 gives "refused with code 403", and 200
            // without data gives its own reason.
            why = login->code != 200
                      ? "the login was refused with code " + std::to_string(login->code)
                  : !login->data ? "the login reply has code 200 but no data"
                                 : "";
        }
        if (why.empty()) {
            const Data& data = *login->data;
            engine::Debug::Log("=====================");
            engine::Debug::Log("maintainValue: " + std::to_string(data.maintainValue));
            engine::Debug::Log("accountId: " + std::to_string(data.accountId));
            engine::Debug::Log("serverId: " + std::to_string(data.serverId));
            engine::Debug::Log("loginPath: " + engine::ServerText(data.loginPath));
            why = UnusableServerUrl(data.loginPath);
            if (why.empty()) {
                // Stored once the address has passed, so a refused reply leaves these fields
                // unchanged. WebSocketRequest and OnConnected read them again on each reconnect,
                // which therefore needs no second HTTP login.
                m_AccountId = data.accountId;
                m_ServerId = data.serverId;
                m_ServerUrl = data.loginPath;
                m_GateToken = data.gateToken;
                WebSocketRequest();
                return;
            }
        }
    }
    engine::Debug::LogWarning(why + ": starting offline");
    // Announces the offline start to the listeners; m_Offline itself is set in GoOffline, not
    // here.
    SocketDispatcher::Instance().Dispatch("OffLineLogin");
}

// Connection

void GameWebSocketBehav::WebSocketRequest() {
    // The old client goes first: once it is destroyed none of its callbacks can run.
    m_ClientWebSocket.reset();
    // Cleared after the old client is destroyed, because until then its callbacks could still set
    // the flag and trigger a second reconnect.
    m_Reconnect = false;
    m_ClientWebSocket = TheNetwork().CreateWebSocket();
    ++m_ConnectionAttempts;
    engine::Debug::Log("WebSocketRequest1 ");
    m_ClientWebSocket->Connect(m_ServerUrl,
                               [this](const engine::WebResult& result) { OnConnected(result); });
}

void GameWebSocketBehav::OnConnected(const engine::WebResult& result) {
    if (!result.ok()) {
        ConnectionFailed();
        return;
    }
    engine::Debug::Log("WebSockett Connect success");
    com::proto::Msg_2001 login;
    com::proto::MClient& client = *login.mutable_client();
    // Reconnects come through here too and send the same 0.
    client.set_relogin(0);
    client.set_channel(m_Channel);
    client.set_currchannel(m_Channel);
    client.set_version(m_Version);
    client.set_terminal(m_Terminal);
    client.set_terminaltype(m_TerminalType);
    login.set_accountid(m_AccountId);
    login.set_serverid(m_ServerId);
    login.set_operatorid(m_OperatorId);
    login.set_loginip(m_LoginIp);
    login.set_gatetoken(m_GateToken);
    // Always compressed, whatever its size.
    auto frame = FrameCodec::Encode(com::proto::LOGIN, login);
    engine::Debug::Log("发送长度: " + std::to_string(frame.size()));
    m_ClientWebSocket->Send(frame, [this](const engine::WebResult& sent) { OnLoginSent(sent); });
}

void GameWebSocketBehav::OnLoginSent(const engine::WebResult& result) {
    if (!result.ok()) {
        ConnectionFailed();
        return;
    }
    engine::Debug::Log("connecting  true");
    // Receiving starts after the login frame has been sent, so a failed send is reported once, by
    // this callback, with no receive pending.
    ReceiveNext(*m_ClientWebSocket);
}

void GameWebSocketBehav::ReceiveNext(engine::WebSocket& socket) {
    // One receive is outstanding at a time, since they all write to m_ReceiveBuffer. The socket is
    // passed along by reference so that the network thread does not read m_ClientWebSocket, which
    // the main thread resets.
    socket.Receive(m_ReceiveBuffer, [this, &socket](const engine::ReceiveResult& result) {
        OnReceived(socket, result);
    });
}

void GameWebSocketBehav::OnReceived(engine::WebSocket& socket,
                                    const engine::ReceiveResult& result) {
    // Network thread. A close message, a lost connection and a message larger than the buffer
    // all arrive here as errors.
    if (!result.ok()) {
        ConnectionFailed();
        return;
    }
    try {
        // Decoding comes before the next receive overwrites the buffer, and outside the lock, so
        // the main thread waits at most for the append. The 4096-byte buffer has to hold the
        // 5-byte header too, which leaves 4091 bytes of payload.
        com::proto::CMsg message = FrameCodec::ReadDataByte(
            std::span<const std::uint8_t>(m_ReceiveBuffer.data(), result.size));
        std::lock_guard lock(m_CMsgQuequeLock);
        m_CMsgQueque.push_back(std::move(message));
    } catch (const DecodeError& e) {
        engine::Debug::LogWarning(e.what());
        // After a bad frame no further receive is started, so nothing else would report the end of
        // this connection: it is closed here and the failure flagged by hand.
        socket.Close();
        ConnectionFailed();
        return;
    }
    ReceiveNext(socket);
}

void GameWebSocketBehav::ConnectionFailed() {
    engine::Debug::Log("连接关闭");
    // Sets a flag and leaves the reconnect to TimerStep on the main thread. Destroying the client
    // waits for a receive under way, so doing it from within the client's own callback could wait
    // on itself.
    m_Reconnect = !m_Offline;
}

void GameWebSocketBehav::GoOffline() {
    // The exchange makes a second call do nothing. The flag goes up before the client is
    // destroyed, so a failure reported during the shutdown does not ask for a reconnect.
    if (m_Offline.exchange(true)) {
        return;
    }
    m_Reconnect = false;
    // Has to be read before the reset, after which IsConnected is false.
    bool open = IsConnected();
    // Destroying the client waits for a receive under way; none of its callbacks runs after.
    m_ClientWebSocket.reset();
    {
        // Emptied after the client is gone; earlier, a last receive could still append an envelope
        // that would then be dispatched.
        std::lock_guard lock(m_CMsgQuequeLock);
        m_CMsgQueque.clear();
    }
    if (open) {
        engine::Debug::Log("the game-server connection is closed: the game goes on offline");
    }
}

bool GameWebSocketBehav::IsConnected() const {
    return m_ClientWebSocket && m_ClientWebSocket->isOpen();
}

// Sending

void GameWebSocketBehav::SendNetWorkMessage(std::int32_t cmd,
                                            const google::protobuf::MessageLite& message) {
    GameWebSocketBehav* self = Live();
    if (!self || !self->IsConnected()) {
        return;
    }
    engine::Debug::Log("发送协议: " + std::to_string(cmd));
    self->m_ClientWebSocket->Send(FrameCodec::Encode(cmd, message));
}

void GameWebSocketBehav::Enqueue(WebSocketMessage message) {
    GameWebSocketBehav& self = Instance();
    {
        std::lock_guard lock(self.m_WebSocketMessageQuequeLock);
        self.m_WebSocketMessageQueque.push_back(std::move(message));
    }
    engine::Debug::Log("m_WebSocketMessageQueque   Enqueue");
}

void GameWebSocketBehav::GetServerTime() {
    engine::Debug::Log("GetServerTime");
    GameWebSocketBehav* self = Live();
    if (self && self->IsConnected()) {
        SendNetWorkMessage(com::proto::SERVER_TIME, com::proto::Msg_1004());
    }
}

std::int32_t GameWebSocketBehav::PushLanguageCode(int languageEnum) {
    const auto* language =
        Language::FindLanguage(static_cast<Language::LanguageEnum>(languageEnum));
    // A language without an entry gives 0.
    return language ? language->serverCode : 0;
}

void GameWebSocketBehav::UpdatePushToken(std::any p) {
    std::string token;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing. A
    // std::string and a non-null const char* are accepted; anything else leaves the token empty,
    // and the message is still sent.
    if (const auto* text = std::any_cast<std::string>(&p)) {
        token = *text;
    } else if (const auto* chars = std::any_cast<const char*>(&p); chars && *chars) {
        token = *chars;
    }
    com::proto::Msg_82001 message;
    message.set_os(0);
    // The client's own code for the language is computed, but the server gets 0 for every
    // language.
    (void)PushLanguageCode(static_cast<int>(Language::LanguageMgr::CurrentLanguage()));
    message.set_language(0);
    message.set_token(token);
    SendNetWorkMessage(com::proto::PUSH_TOKEN_UPDATE, message);
}

std::size_t GameWebSocketBehav::receivedQueueSize() const {
    std::lock_guard lock(m_CMsgQuequeLock);
    return m_CMsgQueque.size();
}

std::size_t GameWebSocketBehav::deferredQueueSize() const {
    std::lock_guard lock(m_WebSocketMessageQuequeLock);
    return m_WebSocketMessageQueque.size();
}

// Frame step, on real time

void GameWebSocketBehav::Update() {
    // Unscaled time keeps the heartbeat and the reconnect running when the game's time scale is
    // slowed or zero.
    float dt = engine::GameTime().unscaledDeltaTime();
    DeferredSendStep(dt);
    try {
        // A handler that throws also skips TimerStep, so this frame's dt is missing from the
        // heartbeat and reconnect timers. Its message has already left the queue and is not tried
        // again.
        DispatchStep();
    } catch (const std::exception& e) {
        // A failing handler ends this frame's step; the next frame goes on.
        engine::Debug::LogError(std::string("a server message handler failed: ") + e.what());
        return;
    }
    TimerStep(dt);
}

void GameWebSocketBehav::DeferredSendStep(float dt) {
    // Held during the send as well. std::mutex is not recursive, so nothing called from here may
    // enqueue a deferred message.
    std::lock_guard lock(m_WebSocketMessageQuequeLock);
    if (m_WebSocketMessageQueque.empty()) {
        return;
    }
    // Counts down only while something is queued. From its initial 0, the first message goes out
    // on the first frame with a positive dt if the connection is open, and three queued together
    // leave about 0, 0.5 and 1 s later. While disconnected, the head stays put and the connection
    // is checked again every half second.
    m_SendCheckCD -= dt;
    if (m_SendCheckCD < 0) {
        m_SendCheckCD = kSendCheckSeconds;
        if (IsConnected()) {
            // `head` refers into the deque, so the pop has to come after the send.
            const WebSocketMessage& head = m_WebSocketMessageQueque.front();
            SendNetWorkMessage(head.cmdid, *head.message);
            m_WebSocketMessageQueque.pop_front();
        }
    }
}

void GameWebSocketBehav::DispatchStep() {
    com::proto::CMsg message;
    {
        // The lock covers just the removal. Handlers run without it, so the network thread can
        // keep appending and a handler may itself ask for receivedQueueSize.
        std::lock_guard lock(m_CMsgQuequeLock);
        if (m_CMsgQueque.empty()) {
            return;
        }
        message = std::move(m_CMsgQueque.front());
        m_CMsgQueque.pop_front();
    }
    if (message.cmd() != com::proto::TIP) {
        engine::Debug::Log("接收协议ID: " + std::to_string(message.cmd()));
    }
    const std::string& body = message.body();
    // The buffer is local to this call, so a handler must copy whatever it wants to keep.
    Bytes buffer(body.begin(), body.end());
    SocketDispatcher::Instance().Dispatch("Message" + std::to_string(message.cmd()), &buffer);
}

void GameWebSocketBehav::TimerStep(float dt) {
    // m_Offline is tested again because the network thread may read it as false just before
    // GoOffline sets it, and then store true in m_Reconnect after GoOffline cleared it.
    if (m_Reconnect && !m_Offline) {
        m_ReconnectTimer += dt;
        // With frames of 0.4 s the timer reads 0.4, 0.8, 1.2, so the attempt starts on the third.
        // If it fails, ConnectionFailed raises the flag again and another wait begins.
        if (m_ReconnectTimer > kReconnectSeconds) {
            m_ReconnectTimer = 0;
            m_Reconnect = false;
            WebSocketRequest();
        }
        // The heartbeat timer stands still while a reconnect is pending.
        return;
    }
    m_Timer += dt;
    if (m_Timer > kHeartbeatSeconds) {
        // Starts again from zero, so any overshoot past 30 s is dropped and not carried into the
        // next interval. The timer also runs without a connection, in which case
        // SendNetWorkMessage discards the heartbeat.
        m_Timer = 0;
        SendNetWorkMessage(com::proto::HEART_BEAT, m_HeartPackage);
    }
}
