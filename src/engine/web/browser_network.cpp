// HTTP GET and WebSocket through the browser's own fetch and WebSocket. Everything here runs
// on the main thread, where the browser delivers its events; completions still go through
// the main-thread queue, as on the desktop, and Receive completions arrive between frames.
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/websocket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "engine/web/net_common.h"
#include "engine/web/network.h"

namespace engine {
namespace web_detail {

class Core {
  public:
    explicit Core(MainThreadQueue& mainThread) : main_(mainThread) {}

    void Shutdown() { main_.Shut(); }
    bool running() const { return main_.open(); }
    bool delivering() const { return delivering_ > 0; }

    void PostMain(std::function<void()> task) { main_.Post(std::move(task)); }
    MainThreadPost& main() { return main_; }

    // While a Receive completion runs: what the desktop calls the network thread.
    struct Delivery {
        // A counter and not a flag, because deliveries can nest: a completion of one socket may
        // call Receive on another that already has a message queued.
        explicit Delivery(Core& core) : core_(core) { ++core_.delivering_; }
        ~Delivery() { --core_.delivering_; }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        Core& core_;
    };

  private:
    MainThreadPost main_;
    int delivering_ = 0;
};

// Links a request to its fetch. Cancel finds the fetch through it, and FetchEnded clears the
// pointer so that a finished fetch is not closed a second time.
struct HttpShared {
    emscripten_fetch_t* fetch = nullptr;  // while in flight
    bool ended = false;
};

namespace {

using Clock = std::chrono::steady_clock;

// One fetch; owned by the browser's callbacks from start to end.
struct FetchCall {
    // Weak, so a fetch still in flight does not keep the Core alive; if it is gone at the end, the
    // result is dropped.
    std::weak_ptr<Core> core;
    std::shared_ptr<HttpRequest> request;
    std::shared_ptr<HttpShared> shared;
    HttpOptions options;
    Clock::time_point started = Clock::now();
    bool closing = false;  // Cancel closes the fetch, which reports as a failure
};

// Status 0 means no HTTP response came, and the elapsed time then tells the cause. With a timeout
// of 5000 ms, a failure after 5003 ms reads "request: timed out after 5000 ms", while one after 40
// ms is reported as a network error.
HttpResult ResultOf(const FetchCall& call, const emscripten_fetch_t& fetch) {
    HttpResult result;
    result.status = fetch.status;
    if (fetch.status == 0) {
        auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - call.started);
        result.error = waited >= call.options.timeout
                           ? "request: " + TimedOut(call.options.timeout)
                           : std::string("connect: the browser reports a network error");
        return result;
    }
    auto size = static_cast<std::size_t>(fetch.numBytes);
    // The body is already in memory at this point, so the limit governs what the caller receives.
    // An oversized response keeps its status but has an empty body.
    if (size > call.options.maxBodyBytes) {
        result.error = "response: " + BodyTooLarge(size, call.options.maxBodyBytes);
        return result;
    }
    if (fetch.data && size > 0) {
        result.body.assign(fetch.data, size);
    }
    // A status outside 200 to 299 sets the error, yet the body stays available, so a caller can
    // read what a 404 page says.
    if (fetch.status < 200 || fetch.status > 299) {
        result.error = StatusError(fetch.status, fetch.statusText);
    }
    return result;
}

// Serves as both the success and the error callback. It takes back the FetchCall that Get released
// into userData, so every way out of here frees it.
void FetchEnded(emscripten_fetch_t* fetch) {
    std::unique_ptr<FetchCall> call(static_cast<FetchCall*>(fetch->userData));
    call->shared->fetch = nullptr;
    call->shared->ended = true;
    if (call->closing) {
        return;  // emscripten_fetch_close is running and frees the fetch itself
    }
    // The result must be built before the close, which frees the fetch together with its data and
    // status text.
    HttpResult result = ResultOf(*call, *fetch);
    emscripten_fetch_close(fetch);
    if (auto core = call->core.lock()) {
        // The task holds the request, so it lives until its completion has run even if the caller
        // has let go of it.
        core->PostMain([request = call->request, result = std::move(result)]() mutable {
            Finish(*request, std::move(result));
        });
    }
}

}  // namespace

// A WebSocket connection; every method and callback runs on the main thread.
class SocketSession {
  public:
    // Keeps a plain reference to the Core, so the Core must outlive the session; the WebSocket
    // that owns the session also holds the Core by shared pointer.
    SocketSession(Core& core, std::shared_ptr<SocketShared> shared, WebSocketOptions options)
        : core_(core), shared_(std::move(shared)), options_(options) {}
    ~SocketSession() { Abort(); }
    SocketSession(const SocketSession&) = delete;
    SocketSession& operator=(const SocketSession&) = delete;

    // Only starts the attempt. OnOpen, OnClose or OnTimeout reports the outcome, and the first of
    // them to arrive takes connectDone_.
    void Connect(const std::string& url, WebSocket::Callback done) {
        EmscriptenWebSocketCreateAttributes attr;
        emscripten_websocket_init_create_attributes(&attr);
        attr.url = url.c_str();
        attr.protocols = nullptr;
        attr.createOnMainThread = EM_TRUE;
        EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attr);
        if (socket <= 0) {
            shared_->state = WebSocketState::Closed;
            Complete(std::move(done), "connect: the browser refuses the address " + url);
            return;
        }
        socket_ = socket;
        connectDone_ = std::move(done);
        // The callbacks and the timer carry a raw pointer to this session, so Drop has to remove
        // both before the session goes away.
        emscripten_websocket_set_onopen_callback(socket_, this, &SocketSession::OnOpen);
        emscripten_websocket_set_onmessage_callback(socket_, this, &SocketSession::OnMessage);
        emscripten_websocket_set_onerror_callback(socket_, this, &SocketSession::OnError);
        emscripten_websocket_set_onclose_callback(socket_, this, &SocketSession::OnClose);
        timer_ = emscripten_set_timeout(&SocketSession::OnTimeout,
                                        static_cast<double>(options_.connectTimeout.count()), this);
    }

    void Send(std::span<const std::uint8_t> bytes, WebSocket::Callback done) {
        // The browser's own send queue keeps messages whole and in order.
        std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
        EMSCRIPTEN_RESULT r = emscripten_websocket_send_binary(socket_, copy.data(),
                                                               static_cast<uint32_t>(copy.size()));
        // Success means that the browser accepted the message for sending, not that the server has
        // received it.
        Complete(std::move(done),
                 r == EMSCRIPTEN_RESULT_SUCCESS ? "" : "send: the browser refused");
    }

    // Holds one waiting receive at a time. The buffer belongs to the caller and must stay valid
    // until done runs. If a message is already queued, done runs before this returns, unless the
    // call comes from inside a completion.
    void Receive(std::span<std::uint8_t> buffer, WebSocket::ReceiveCallback done) {
        receiveBuffer_ = buffer;
        receiveDone_ = std::move(done);
        Pump();
    }

    void Close(WebSocket::Callback done) {
        // Without an open connection there is no closing handshake to wait for, so the socket is
        // dropped and done succeeds. Otherwise done is kept until OnClose.
        if (shared_->state != WebSocketState::Open) {
            shared_->state = WebSocketState::Closed;
            Drop();
            Complete(std::move(done), "");
            return;
        }
        shared_->state = WebSocketState::Closing;
        closeDone_ = std::move(done);
        emscripten_websocket_close(socket_, 1000, "");
    }

    // Ends the connection at once; no callback of this session runs afterwards.
    void Abort() {
        // The callbacks are emptied before the socket is dropped, so that nothing is left to call
        // whatever the drop sets off.
        connectDone_ = nullptr;
        closeDone_ = nullptr;
        receiveDone_ = nullptr;
        Drop();
    }

  private:
    static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* self) {
        auto& s = *static_cast<SocketSession*>(self);
        s.StopTimer();
        s.shared_->state = WebSocketState::Open;
        s.Complete(std::move(s.connectDone_), "");
        return EM_TRUE;
    }

    static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* self) {
        auto& s = *static_cast<SocketSession*>(self);
        if (!e->isText) {
            // Copied because the event's data is valid only during this callback, while the
            // message may wait for a Receive. Text messages are ignored.
            s.inbox_.emplace_back(e->data, e->data + e->numBytes);
            s.Pump();
        }
        return EM_TRUE;
    }

    static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void*) {
        return EM_TRUE;  // the close event that follows says what became of the connection
    }

    static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* e, void* self) {
        auto& s = *static_cast<SocketSession*>(self);
        s.StopTimer();
        // The state before the event tells who began the close. Closing means Close was called
        // here, so its callback succeeds and a waiting Receive ends with kClosed; otherwise the
        // Receive gets the server's code and reason.
        WebSocketState was = s.shared_->state;
        s.shared_->state = WebSocketState::Closed;
        if (s.connectDone_) {
            s.Complete(std::move(s.connectDone_),
                       "connect: the WebSocket could not be opened (code " +
                           std::to_string(e->code) + ")");
        }
        if (was == WebSocketState::Closing) {
            s.Complete(std::move(s.closeDone_), "");
            s.EndReceive({0, false, kClosed});
        } else {
            s.EndReceive({0, true, ClosedByServer(e->code, e->reason)});
        }
        // Messages already queued can still be received after this. Once they run out, Pump
        // answers with kNotOpen and passes this flag along.
        s.peerClosed_ = true;
        s.Drop();
        return EM_TRUE;
    }

    static void OnTimeout(void* self) {
        auto& s = *static_cast<SocketSession*>(self);
        // The timer has fired, so its id is spent; zeroing it keeps StopTimer from clearing it
        // again.
        s.timer_ = 0;
        if (s.connectDone_) {
            s.shared_->state = WebSocketState::Closed;
            s.Complete(std::move(s.connectDone_),
                       "connect: " + TimedOut(s.options_.connectTimeout));
            s.Drop();
        }
    }

    // Hands queued messages to a waiting Receive, one per Receive.
    void Pump() {
        // A completion may call Receive, which comes back here. The inner call returns at once and
        // the outer loop picks up the new receive, so messages stay in order without growing the
        // stack.
        if (pumping_) {
            return;
        }
        pumping_ = true;
        // With two messages queued and one Receive, the first is delivered. The second follows in
        // the same loop only if that completion calls Receive again; otherwise it stays in the
        // inbox.
        while (receiveDone_ && !inbox_.empty()) {
            std::vector<std::uint8_t> message = std::move(inbox_.front());
            inbox_.pop_front();
            // A message is not split or cut: 300 bytes for a 256-byte buffer fail the receive and
            // end the connection.
            if (message.size() > receiveBuffer_.size()) {
                EndReceive({0, false, MessageTooLarge(receiveBuffer_.size())});
                shared_->state = WebSocketState::Closed;
                Drop();
                break;
            }
            std::memcpy(receiveBuffer_.data(), message.data(), message.size());
            EndReceive({message.size(), false, ""});
        }
        // The socket has been dropped and the inbox is empty, so nothing more can arrive; without
        // this answer the receive would wait forever.
        if (receiveDone_ && socket_ == 0) {
            EndReceive({0, peerClosed_, kNotOpen});
        }
        pumping_ = false;
    }

    // Does nothing when no receive is waiting. The callback is taken out of its slot before it
    // runs, so that it can ask for the next message from within.
    void EndReceive(ReceiveResult result) {
        if (auto done = std::move(receiveDone_)) {
            receiveDone_ = nullptr;
            // Makes onNetworkThread() true while the completion runs.
            Core::Delivery delivery(core_);
            std::lock_guard lock(shared_->callbackMutex);
            if (shared_->alive) {
                done(result);
            }
        }
    }

    // Goes through the main-thread queue, so the callback does not run inside the Connect, Send or
    // Close call that caused it.
    void Complete(WebSocket::Callback done, std::string error) {
        PostResult(core_.main(), shared_, std::move(done), std::move(error));
    }

    void StopTimer() {
        if (timer_ != 0) {
            emscripten_clear_timeout(timer_);
            timer_ = 0;
        }
    }

    // Can be called repeatedly, as socket_ is zeroed at the end. Deleting the handle also detaches
    // the browser callbacks, which would otherwise reach this session through a raw pointer.
    void Drop() {
        StopTimer();
        if (socket_ > 0) {
            unsigned short ready = 0;
            emscripten_websocket_get_ready_state(socket_, &ready);
            if (ready < 2) {  // connecting or open
                emscripten_websocket_close(socket_, 1000, "");
            }
            emscripten_websocket_delete(socket_);
            socket_ = 0;
        }
    }

    Core& core_;
    std::shared_ptr<SocketShared> shared_;
    WebSocketOptions options_;
    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    long timer_ = 0;
    WebSocket::Callback connectDone_;
    WebSocket::Callback closeDone_;
    std::span<std::uint8_t> receiveBuffer_;
    WebSocket::ReceiveCallback receiveDone_;
    std::deque<std::vector<std::uint8_t>> inbox_;
    bool pumping_ = false;
    bool peerClosed_ = false;
};

}  // namespace web_detail

using web_detail::Core;

void HttpRequest::Cancel() {
    if (cancelled_ || isDone()) {
        return;
    }
    // Both members are settled first, because closing a fetch in flight calls FetchEnded before
    // emscripten_fetch_close returns.
    cancelled_ = true;
    done_ = nullptr;
    if (shared_ && shared_->fetch) {
        emscripten_fetch_t* fetch = shared_->fetch;
        // Tells FetchEnded to post no result and to leave freeing the fetch to the close call
        // below.
        static_cast<web_detail::FetchCall*>(fetch->userData)->closing = true;
        emscripten_fetch_close(fetch);
    }
}

// Clearing alive under the mutex makes completions still in the queue skip their callbacks. Only
// then is the session released, which aborts the connection.
WebSocket::~WebSocket() {
    {
        std::lock_guard lock(shared_->callbackMutex);
        shared_->alive = false;
    }
    session_.reset();
}

WebSocketState WebSocket::state() const {
    return core_->running() ? shared_->state.load() : WebSocketState::Closed;
}

void WebSocket::Connect(std::string url, Callback done) {
    // The session stays after a failure or a close, so each further Connect is answered with
    // kConnectsOnce and a new connection needs a new WebSocket.
    if (session_) {
        web_detail::PostResult(core_->main(), shared_, std::move(done), web_detail::kConnectsOnce);
        return;
    }
    // Parsed only to reject a bad address early with a clear error; the browser is given the
    // original text.
    auto parsed = web_detail::ParseWebSocketUrl(url);
    if (!parsed.url) {
        shared_->state = WebSocketState::Closed;
        web_detail::PostResult(core_->main(), shared_, std::move(done), parsed.error);
        return;
    }
    shared_->state = WebSocketState::Connecting;
    session_ = std::make_shared<web_detail::SocketSession>(*core_, shared_, options_);
    session_->Connect(url, std::move(done));
}

void WebSocket::Send(std::span<const std::uint8_t> bytes, Callback done) {
    if (!session_ || state() != WebSocketState::Open) {
        web_detail::PostResult(core_->main(), shared_, std::move(done), web_detail::kNotOpen);
        return;
    }
    session_->Send(bytes, std::move(done));
}

void WebSocket::Receive(std::span<std::uint8_t> buffer, ReceiveCallback done) {
    if (!session_) {
        // Nothing will ever arrive; say so between frames, as a receive would.
        core_->PostMain([shared = shared_, done = std::move(done)] {
            std::lock_guard lock(shared->callbackMutex);
            if (shared->alive && done) {
                done(ReceiveResult{0, false, web_detail::kNotOpen});
            }
        });
        return;
    }
    session_->Receive(buffer, std::move(done));
}

void WebSocket::Close(Callback done) {
    if (!session_) {
        shared_->state = WebSocketState::Closed;
        web_detail::PostResult(core_->main(), shared_, std::move(done), {});
        return;
    }
    session_->Close(std::move(done));
}

// The browser checks certificates against its own store; extra ones cannot be added.
Network::Network(MainThreadQueue& mainThread, NetworkOptions /*options*/)
    : core_(std::make_shared<Core>(mainThread)) {}

Network::~Network() {
    core_->Shutdown();
}

bool Network::onNetworkThread() const {
    return core_->delivering();
}

// Returns the request at once; its result comes later through the main-thread queue, also for an
// address that does not parse, so the caller holds the request before done runs.
std::shared_ptr<HttpRequest> Network::Get(std::string url, HttpRequest::Callback done,
                                          HttpOptions options) {
    auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, url, std::move(done));
    auto shared = std::make_shared<web_detail::HttpShared>();
    request->shared_ = shared;
    auto parsed = web_detail::ParseHttpUrl(url);
    if (!parsed.url) {
        core_->PostMain([request, error = parsed.error] { request->Finish({0, {}, error}); });
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options.timeout.count());
    attr.onsuccess = &web_detail::FetchEnded;
    attr.onerror = &web_detail::FetchEnded;
    auto call = std::make_unique<web_detail::FetchCall>();
    call->core = core_;
    call->request = request;
    call->shared = shared;
    call->options = options;
    // From here the browser's callback owns the call, and FetchEnded takes it back.
    attr.userData = call.release();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!shared->ended) {  // a fetch can fail before emscripten_fetch returns
        shared->fetch = fetch;
    }
    return request;
}

}  // namespace engine
