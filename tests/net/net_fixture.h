#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver.h"
#include "engine/core/fields.h"
#include "frame/socket_dispatcher.h"
#include "net/game_net_work_http.h"
#include "net/game_web_socket_behav.h"
#include "net/register_net.h"
#include "net/server_config.h"
#include "support/engine_fixture.h"

namespace net_test {

inline constexpr const char* kKey = "test-login-key-5f3a";
inline constexpr const char* kOpenId = "device-7";

// A headless engine with the server components, set up through the run's server settings
// as --server-config does, and a development server on a loopback port.
class NetFixture : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        Asset("Scenes/Init.json", R"({"objects": [{"name": "InitCtrl"}]})");
        Asset("Datas/Language.txt",
              "[Hello]\nID=1\nEnglish=Hello\nSimpleChinese=你好\n"
              "TraditionalChinese=你好\nJapanese=こんにちは\nKorean=안녕\n");
        devserver::Options serverOptions;
        serverOptions.key = kKey;
        server = std::make_unique<devserver::Server>(serverOptions);
        RegisterNetComponents(engine().components());
        ASSERT_TRUE(engine().scenes().LoadNow("Init"));
        // Before the reporter registers: its log-token handler removes itself while it is
        // being dispatched, which skips the handler after it in that dispatch.
        Record({"Message2002", "Message3004", "Message4002", "Message1004", "OffLineLogin"});
    }
    void TearDown() override {
        Shutdown();
        server.reset();
    }

    // Sets the components' server fields; `loginUrl` empty: the devserver's.
    void Configure(const std::string& loginUrl = {}, const std::string& reportUrl = {}) {
        engine::Json config = {
            {"GameWebSocketBehav",
             {{"m_IsDev", true},
              {"t_ServerIP", loginUrl.empty() ? server->LoginUrl() : loginUrl},
              {"r_ServerIP", "http://127.0.0.1:1/not-this-one"},
              {"m_Key", kKey}}},
            {"GameNetWorkHttp",
             {{"IsDev", true},
              {"t_logServerIP", reportUrl.empty() ? server->ReportUrl() : reportUrl}}}};
        ApplyServerConfig(engine(), config);
    }

    GameWebSocketBehav& socket() { return GameWebSocketBehav::Instance(); }

    // A frame of `dt` seconds of real time.
    void Frame(double dt = kDt) { engine().Step(dt); }

    // Waits without stepping frames (for what arrives on the network thread).
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 10'000; ++i) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::vector<devserver::ReceivedFrame> FramesOf(std::int32_t cmd) const {
        std::vector<devserver::ReceivedFrame> out;
        for (auto& f : server->Received()) {
            if (f.cmd == cmd) {
                out.push_back(f);
            }
        }
        return out;
    }

    // Records every dispatch of the keys, with the frame it came in.
    struct Dispatch {
        std::string key;
        std::int64_t frame;
        Bytes body;
        bool hadBuffer;
    };
    void Record(const std::vector<std::string>& keys) {
        for (const auto& key : keys) {
            SocketDispatcher::Instance().AddEventListener(
                key, SocketDispatcher::OnActionHandler([this, key](const Bytes* buffer) {
                    dispatches.push_back({key, engine().time().frameCount(),
                                          buffer ? *buffer : Bytes{}, buffer != nullptr});
                }));
        }
    }
    std::size_t CountOf(const std::string& key) const {
        std::size_t n = 0;
        for (const auto& d : dispatches) {
            n += d.key == key ? 1U : 0U;
        }
        return n;
    }

    // Logs in and waits for the login success and the log token to be dispatched.
    void LogIn() {
        Configure();
        socket().LoginSever(kOpenId);
        ASSERT_TRUE(StepUntil([&] { return CountOf("Message3004") >= 1; }));
    }

    std::unique_ptr<devserver::Server> server;
    std::vector<Dispatch> dispatches;
};

inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (auto b : bytes) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

}  // namespace net_test
