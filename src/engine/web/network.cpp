/*
 * Owns the network thread and gives the request and socket objects a front that other threads can
 * call. A call checks what it can on the calling thread, then posts a task to the io_context;
 * session methods are called only inside such tasks. Results come back through the main-thread
 * queue, except those of Receive, which are delivered on the network thread. Shutting down closes
 * the way to the main thread first and then stops the network thread, so tasks still waiting in
 * either place do not run.
 */
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include "engine/core/log.h"
#include "engine/web/net_core.h"

namespace engine {
namespace web_detail {

Core::Core(MainThreadQueue& mainThread, const NetworkOptions& options)
    : main_(mainThread), tls_(ssl::context::tls_client), work_(io_.get_executor()) {
    tls_.set_default_verify_paths();
    tls_.set_verify_mode(ssl::verify_peer);
    // Extra certificates that cannot be read are logged but not fatal: the network still starts,
    // and peers are still verified.
    if (!options.extraCaPem.empty()) {
        beast::error_code ec;
        tls_.add_certificate_authority(asio::buffer(options.extraCaPem), ec);
        if (ec) {
            Debug::LogError("network: the extra certificates cannot be read: " + ec.message());
        }
    }
    thread_ = std::thread([this] {
        // A handler that throws is a bug in this library; log it and keep the thread alive.
        for (;;) {
            try {
                // The work guard keeps run() from returning while there is nothing to do. An
                // exception leaves run() without stopping the context, so it can be entered again
                // with no restart().
                io_.run();
                return;
            } catch (const std::exception& e) {
                Debug::LogError(std::string("network thread: ") + e.what());
            }
        }
    });
    threadId_ = thread_.get_id();
}

Core::~Core() {
    Shutdown();
}

// The lock makes a second caller wait until the first has joined; it then finds no joinable thread
// and returns. Main-thread tasks are shut off before the join, so none starts while the thread is
// winding down.
void Core::Shutdown() {
    std::lock_guard lock(shutdownMutex_);
    main_.Shut();
    if (!thread_.joinable()) {
        return;
    }
    work_.reset();
    io_.stop();
    thread_.join();
}

// Must run before the handshake, which sends the server name and checks the certificate. An IP
// address is matched against the certificate's addresses and sent without SNI, which carries only
// DNS names.
void PrepareTls(SSL* ssl, const Url& url) {
    if (url.hostIsIp) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), url.host.c_str());
    } else {
        // The name the server picks its certificate by; the macro for it casts in C style.
        SSL_ctrl(ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                 const_cast<char*>(url.host.c_str()));
        SSL_set1_host(ssl, url.host.c_str());
    }
}

std::string Describe(const beast::error_code& ec, SSL* ssl) {
    std::string text = ec.message();
    if (ssl && ec.category() == asio::error::get_ssl_category()) {
        // OpenSSL's own text for a rejected certificate is general; the verify result adds the
        // cause in brackets.
        long verify = SSL_get_verify_result(ssl);
        if (verify != X509_V_OK) {
            text += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
        }
    }
    return text;
}

}  // namespace web_detail

using web_detail::Core;

// HttpRequest

void HttpRequest::Cancel() {
    if (cancelled_ || isDone()) {
        return;
    }
    cancelled_ = true;
    done_ = nullptr;
    if (!shared_) {
        return;
    }
    // The flag is set before the task is posted. The task holds shared_ itself, so it works even
    // if this request is gone by then, and it does nothing when no abort function is set.
    shared_->cancelled = true;
    if (auto core = shared_->core.lock(); core && core->running()) {
        core->Post([shared = shared_] {
            if (shared->abort) {
                shared->abort();
            }
        });
    }
}

// WebSocket

WebSocket::~WebSocket() {
    {
        // Waits for a callback running on another thread. The mutex is recursive, so a callback
        // may destroy its own WebSocket without deadlock.
        std::lock_guard lock(shared_->callbackMutex);
        shared_->alive = false;
    }
    if (session_ && core_->running()) {
        core_->Post([session = session_] { session->Abort(); });
    }
}

WebSocketState WebSocket::state() const {
    // After shutdown no session code runs to update the shared state, so the stored value could
    // stay at Open.
    if (!core_->running()) {
        return WebSocketState::Closed;
    }
    return shared_->state.load();
}

void WebSocket::Connect(std::string url, Callback done) {
    if (session_) {
        web_detail::PostResult(core_->main(), shared_, std::move(done), web_detail::kConnectsOnce);
        return;
    }
    auto parsed = web_detail::ParseWebSocketUrl(url);
    if (!parsed.url) {
        shared_->state = WebSocketState::Closed;
        web_detail::PostResult(core_->main(), shared_, std::move(done), parsed.error);
        return;
    }
    // Set before the task is posted: the session moves the state to Open only if it still finds
    // Connecting.
    shared_->state = WebSocketState::Connecting;
    session_ = web_detail::MakeSocketSession(*core_, parsed.url->tls, shared_, options_);
    core_->Post(
        [session = session_, target = std::move(*parsed.url), done = std::move(done)]() mutable {
            session->Connect(std::move(target), std::move(done));
        });
}

void WebSocket::Send(std::span<const std::uint8_t> bytes, Callback done) {
    if (!session_ || state() != WebSocketState::Open) {
        web_detail::PostResult(core_->main(), shared_, std::move(done), web_detail::kNotOpen);
        return;
    }
    // The session sends later on another thread, so the message needs its own storage. The
    // connection may fail in between, which is why the session checks again.
    auto copy = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    core_->Post([session = session_, copy = std::move(copy), done = std::move(done)]() mutable {
        session->Send(copy, std::move(done));
    });
}

void WebSocket::Receive(std::span<std::uint8_t> buffer, ReceiveCallback done) {
    if (!session_) {
        // Nothing will ever arrive; say so on the network thread, as a receive would.
        core_->Post([shared = shared_, done = std::move(done)] {
            std::lock_guard lock(shared->callbackMutex);
            if (shared->alive && done) {
                done(ReceiveResult{0, false, web_detail::kNotOpen});
            }
        });
        return;
    }
    core_->Post([session = session_, buffer, done = std::move(done)]() mutable {
        session->Receive(buffer, std::move(done));
    });
}

void WebSocket::Close(Callback done) {
    if (!session_) {
        shared_->state = WebSocketState::Closed;
        web_detail::PostResult(core_->main(), shared_, std::move(done), {});
        return;
    }
    core_->Post([session = session_, done = std::move(done)]() mutable {
        session->Close(std::move(done));
    });
}

// Network

Network::Network(MainThreadQueue& mainThread, NetworkOptions options)
    : core_(std::make_shared<Core>(mainThread, options)) {}

Network::~Network() {
    // Explicit because WebSockets share ownership of the core: its destructor may run much later
    // than this one.
    core_->Shutdown();
}

bool Network::onNetworkThread() const {
    return core_->onThread();
}

std::shared_ptr<HttpRequest> Network::Get(std::string url, HttpRequest::Callback done,
                                          HttpOptions options) {
    auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, url, std::move(done));
    auto shared = std::make_shared<web_detail::HttpShared>();
    shared->core = core_;
    request->shared_ = shared;
    auto parsed = web_detail::ParseHttpUrl(url);
    if (!parsed.url) {
        core_->PostMain([request, error = parsed.error] { request->Finish({0, {}, error}); });
        return request;
    }
    // The task takes a plain pointer, since a shared one would make the core own itself through
    // its queue. Capturing the request keeps it alive even if the caller drops the returned
    // pointer.
    core_->Post(
        [core = core_.get(), target = std::move(*parsed.url), options, request, shared]() mutable {
            web_detail::StartHttp(*core, std::move(target), options, request, shared);
        });
    return request;
}

}  // namespace engine
