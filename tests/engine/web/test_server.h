#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace web_test {

// A small HTTP and WebSocket server on a loopback port, on a thread of its own, for tests.
// HTTP:  /ok -> 200 "hello"; /status/N -> N with body "status N"; /slow -> never answers;
//        /echo... -> 200 with the request target as the body; /length/N -> a header with
//        Content-Length N, four bytes of body, then silence.
// WebSocket: /ws records each message; /ws/echo records and sends it back; /ws/stall reads
//        the upgrade request and never answers.
// With a certificate it speaks TLS only.
class TestServer {
  public:
    struct Options {
        std::string certPem;  // empty: plain
        std::string keyPem;
    };
    TestServer();
    explicit TestServer(Options options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t port() const { return port_; }
    // scheme://host:port + path
    std::string Url(const std::string& scheme, const std::string& path,
                    const std::string& host = "127.0.0.1") const;

    std::vector<std::string> Received() const;  // WebSocket messages, in arrival order
    std::vector<std::string> Targets() const;   // request targets, in arrival order
    int webSocketsAccepted() const;
    int closesReceived() const;  // close messages from clients
    // To the WebSocket accepted last.
    void Send(std::string message);
    void Close();

    struct State;

  private:
    std::shared_ptr<State> state_;
    std::uint16_t port_ = 0;
};

// A loopback port on which nothing listens.
std::uint16_t UnusedPort();

}  // namespace web_test
