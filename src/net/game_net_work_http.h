#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "frame/singleton_mono.h"
#include "frame/socket_dispatcher.h"

// Event reports to the reporting server: one GET per event, sent and forgotten. The identity
// fields come from the game server's login success, the token from its first log-token
// message; offline the reports carry the initial values.
class GameNetWorkHttp : public SingletonMono<GameNetWorkHttp> {
  public:
    static constexpr const char* NetError = "NetError";

    static void Fields(engine::FieldTable& table);
    bool DontDestory() const override { return true; }

    const std::string& LogServerIP() const { return IsDev ? t_logServerIP : r_logServerIP; }

    static void SendEventLoadGame(std::int32_t loadType);
    static void SendEventLevelPoint(std::int32_t levelid, std::int32_t type, std::int32_t count);
    static void SendEventAdPoint(std::int32_t id, std::int32_t type);

    // Starts the GET routine on this component; `callback` gets the body or "NetError".
    void GetUrl(std::string url, std::function<void(const std::string&)> callback);

    // The identity the reports carry.
    std::int32_t channel = 2;
    std::int32_t serverId = 0;
    std::string openId;
    std::int64_t playerId = 0;
    std::int32_t operatorId = 1;
    std::int64_t regTime = 0;
    std::int32_t isInternal = 0;
    std::string token = "null";

  protected:
    void OnAwake() override;
    void BeforOnDestroy() override;

  private:
    void OnLogin2002Message(const Bytes* buffer);
    void OnLogin3004Message(const Bytes* buffer);
    void OnOffLineLogin(const Bytes* buffer);
    void Report(std::string url, bool logUrl);

    SocketDispatcher::OnActionHandler Handler(void (GameNetWorkHttp::*method)(const Bytes*)) {
        return {this, method};
    }

    // Configuration (content of the start-up scene, or --server-config).
    bool IsDev = false;
    std::string t_logServerIP;
    std::string r_logServerIP;
};
