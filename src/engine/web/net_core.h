#pragma once

// Asio, Beast and OpenSSL inside: included only by this folder's .cpp files, because these
// headers cost seconds per file to compile.

// Boost 1.74's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/web/net_common.h"
#include "engine/web/network.h"
#include "engine/web/url.h"

namespace engine::web_detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
using tcp = asio::ip::tcp;

// The io_context and its thread. Sessions on it hold a reference, never ownership: the
// context outlives them, because destroying it destroys the handlers that keep them.
class Core {
  public:
    Core(MainThreadQueue& mainThread, const NetworkOptions& options);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Stops the thread and joins it; handlers not yet run never run. Idempotent.
    void Shutdown();
    bool running() const { return main_.open(); }
    bool onThread() const { return std::this_thread::get_id() == threadId_; }

    // Runs `task` on the main thread, unless the network has shut down before it is its turn.
    void PostMain(std::function<void()> task) { main_.Post(std::move(task)); }
    MainThreadPost& main() { return main_; }
    template <class F>
    void Post(F&& f) {
        asio::post(io_, std::forward<F>(f));
    }

    asio::io_context& io() { return io_; }
    ssl::context& tls() { return tls_; }

  private:
    MainThreadPost main_;
    std::mutex shutdownMutex_;
    ssl::context tls_;
    asio::io_context io_{1};
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::thread thread_;
    std::thread::id threadId_;
};

// The name (SNI) and the host-name or IP check that the peer's certificate must pass.
void PrepareTls(SSL* ssl, const Url& url);

// `ec` in words; for a failed TLS handshake with the certificate check's reason.
std::string Describe(const beast::error_code& ec, SSL* ssl = nullptr);

// Main-thread side of a GET: lets Cancel reach the session on the network thread.
struct HttpShared {
    std::weak_ptr<Core> core;
    std::atomic<bool> cancelled = false;
    std::function<void()> abort;  // network thread only
};

// A WebSocket connection on the network thread; every method runs there.
class SocketSession {
  public:
    virtual ~SocketSession() = default;
    virtual void Connect(Url url, WebSocket::Callback done) = 0;
    virtual void Send(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                      WebSocket::Callback done) = 0;
    virtual void Receive(std::span<std::uint8_t> buffer, WebSocket::ReceiveCallback done) = 0;
    virtual void Close(WebSocket::Callback done) = 0;
    virtual void Abort() = 0;
};

std::shared_ptr<SocketSession> MakeSocketSession(Core& core, bool tls,
                                                 std::shared_ptr<SocketShared> shared,
                                                 WebSocketOptions options);
void StartHttp(Core& core, Url url, HttpOptions options, std::shared_ptr<HttpRequest> request,
               std::shared_ptr<HttpShared> shared);

}  // namespace engine::web_detail
