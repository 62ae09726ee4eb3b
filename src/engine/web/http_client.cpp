// Boost 1.74's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <stdexcept>
#include <string>

#include <boost/beast/http.hpp>

#include "engine/web/net_core.h"

namespace engine::web_detail {
namespace {

namespace http = beast::http;
using asio::use_awaitable;

// One GET on the network thread, from name lookup to the last byte of the response.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    // Builds exactly one of tls_ and plain_, chosen by the URL's scheme; lowest() and Run rely on
    // that.
    HttpSession(Core& core, Url url, HttpOptions options, std::shared_ptr<HttpRequest> request,
                std::shared_ptr<HttpShared> shared)
        : core_(core),
          url_(std::move(url)),
          options_(options),
          request_(std::move(request)),
          shared_(std::move(shared)),
          resolver_(core.io()),
          deadline_(core.io()) {
        if (url_.tls) {
            tls_ = std::make_unique<beast::ssl_stream<beast::tcp_stream>>(core.io(), core.tls());
        } else {
            plain_ = std::make_unique<beast::tcp_stream>(core.io());
        }
    }

    // The session must already be held by a shared pointer. The abort hook and the timer hold it
    // weakly, so only the running coroutine keeps it alive, and both turn into no-ops once it has
    // finished.
    void Start() {
        if (shared_->cancelled) {
            return;
        }
        std::weak_ptr<HttpSession> weak = weak_from_this();
        shared_->abort = [weak] {
            if (auto self = weak.lock()) {
                // Set before Stop, so that when the interrupted coroutine wakes with an error it
                // already knows to post no result.
                self->aborted_ = true;
                self->Stop();
            }
        };
        // One deadline covers everything from name lookup to the last byte, not each stage by
        // itself.
        deadline_.expires_after(options_.timeout);
        deadline_.async_wait([weak](const beast::error_code& ec) {
            auto self = weak.lock();
            // Stop cancels the timer, which also calls this handler, but with an error; only a
            // real expiry counts as a timeout.
            if (!ec && self) {
                self->timedOut_ = true;
                self->Stop();
            }
        });
        asio::co_spawn(core_.io(), Run(shared_from_this()), asio::detached);
    }

  private:
    beast::tcp_stream& lowest() { return tls_ ? tls_->next_layer() : *plain_; }

    // Interrupts whatever Run is waiting for: the lookup, or any operation on the socket. The
    // pending co_await then throws, and Run cleans up. Errors are ignored because the socket may
    // not be open yet.
    void Stop() {
        beast::error_code ignored;
        deadline_.cancel();
        resolver_.cancel();
        lowest().socket().close(ignored);
    }

    // Shared by plain and TLS connections. stage_ moves along with the work, so that a failure
    // message can begin with the step that was under way.
    template <class Stream>
    asio::awaitable<void> Exchange(Stream& stream, HttpResult& result) {
        stage_ = "request";
        http::request<http::empty_body> req{http::verb::get, url_.target, 11};
        req.set(http::field::host, url_.HostHeader());
        req.set(http::field::user_agent, "Pondhop");
        // Each session makes a single request, so the connection is not kept open.
        req.set(http::field::connection, "close");
        co_await http::async_write(stream, req, use_awaitable);
        stage_ = "response";
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        // Also bounds a body sent without a Content-Length, which the check on the header below
        // cannot see.
        parser.body_limit(options_.maxBodyBytes);
        // A body promised larger than the limit is refused from the header; waiting for it
        // would only end at the timeout.
        co_await http::async_read_header(stream, buffer, parser, use_awaitable);
        if (auto length = parser.content_length(); length && *length > options_.maxBodyBytes) {
            throw std::length_error(BodyTooLarge(*length, options_.maxBodyBytes));
        }
        co_await http::async_read(stream, buffer, parser, use_awaitable);
        auto& res = parser.get();
        result.status = static_cast<int>(res.result_int());
        result.body = std::move(res.body());
        if (result.status < 200 || result.status > 299) {
            // A server may leave out the reason phrase; the standard one is used then, so a bare
            // 404 still reads "HTTP 404 Not Found".
            auto reason = res.reason().empty() ? http::obsolete_reason(res.result()) : res.reason();
            result.error =
                StatusError(result.status, std::string_view(reason.data(), reason.size()));
        }
    }

    // Static, with the pointer passed by value: the copy in the coroutine's frame keeps the
    // session alive across every suspension.
    static asio::awaitable<void> Run(std::shared_ptr<HttpSession> self) {
        HttpResult result;
        try {
            self->stage_ = "name lookup";
            auto endpoints = co_await self->resolver_.async_resolve(self->url_.host,
                                                                    self->url_.port, use_awaitable);
            self->stage_ = "connect";
            co_await self->lowest().async_connect(endpoints, use_awaitable);
            if (self->tls_) {
                self->stage_ = "TLS handshake";
                PrepareTls(self->tls_->native_handle(), self->url_);
                co_await self->tls_->async_handshake(ssl::stream_base::client, use_awaitable);
                co_await self->Exchange(*self->tls_, result);
            } else {
                co_await self->Exchange(*self->plain_, result);
            }
        } catch (const boost::system::system_error& e) {
            // This handler has to come first, since system_error is itself a std::exception and
            // would lose its error code in the general one.
            result.error = self->Failure(e.code());
        } catch (const std::exception& e) {
            result.error = self->stage_ + ": " + e.what();
        }
        // Needed on success too: it cancels the deadline, which would otherwise stay pending until
        // the timeout.
        self->Stop();
        self->shared_->abort = nullptr;
        // A cancelled request ends silently, with neither a result nor an error.
        if (self->aborted_ || self->shared_->cancelled) {
            co_return;
        }
        // Captures the request and the result but not the session, which may be gone when the main
        // thread runs the task.
        self->core_.PostMain([request = self->request_, result = std::move(result)]() mutable {
            Finish(*request, std::move(result));
        });
    }

    std::string Failure(const beast::error_code& ec) {
        // Checked first because a timeout works by closing the socket, so the error code would
        // only speak of an aborted operation. A 3000 ms limit hit while connecting gives "connect:
        // timed out after 3000 ms".
        if (timedOut_) {
            return stage_ + ": " + TimedOut(options_.timeout);
        }
        return stage_ + ": " + Describe(ec, tls_ ? tls_->native_handle() : nullptr);
    }

    Core& core_;
    Url url_;
    HttpOptions options_;
    std::shared_ptr<HttpRequest> request_;
    std::shared_ptr<HttpShared> shared_;
    tcp::resolver resolver_;
    asio::steady_timer deadline_;
    std::unique_ptr<beast::tcp_stream> plain_;
    std::unique_ptr<beast::ssl_stream<beast::tcp_stream>> tls_;
    std::string stage_;
    bool timedOut_ = false;
    bool aborted_ = false;
};

}  // namespace

void StartHttp(Core& core, Url url, HttpOptions options, std::shared_ptr<HttpRequest> request,
               std::shared_ptr<HttpShared> shared) {
    auto session = std::make_shared<HttpSession>(core, std::move(url), options, std::move(request),
                                                 std::move(shared));
    session->Start();
}

}  // namespace engine::web_detail
