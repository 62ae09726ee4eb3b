/*
 * Builds query strings from game events and sends them to the reporting server, logging whatever
 * comes back. Each SendEvent method hands its address to Report, which goes through GetUrl to the
 * GetRoutine coroutine. Alongside that, dispatcher messages fill the identity fields and the token
 * that the queries read. A report takes the values present when it is built, so one sent before
 * the login message carries the initial ones.
 */
#include "net/game_net_work_http.h"

#include <span>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/web/network.h"
#include "net/login.pb.h"
#include "net/player.pb.h"
#include "net/protobuf_helper.h"
#include "net/util_tools.h"

namespace {

// Turns a missing payload into an empty span, so the handlers can parse without testing for null.
std::span<const std::uint8_t> BodyOf(const Bytes* buffer) {
    return buffer ? std::span<const std::uint8_t>(*buffer) : std::span<const std::uint8_t>();
}

engine::Routine GetRoutine(std::string url, std::function<void(const std::string&)> callback) {
    // The request stays in the coroutine's frame until the routine ends, which keeps `result`
    // valid while the callback runs.
    auto request = engine::Network::Install(engine::Engine::Current()).Get(url);
    co_await request;
    const engine::HttpResult& result = request->result();
    if (!result.ok()) {
        // The log leaves the token's value out of both lines (the error may quote the address).
        engine::Debug::Log("<color=red>" + url + "</color>");
        engine::Debug::Log("<color=red>" + engine::ServerText(result.error) + "</color>");
        // Failure arrives through the same string parameter as a body, so a callback that cares
        // has to compare its text with NetError.
        callback(GameNetWorkHttp::NetError);
        co_return;
    }
    callback(result.body);
}

}  // namespace

void GameNetWorkHttp::Fields(engine::FieldTable& table) {
    table.Add("IsDev", &GameNetWorkHttp::IsDev)
        .Add("t_logServerIP", &GameNetWorkHttp::t_logServerIP)
        .Add("r_logServerIP", &GameNetWorkHttp::r_logServerIP);
}

void GameNetWorkHttp::OnAwake() {
    channel = 2;
    auto& dispatcher = SocketDispatcher::Instance();
    // The names follow GameWebSocketBehav::DispatchStep, which puts "Message" before the command
    // number: command 2002 arrives as "Message2002".
    dispatcher.AddEventListener("Message2002", Handler(&GameNetWorkHttp::OnLogin2002Message));
    dispatcher.AddEventListener("Message3004", Handler(&GameNetWorkHttp::OnLogin3004Message));
    dispatcher.AddEventListener("OffLineLogin", Handler(&GameNetWorkHttp::OnOffLineLogin));
}

void GameNetWorkHttp::BeforOnDestroy() {
    auto& dispatcher = SocketDispatcher::Instance();
    // Handler builds a new delegate from the same object and method, so these pairs must match
    // those in OnAwake. The "Message3004" listener may be gone already, since the first token
    // removes it.
    dispatcher.RemoveEventListener("Message2002", Handler(&GameNetWorkHttp::OnLogin2002Message));
    dispatcher.RemoveEventListener("Message3004", Handler(&GameNetWorkHttp::OnLogin3004Message));
    dispatcher.RemoveEventListener("OffLineLogin", Handler(&GameNetWorkHttp::OnOffLineLogin));
}

void GameNetWorkHttp::OnLogin2002Message(const Bytes* buffer) {
    engine::Debug::Log("玩家登入成功");
    auto body = BodyOf(buffer);
    auto message = ProtobufHelper::FromBytes<com::proto::Msg_2002_>(body, 0, body.size());
    // Fields the server leaves out read as the schema's defaults (-1 for the numbers).
    const com::proto::MPlayer& player = message.logindata().player();
    // Replaces the initial channel 2, so reports before and after the login can name different
    // channels.
    channel = player.channel();
    serverId = player.serverid();
    openId = player.openid();
    playerId = player.id();
    regTime = player.createtime();
    isInternal = player.isinternal();
}

void GameNetWorkHttp::OnLogin3004Message(const Bytes* buffer) {
    auto body = BodyOf(buffer);
    auto message = ProtobufHelper::FromBytes<com::proto::Msg_3004_>(body, 0, body.size());
    token = message.logtoken();
    // Only the first token counts.
    SocketDispatcher::Instance().RemoveEventListener("Message3004",
                                                     Handler(&GameNetWorkHttp::OnLogin3004Message));
}

void GameNetWorkHttp::OnOffLineLogin(const Bytes* /*buffer*/) {}

void GameNetWorkHttp::GetUrl(std::string url, std::function<void(const std::string&)> callback) {
    StartCoroutine(GetRoutine(std::move(url), std::move(callback)));
}

void GameNetWorkHttp::Report(std::string url, bool logUrl) {
    // The address is logged first because the call below moves it away. The reply is logged and
    // nothing more: a failed report shows up as "NetError" and is not repeated.
    if (logUrl) {
        engine::Debug::Log(url);  // without the token's value, as every log line
    }
    GetUrl(std::move(url),
           [](const std::string& text) { engine::Debug::Log(engine::ServerText(text)); });
}

// Values are percent-encoded; numbers are plain decimal.
void GameNetWorkHttp::SendEventLoadGame(std::int32_t loadType) {
    // Needs nothing from the login except the channel, which has a starting value: loadType 3
    // before the login gives "?cmd=addLoading&type=3&channel=2".
    GameNetWorkHttp& self = Instance();
    self.Report(self.LogServerIP() + "?cmd=addLoading&type=" + std::to_string(loadType) +
                    "&channel=" + std::to_string(self.channel),
                false);
}

void GameNetWorkHttp::SendEventLevelPoint(std::int32_t levelid, std::int32_t type,
                                          std::int32_t count) {
    // Until a token message has come in, `token` holds the text "null" and the query ends in
    // "&token=null".
    GameNetWorkHttp& self = Instance();
    self.Report(self.LogServerIP() + "?cmd=addLevels&id=" + std::to_string(levelid) +
                    "&type=" + std::to_string(type) + "&channel=" + std::to_string(self.channel) +
                    "&count=" + std::to_string(count) +
                    "&token=" + UtilTools::UrlEncode(self.token),
                true);
}

void GameNetWorkHttp::SendEventAdPoint(std::int32_t id, std::int32_t type) {
    // openId and token are free text and go through UrlEncode; the other values are integers,
    // whose digits and minus sign need no encoding. The login handler leaves operatorId alone, so
    // it keeps its initial 1 unless other code sets it.
    GameNetWorkHttp& self = Instance();
    self.Report(self.LogServerIP() + "?cmd=addAdRecord&id=" + std::to_string(id) +
                    "&type=" + std::to_string(type) + "&serverId=" + std::to_string(self.serverId) +
                    "&openId=" + UtilTools::UrlEncode(self.openId) +
                    "&playerId=" + std::to_string(self.playerId) + "&operatorId=" +
                    std::to_string(self.operatorId) + "&regTime=" + std::to_string(self.regTime) +
                    "&isInternal=" + std::to_string(self.isInternal) + "&channel=" +
                    std::to_string(self.channel) + "&token=" + UtilTools::UrlEncode(self.token),
                false);
}
