#pragma once

#include <any>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <google/protobuf/message_lite.h>

#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/web/network.h"
#include "frame/singleton_mono.h"
#include "frame/socket_dispatcher.h"
#include "net/cmsg.pb.h"
#include "net/common.pb.h"
#include "net/login.pb.h"

// The one connection to the game server: the HTTP login, the WebSocket that follows it, the
// heartbeat, the reconnect, and the hand-over of received envelopes to SocketDispatcher on the
// main thread, one per frame.
//
// Threads: the receive loop runs on the network thread and only appends to m_CMsgQueque;
// everything else runs on the main thread. Each queue has its own lock; they are never held
// together.
class GameWebSocketBehav : public SingletonMono<GameWebSocketBehav> {
  public:
    static constexpr std::size_t kReceiveBufferSize = 4096;
    static constexpr float kHeartbeatSeconds = 30.0F;
    static constexpr float kReconnectSeconds = 1.0F;
    static constexpr float kSendCheckSeconds = 0.5F;
    static constexpr const char* NetError = "NetError";

    struct WebSocketMessage {
        std::int32_t cmdid = 0;
        std::shared_ptr<const google::protobuf::MessageLite> message;
    };

    static void Fields(engine::FieldTable& table);
    bool DontDestory() const override { return true; }

    const std::string& ServerIP() const { return m_IsDev ? t_ServerIP : r_ServerIP; }

    // Starts the HTTP login with the device's id as open id.
    void LoginSever(const std::string& openid);

    // Sends at once when the connection is open; drops the message otherwise.
    static void SendNetWorkMessage(std::int32_t cmd, const google::protobuf::MessageLite& message);
    // Keeps a copy until the connection is open; the frame step sends one per half second.
    template <class M>
    static void SendMessageToQueue(std::int32_t cmd, const M& message) {
        Enqueue({cmd, std::make_shared<const M>(message)});
    }
    static void GetServerTime();
    bool IsConnected() const;
    // The start has gone on offline: closes the connection for good, and whatever the servers
    // still send for this start (a late login reply, frames under way) is ignored.
    void GoOffline();
    void UpdatePushToken(std::any p);

    // The language code the client defines for the push token (not the one it sends).
    static std::int32_t PushLanguageCode(int languageEnum);

    // For tests and tools.
    bool reconnectPending() const { return m_Reconnect.load(); }
    int connectionAttempts() const { return m_ConnectionAttempts; }
    std::size_t receivedQueueSize() const;
    std::size_t deferredQueueSize() const;
    const std::string& serverUrl() const { return m_ServerUrl; }

  protected:
    void OnAwake() override;
    void BeforOnDestroy() override;
    void Update() override;

  private:
    static GameWebSocketBehav* Live();
    static void Enqueue(WebSocketMessage message);

    engine::Routine GetUrl(std::string url, std::function<void(const std::string&)> callback);
    void LoginCallBack(const std::string& message);
    void WebSocketRequest();
    void OnConnected(const engine::WebResult& result);
    void OnLoginSent(const engine::WebResult& result);
    // Network thread: one receive, then the next.
    void ReceiveNext(engine::WebSocket& socket);
    void OnReceived(engine::WebSocket& socket, const engine::ReceiveResult& result);
    // Any thread.
    void ConnectionFailed();

    void DeferredSendStep(float dt);
    void DispatchStep();
    void TimerStep(float dt);

    engine::Delegate<void(std::any)> PushTokenHandler() {
        return {this, &GameWebSocketBehav::UpdatePushToken};
    }

    // Configuration (content of the start-up scene, or --server-config).
    bool m_IsDev = false;
    std::string t_ServerIP;
    std::string r_ServerIP;
    std::string m_Key;

    std::string m_ServerUrl;
    std::string m_GateToken;
    std::int64_t m_AccountId = 0;
    std::int32_t m_ServerId = 0;
    std::string m_OperatorId = "1";
    std::string m_Version;
    std::string m_Terminal;
    std::string m_TerminalType = "2";
    std::string m_LoginIp;
    std::int32_t m_Channel = 2;

    mutable std::mutex m_CMsgQuequeLock;
    std::deque<com::proto::CMsg> m_CMsgQueque;
    mutable std::mutex m_WebSocketMessageQuequeLock;
    std::deque<WebSocketMessage> m_WebSocketMessageQueque;

    float m_SendCheckCD = 0;
    float m_Timer = 0;
    com::proto::Msg_1002 m_HeartPackage;
    // Set by the receive loop on the network thread too.
    std::atomic<bool> m_Reconnect = false;
    std::atomic<bool> m_Offline = false;
    float m_ReconnectTimer = 0;
    int m_ConnectionAttempts = 0;

    // The receive loop writes here; it lives as long as the component, and the socket below
    // is destroyed first, which waits for a receive in progress.
    std::array<std::uint8_t, kReceiveBufferSize> m_ReceiveBuffer{};
    std::unique_ptr<engine::WebSocket> m_ClientWebSocket;
};
