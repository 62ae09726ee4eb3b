/*
 * Serves the login over HTTP and the game over WebSocket on one port, so that a client can be run
 * and tested against a local server. Accept starts a Session per connection; it answers plain
 * requests through Respond, or hands the stream to RunGame, which reads frames and replies through
 * Answer and Write. The two halves meet in the gateway token: Login issues it and the game login
 * has to present it with the matching account id. All coroutines run on the one io thread, while
 * tests change settings and read records from other threads through the mutex in State. Settings
 * can also make the server refuse, delay or garble its replies on purpose.
 */
#include "devserver.h"

#include <openssl/evp.h>

// Boost 1.74's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <thread>

#include "net/ad.pb.h"
#include "net/cmsg.pb.h"
#include "net/common.pb.h"
#include "net/frame_codec.h"
#include "net/gzip_helper.h"
#include "net/login.pb.h"
#include "net/module.pb.h"
#include "net/player.pb.h"
#include "net/protobuf_helper.h"

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::use_awaitable;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Wall clock time since the Unix epoch, since it is compared with the times inside login tokens; a
// steady clock has no such common origin.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives 32 upper-case digits for the 16 digest bytes, high half first, so 0x3F becomes "3F".
// Throws when the crypto library offers no MD5, as can happen under a restricted configuration.
std::string Md5Hex(const std::string& value) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), value.data(), value.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

std::string Base64Encode(const std::string& bytes) {
    // The encoder also writes a closing zero byte, hence the extra one: 5 bytes need 4 * 2 + 1 =
    // 9, and the resize below cuts the text back to 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Gives nothing for an empty text or one whose length is not a multiple of four. "TQ==" decodes to
// three bytes, of which two are padding, leaving the single byte "M".
std::optional<std::string> Base64Decode(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes.
    std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

// The length check lets the loop index both strings with one counter. The casts are needed because
// toupper is undefined for a negative char.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Splits at '&' and '=' before decoding, so an escaped separator stays inside its value:
// "/login?openId=a%26b&x" gives openId "a&b" and x with an empty value. When a key is repeated,
// the first value stays, as emplace does not overwrite.
std::map<std::string, std::string> ParseQuery(const std::string& target) {
    std::map<std::string, std::string> out;
    auto q = target.find('?');
    if (q == std::string::npos) {
        return out;
    }
    std::string query = target.substr(q + 1);
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            auto eq = pair.find('=');
            std::string key = PercentDecode(pair.substr(0, eq));
            std::string value = eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1));
            out.emplace(std::move(key), std::move(value));
        }
        // After the last pair `end` is the query's size, so this lands one past it and ends the
        // loop.
        start = end + 1;
    }
    return out;
}

std::string PathOf(const std::string& target) {
    return target.substr(0, target.find('?'));
}

// Made at the first accepted HTTP login of an open id and kept for the life of the server.
// `logins` counts game logins over the WebSocket, not the HTTP ones.
struct Account {
    std::int64_t id = 0;
    std::int64_t createTime = 0;  // seconds
    int logins = 0;
};

// The state of one game connection, shared by its RunGame coroutine, the writes and
// CloseConnections. It is touched on the io thread alone and therefore needs no lock.
struct GameConn {
    int number = 0;
    // Points at a local of RunGame and is set to null when its read loop ends, so code that comes
    // from outside that loop has to check it first.
    websocket::stream<beast::tcp_stream>* ws = nullptr;
    bool writing = false;
    // Set to ask for a close; when a write is under way, Write carries it out afterwards, so that
    // the answer still goes out whole.
    bool closeWanted = false;
    bool closing = false;
};

}  // namespace

// Everything the coroutines and the public methods share. `options` and `port` are filled in
// before the thread starts and not changed later, which is why they are read without the lock.
struct Server::State {
    Options options;
    std::uint16_t port = 0;

    mutable std::mutex mutex;  // guards what follows, read by tests from other threads
    Refuse refuse = Refuse::None;
    std::chrono::milliseconds loginDelay{0};
    Malformed malformed = Malformed::None;
    // When above zero, the message of an accepted login and the reply to a report become this many
    // letters instead of "ok".
    std::size_t longTexts = 0;
    int loginRequests = 0;
    int loginsAccepted = 0;
    int connections = 0;
    std::vector<ReceivedFrame> received;
    std::vector<std::string> loginTargets;
    std::vector<std::string> gateTokens;
    std::vector<std::string> logTokens;
    std::vector<std::string> reports;
    std::map<std::string, Account> accounts;        // by open id
    std::map<std::string, std::string> gateOwners;  // gate token -> open id
    std::mt19937_64 random{std::random_device{}()};
    std::ofstream reportOut;

    // io thread only.
    std::vector<std::weak_ptr<GameConn>> conns;

    // Last, so that the handlers it destroys find the rest still there.
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    std::thread thread;

    // Runs `f` with the mutex held and returns its result by value, so a getter hands out a copy
    // that stays valid after the lock is gone. The mutex is not recursive: `f` must not call
    // Locked again.
    template <class F>
    auto Locked(F f) const {
        std::lock_guard lock(mutex);
        return f();
    }
    template <class F>
    auto Locked(F f) {
        std::lock_guard lock(mutex);
        return f();
    }

    // Two 64-bit draws of 16 digits each make 32 characters. The lock is needed because a draw
    // changes the generator.
    std::string RandomHex() {  // under the lock
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out;
        for (int i = 0; i < 2; ++i) {
            std::uint64_t v = random();
            for (int d = 0; d < 16; ++d) {
                out.push_back(kHex[v & 0xF]);
                v >>= 4;
            }
        }
        return out;
    }

    // Flushes at once, so that the lines also show promptly when the output goes to a pipe or a
    // file.
    void Say(const std::string& line) const {
        if (options.verbose) {
            std::printf("devserver: %s\n", line.c_str());
            std::fflush(stdout);
        }
    }

    // Uses the port really bound, not the one in the options, which may be 0 to let the system
    // choose.
    std::string GameUrl() const {
        return "ws://" + options.host + ":" + std::to_string(port) + "/game";
    }
};

namespace {

using State = Server::State;
// Handlers hold the state by pointer: they live in its io_context and end with it.
using StatePtr = State*;

http::response<http::string_body> Reply(const http::request<http::string_body>& req,
                                        http::status status, std::string body,
                                        const char* type = "application/json") {
    http::response<http::string_body> res(status, req.version());
    res.set(http::field::content_type, type);
    res.keep_alive(req.keep_alive());
    res.body() = std::move(body);
    // Sets the content length from the body, so it has to come after the body is in place.
    res.prepare_payload();
    return res;
}

// The failure is told in the JSON code; most callers' concern is that Reply still sends it with
// HTTP status 200.
std::string LoginFailure(int code, const std::string& message) {
    return Json{{"code", code}, {"message", message}}.dump();
}

// The login: checks the token, issues a gateway token, names the game server.
http::response<http::string_body> Login(State& s, const http::request<http::string_body>& req,
                                        const std::map<std::string, std::string>& query) {
    // A missing parameter reads as an empty one, so the check below refuses both alike.
    auto get = [&](const char* key) {
        auto it = query.find(key);
        return it == query.end() ? std::string() : it->second;
    };
    std::string openId = get("openId");
    std::string token = get("token");
    if (get("cmd") != "loginAccount" || openId.empty() || token.empty()) {
        s.Say("login: malformed request");
        return Reply(req, http::status::ok,
                     LoginFailure(400, "expected cmd=loginAccount, openId, token"));
    }
    auto decoded = Base64Decode(token);
    std::string why;
    if (!decoded) {
        why = "the token is not Base64";
    } else {
        // Splits from the right, because an open id may itself hold underscores: "my_frog_1700_AB"
        // has its last two at 12 and 7, giving "my_frog", "1700" and "AB". With `last` at 0, `last
        // - 1` would wrap round and search the whole text again, hence the test for it.
        auto last = decoded->rfind('_');
        auto middle = last == std::string::npos || last == 0 ? std::string::npos
                                                             : decoded->rfind('_', last - 1);
        if (middle == std::string::npos) {
            why = "the token is not openid_time_sign";
        } else {
            std::string tokenOpenId = decoded->substr(0, middle);
            std::string ts = decoded->substr(middle + 1, last - middle - 1);
            std::string sign = decoded->substr(last + 1);
            std::int64_t ms = 0;
            // stoll throws for text without a number or out of range, but stops quietly at
            // trailing characters: "12x" yields 12 with `used` at 2. Comparing `used` with the
            // length catches that case.
            try {
                std::size_t used = 0;
                ms = std::stoll(ts, &used);
                if (used != ts.size()) {
                    why = "the token's time is not a number";
                }
            } catch (const std::exception&) {
                why = "the token's time is not a number";
            }
            // The checks run in order and the first failure fills `why`, which stops the later
            // ones. The signature covers the open id, the time and the key, so the time is only
            // compared with the clock once it is known to be the signed one.
            if (why.empty() && tokenOpenId != openId) {
                why = "the token names another open id";
            } else if (why.empty() && !SameIgnoringCase(sign, Md5Hex(tokenOpenId + "_" + ts + "_" +
                                                                     s.options.key))) {
                why = "the token's signature does not match the key";
            } else if (why.empty()) {
                auto window =
                    std::chrono::duration_cast<std::chrono::milliseconds>(s.options.loginWindow)
                        .count();
                // The distance counts both ways: with a window of 60 seconds, a token 61 seconds
                // ahead is refused like one 61 seconds old.
                if (std::llabs(NowMs() - ms) > window) {
                    why = "the token's time is outside the window";
                }
            }
        }
    }
    if (!why.empty()) {
        s.Say("login refused: " + why);
        return Reply(req, http::status::ok, LoginFailure(401, why));
    }
    std::int64_t accountId = 0;
    std::string gate;
    // The account, the gateway token and the counters change under one lock, so a reader on
    // another thread sees either none or all of this login.
    s.Locked([&] {
        // A returning open id finds its old account and keeps its id. The size is taken after the
        // insertion, so the first account gets 10,000,000,001.
        auto [it, made] = s.accounts.try_emplace(openId);
        if (made) {
            // Above 32 bits, so that every use of the id has to carry it whole.
            it->second.id = 10'000'000'000LL + static_cast<std::int64_t>(s.accounts.size());
            it->second.createTime = NowMs() / 1000;
        }
        accountId = it->second.id;
        gate = s.RandomHex();
        s.gateTokens.push_back(gate);
        // Earlier tokens of the same open id stay in the map, so they keep working after a new
        // login.
        s.gateOwners[gate] = openId;
        ++s.loginsAccepted;
        return 0;
    });
    s.Say("login accepted: account " + std::to_string(accountId));
    std::size_t longTexts = s.Locked([&] { return s.longTexts; });
    Json data{{"maintainValue", 0},
              {"accountId", accountId},
              {"gateToken", gate},
              {"serverId", s.options.serverId},
              {"loginPath", s.GameUrl()}};
    std::string message = longTexts > 0 ? std::string(longTexts, 'm') : std::string("ok");
    return Reply(req, http::status::ok,
                 Json{{"code", 200}, {"message", message}, {"data", data}}.dump());
}

// A login reply of code 200 whose data leads to no game server.
std::string UnusableLogin(const State& s, Refuse refuse) {
    Json data{{"maintainValue", 0},
              {"accountId", 1},
              {"gateToken", "unusable"},
              {"serverId", s.options.serverId},
              {"loginPath", s.GameUrl()}};
    // Spoils one field and leaves the rest as in a good reply, so a client has to check the data
    // itself and not just the code.
    if (refuse == Refuse::NoPath) {
        data.erase("loginPath");
    } else if (refuse == Refuse::EmptyPath) {
        data["loginPath"] = "";
    } else if (refuse == Refuse::BadPath) {
        data["loginPath"] = "game";
    } else if (refuse == Refuse::HugeNumber) {
        // A valid JSON number, yet far beyond what a 64-bit integer can hold.
        data["accountId"] = 1e300;
    }
    return Json{{"code", 200}, {"message", "ok"}, {"data", data}}.dump();
}

// Keeps a report as one line of JSON with the raw target next to the decoded query, so that a test
// can check the escaping as well as the values. The same line goes to the report file when one is
// open, flushed so that it can be followed while the server runs.
http::response<http::string_body> Report(State& s, const http::request<http::string_body>& req,
                                         const std::string& target,
                                         const std::map<std::string, std::string>& query) {
    Json line{{"time", NowMs()}, {"target", target}, {"query", query}};
    std::string text = line.dump();
    s.Locked([&] {
        s.reports.push_back(text);
        if (s.reportOut.is_open()) {
            s.reportOut << text << '\n';
            s.reportOut.flush();
        }
        return 0;
    });
    s.Say("report " + (query.contains("cmd") ? query.at("cmd") : std::string("?")));
    std::size_t longTexts = s.Locked([&] { return s.longTexts; });
    return Reply(req, http::status::ok,
                 longTexts > 0 ? std::string(longTexts, 'r') : std::string("ok"), "text/plain");
}

// Holds `req` by reference across its waits, so the caller has to keep the request alive until the
// reply is there; Session does so by awaiting it within the loop pass that owns the request.
asio::awaitable<http::response<http::string_body>> Respond(
    StatePtr s, const http::request<http::string_body>& req) {
    std::string target(req.target());
    std::string path = PathOf(target);
    auto query = ParseQuery(target);
    if (req.method() != http::verb::get) {
        co_return Reply(req, http::status::method_not_allowed, "GET only", "text/plain");
    }
    if (path == "/login") {
        // Counts the request before any delay or refusal, so loginRequests() already includes one
        // that is still waiting. Both settings are copied here, and a change made during the delay
        // affects later requests only.
        auto [delay, refuse] = s->Locked([&] {
            ++s->loginRequests;
            s->loginTargets.push_back(target);
            return std::pair{s->loginDelay, s->refuse};
        });
        if (delay.count() > 0) {
            // Suspends this coroutine alone; other connections go on being served on the same
            // thread.
            asio::steady_timer timer(co_await asio::this_coro::executor);
            timer.expires_after(delay);
            co_await timer.async_wait(use_awaitable);
        }
        // The forced refusals come before Login, so they look at no token and create no account.
        if (refuse == Refuse::Code) {
            co_return Reply(req, http::status::ok, LoginFailure(500, "login refused"));
        }
        if (refuse == Refuse::Http) {
            co_return Reply(req, http::status::service_unavailable, "login refused", "text/plain");
        }
        if (refuse == Refuse::NotJson) {
            co_return Reply(req, http::status::ok, "login refused", "text/plain");
        }
        if (refuse == Refuse::NoData) {
            co_return Reply(req, http::status::ok, Json{{"code", 200}, {"message", "ok"}}.dump());
        }
        // What remains are the refusals that answer with code 200 but with data the client cannot
        // use.
        if (refuse != Refuse::None) {
            co_return Reply(req, http::status::ok, UnusableLogin(*s, refuse));
        }
        co_return Login(*s, req, query);
    }
    if (path == "/report") {
        co_return Report(*s, req, target, query);
    }
    co_return Reply(req, http::status::not_found,
                    "devserver: GET /login, GET /report, WebSocket /game\n", "text/plain");
}

// The frame of an answer, or a broken one when the server is asked for that.
Bytes AnswerFrame(Malformed malformed, int cmd, const google::protobuf::MessageLite& message) {
    Bytes frame = FrameCodec::Encode(cmd, message);
    switch (malformed) {
        // WrongIds leaves the frame whole, because Answer has already dealt with the envelopes it
        // applies to; a login is answered normally in that mode.
        case Malformed::None:
        case Malformed::WrongIds:
            return frame;
        case Malformed::BadZip: {
            Bytes junk{0x00, 0x00, 0x00, 0x04, 0x01, 0xDE, 0xAD, 0xBE, 0xEF};
            return junk;
        }
        case Malformed::NotEnvelope: {
            Bytes junk{0x00, 0x00, 0x00, 0x03, 0x00, 0xFF, 0xFF, 0xFF};
            return junk;
        }
        // Sets the top bit of the length's first byte, so that a signed reading of it is negative.
        case Malformed::NegativeLength:
            frame[0] = 0xFF;
            return frame;
        // Raises the length by ten without adding bytes, 0x20 becoming 0x2A, so the frame promises
        // more than it carries.
        case Malformed::Truncated:
            frame[3] = static_cast<std::uint8_t>(frame[3] + 10);
            return frame;
        case Malformed::TooLarge:
            frame.resize(5000, 0);
            return frame;
    }
    return frame;
}

// Starts the closing handshake at most once, however many places ask for it. The empty handler
// holds `conn` until the operation ends and drops its result; RunGame learns of the close when its
// read fails.
void StartClose(const std::shared_ptr<GameConn>& conn) {
    if (conn->closing) {
        return;
    }
    conn->closing = true;
    conn->ws->async_close(websocket::close_code::going_away, [conn](const beast::error_code&) {});
}

// Sends nothing once a close has begun. `frame` is a reference and often a temporary of the
// caller, which lives until the end of the full co_await expression; spawning this coroutine
// detached would leave it dangling.
asio::awaitable<void> Write(std::shared_ptr<GameConn> conn, const Bytes& frame) {
    if (conn->closing) {
        co_return;
    }
    conn->writing = true;
    // A failed write is swallowed here, since the read loop meets the broken connection too and
    // ends there.
    try {
        co_await conn->ws->async_write(asio::buffer(frame), use_awaitable);
    } catch (const std::exception&) {
    }
    conn->writing = false;
    if (conn->closeWanted) {
        StartClose(conn);
    }
}

// The answers to one received envelope.
asio::awaitable<void> Answer(StatePtr s, std::shared_ptr<GameConn> conn,
                             const com::proto::CMsg& envelope) {
    const std::string& body = envelope.body();
    auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()),
                                               body.size());
    // Read once per envelope, so both answers to a login follow the same setting even if a test
    // changes it between them.
    Malformed malformed = s->Locked([&] { return s->malformed; });
    if (malformed == Malformed::WrongIds && envelope.cmd() != com::proto::LOGIN) {
        co_await Write(conn,
                       FrameCodec::Encode(com::proto::LOGIN_SUCCESS, com::proto::Msg_2002_()));
        co_return;
    }
    switch (envelope.cmd()) {
        case com::proto::LOGIN: {
            auto login = ProtobufHelper::FromBytes<com::proto::Msg_2001>(bytes, 0, bytes.size());
            // The token must be known and the account id must be the one it was issued for. The
            // account is copied out, so its fields can be used after the lock is released, and the
            // login count in the copy already includes this login.
            std::optional<std::pair<std::string, Account>> who = s->Locked([&] {
                std::optional<std::pair<std::string, Account>> found;
                auto owner = s->gateOwners.find(login.gatetoken());
                if (owner != s->gateOwners.end()) {
                    Account& account = s->accounts[owner->second];
                    if (account.id == login.accountid()) {
                        ++account.logins;
                        found.emplace(owner->second, account);
                    }
                }
                return found;
            });
            if (!who) {
                s->Say("game: a login with an unknown gateway token; closing");
                conn->closeWanted = true;
                StartClose(conn);
                co_return;
            }
            // A good login gets two frames in this order: the player's data, then a fresh log
            // token. The token is recorded before it is sent, so a client that has it can be
            // checked against LogTokens().
            com::proto::Msg_2002_ success;
            com::proto::MPlayer& player = *success.mutable_logindata()->mutable_player();
            player.set_id(who->second.id);
            player.set_openid(who->first);
            player.set_serverid(s->options.serverId);
            player.set_name("frog");
            player.set_createtime(who->second.createTime);
            player.set_state(0);
            player.set_seriallogin(1);
            player.set_totallogin(who->second.logins);
            player.set_isinternal(1);
            player.set_channel(login.client().channel());
            player.set_servertime(NowMs());
            success.mutable_logindata()->set_openservertime(NowMs());
            co_await Write(conn, AnswerFrame(malformed, com::proto::LOGIN_SUCCESS, success));
            com::proto::Msg_3004_ logToken;
            logToken.set_logtoken(s->Locked([&] {
                std::string t = s->RandomHex();
                s->logTokens.push_back(t);
                return t;
            }));
            co_await Write(conn, AnswerFrame(malformed, com::proto::PLAYER_LOG_TOKEN, logToken));
            co_return;
        }
        case com::proto::MODULE_DATA: {
            auto request = ProtobufHelper::FromBytes<com::proto::Msg_4002>(bytes, 0, bytes.size());
            com::proto::Msg_4002_ reply;
            // One module per requested type, in the order asked and with the same starting data;
            // nothing is stored between requests. A request without types gets a reply without
            // modules.
            for (int type : request.types()) {
                auto* module = reply.add_module();
                module->set_type(type);
                module->set_moduledata(R"({"starAmount":0,"unlockedLevels":[1]})");
            }
            co_await Write(conn, AnswerFrame(malformed, com::proto::MODULE_DATA, reply));
            co_return;
        }
        case com::proto::SERVER_TIME: {
            com::proto::Msg_1004_ reply;
            reply.set_time(NowMs());
            co_await Write(conn, AnswerFrame(malformed, com::proto::SERVER_TIME, reply));
            co_return;
        }
        default:
            // Heartbeats, push tokens and the rest are only recorded.
            co_return;
    }
}

// Takes the stream and the request by value, so that the coroutine's own frame keeps them alive
// for the whole connection.
asio::awaitable<void> RunGame(StatePtr s, beast::tcp_stream stream,
                              http::request<http::string_body> req) {
    websocket::stream<beast::tcp_stream> ws(std::move(stream));
    auto conn = std::make_shared<GameConn>();
    conn->ws = &ws;
    // A failed handshake throws out to Session before the connection is numbered or listed, so
    // connectionsAccepted() does not count it.
    co_await ws.async_accept(req, use_awaitable);
    ws.binary(true);
    conn->number = s->Locked([&] { return ++s->connections; });
    // The list holds weak pointers and so does not prolong a connection; CloseConnections clears
    // out the expired entries.
    s->conns.push_back(conn);
    s->Say("game: connection " + std::to_string(conn->number));
    int frames = 0;
    for (;;) {
        beast::flat_buffer message;
        // An orderly close by the client also arrives as an exception from the read, so this is
        // the normal way out of the loop.
        try {
            co_await ws.async_read(message, use_awaitable);
        } catch (const std::exception&) {
            break;
        }
        auto data = message.data();
        Bytes raw(static_cast<const std::uint8_t*>(data.data()),
                  static_cast<const std::uint8_t*>(data.data()) + data.size());
        com::proto::CMsg envelope;
        // A frame that does not decode is neither recorded nor counted towards closeAfter. The
        // loop then reads on until the close makes a read fail.
        try {
            envelope = FrameCodec::ReadDataByte(raw);
        } catch (const std::exception& e) {
            s->Say(std::string("game: a frame that does not decode: ") + e.what());
            StartClose(conn);
            continue;
        }
        s->Say("game: connection " + std::to_string(conn->number) + " received " +
               std::to_string(envelope.cmd()));
        // Recorded before it is answered, so a test that has seen the answer finds the frame in
        // Received(). The byte after the four length bytes is kept separately, as 0 when the
        // message is too short to have one.
        s->Locked([&] {
            s->received.push_back({conn->number, envelope.cmd(),
                                   raw.size() > 4 ? raw[4] : std::uint8_t{0}, raw,
                                   envelope.body()});
            return 0;
        });
        // A body that does not parse is only logged: the connection stays open and the frame still
        // counts below.
        try {
            co_await Answer(s, conn, envelope);
        } catch (const std::exception& e) {
            s->Say(std::string("game: a body that does not parse: ") + e.what());
        }
        ++frames;
        // Checked after the answer has gone out: with closeAfter at 2, the second frame is still
        // answered and then the connection closes. Zero turns this off.
        if (s->options.closeAfter > 0 && frames >= s->options.closeAfter) {
            StartClose(conn);
        }
    }
    // The stream dies with this coroutine, while a close handler may still hold `conn`; clearing
    // the pointer keeps CloseConnections away from it.
    conn->ws = nullptr;
}

// Serves the requests of one connection one after another, until the client wants no more or asks
// for the game. The buffer lives outside the loop because a read may already take in the start of
// the next request.
asio::awaitable<void> Session(StatePtr s, tcp::socket socket) {
    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer;
    try {
        for (;;) {
            http::request<http::string_body> req;
            co_await http::async_read(stream, buffer, req, use_awaitable);
            if (websocket::is_upgrade(req)) {
                if (PathOf(std::string(req.target())) == "/game") {
                    // The stream is moved away here, so the session has to end right after and
                    // must not touch it again.
                    co_await RunGame(s, std::move(stream), std::move(req));
                    co_return;
                }
                auto res = Reply(req, http::status::not_found, "no WebSocket here", "text/plain");
                co_await http::async_write(stream, res, use_awaitable);
                co_return;
            }
            auto res = co_await Respond(s, req);
            co_await http::async_write(stream, res, use_awaitable);
            if (!res.keep_alive()) {
                break;
            }
        }
        // Closes the sending side so that the client sees the end of the replies; an error is of
        // no interest, as the session is over anyway.
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    } catch (const std::exception&) {
        // A client that went away.
    }
}

// Gives each connection its own coroutine on the same single-threaded context, so a slow client
// does not hold up the next one.
asio::awaitable<void> Accept(StatePtr s) {
    for (;;) {
        tcp::socket socket = co_await s->acceptor.async_accept(use_awaitable);
        asio::co_spawn(s->io, Session(s, std::move(socket)), asio::detached);
    }
}

}  // namespace

// Throws when the key is missing, the report file cannot be opened or the address cannot be bound.
// The thread starts last, so State is filled without the lock, and by the time the constructor
// returns the port is listening.
Server::Server(Options options) : state_(std::make_shared<State>()) {
    if (options.key.empty()) {
        throw std::runtime_error("no login key: give --key, PONDHOP_DEV_KEY or --config");
    }
    state_->options = std::move(options);
    const Options& o = state_->options;
    state_->refuse = o.refuse;
    state_->loginDelay = o.loginDelay;
    state_->malformed = o.malformed;
    if (!o.reportFile.empty()) {
        state_->reportOut.open(o.reportFile, std::ios::app);
        if (!state_->reportOut) {
            throw std::runtime_error("cannot write the report file " + o.reportFile.string());
        }
    }
    try {
        tcp::endpoint endpoint(asio::ip::make_address(o.host), o.port);
        state_->acceptor.open(endpoint.protocol());
        // Has to be set before the bind; it lets a restarted server take the same port while old
        // connections still linger in the system.
        state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
        state_->acceptor.bind(endpoint);
        state_->acceptor.listen();
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot listen on " + o.host + ":" + std::to_string(o.port) +
                                 ": " + e.what());
    }
    // Read back from the socket because a requested port 0 means that the system picked one.
    state_->port = state_->acceptor.local_endpoint().port();
    asio::co_spawn(state_->io, Accept(state_.get()), asio::detached);
    // The raw pointer is enough, as the destructor joins the thread before it lets go of the
    // state.
    state_->thread = std::thread([s = state_.get()] { s->io.run(); });
}

// Stops the loop without waiting for open connections, which are dropped with no closing
// handshake. The join has to come before the state goes, as the thread works on it.
Server::~Server() {
    state_->io.stop();
    state_->thread.join();
}

std::uint16_t Server::port() const {
    return state_->port;
}

std::string Server::BaseUrl() const {
    return "http://" + state_->options.host + ":" + std::to_string(state_->port);
}

std::string Server::GameUrl() const {
    return state_->GameUrl();
}

// Blocks the calling thread on a context of its own while the server goes on in its thread. run()
// returns once the single wait has been served; stopping the server is left to the destructor.
void Server::WaitForSignal() {
    asio::io_context io;
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([](const beast::error_code&, int) {});
    io.run();
}

void Server::SetRefuse(Refuse refuse) {
    state_->Locked([&] { return state_->refuse = refuse; });
}

void Server::SetLoginDelay(std::chrono::milliseconds delay) {
    state_->Locked([&] { return state_->loginDelay = delay; });
}

// Applies from the next envelope answered, on connections that are already open as well.
void Server::SetMalformed(Malformed malformed) {
    state_->Locked([&] { return state_->malformed = malformed; });
}

void Server::SetLongTexts(std::size_t bytes) {
    state_->Locked([&] { return state_->longTexts = bytes; });
}

// Posts the work to the io thread, since the connections belong to it, and returns before they are
// closed. A connection in the middle of a write is only marked, and Write closes it when done.
void Server::CloseConnections() {
    asio::post(state_->io, [s = state_.get()] {
        for (auto& weak : s->conns) {
            if (auto conn = weak.lock(); conn && conn->ws) {
                conn->closeWanted = true;
                if (!conn->writing) {
                    StartClose(conn);
                }
            }
        }
        std::erase_if(s->conns, [](const std::weak_ptr<GameConn>& w) { return w.expired(); });
    });
}

int Server::loginRequests() const {
    return state_->Locked([this] { return state_->loginRequests; });
}
int Server::loginsAccepted() const {
    return state_->Locked([this] { return state_->loginsAccepted; });
}
int Server::connectionsAccepted() const {
    return state_->Locked([this] { return state_->connections; });
}
// A snapshot: frames that arrive later do not show up in a copy already taken, so a waiting test
// has to call again.
std::vector<ReceivedFrame> Server::Received() const {
    return state_->Locked([this] { return state_->received; });
}
std::vector<std::string> Server::LoginTargets() const {
    return state_->Locked([this] { return state_->loginTargets; });
}
std::vector<std::string> Server::GateTokens() const {
    return state_->Locked([this] { return state_->gateTokens; });
}
std::vector<std::string> Server::LogTokens() const {
    return state_->Locked([this] { return state_->logTokens; });
}
std::vector<std::string> Server::Reports() const {
    return state_->Locked([this] { return state_->reports; });
}
// Gives 0 for an open id that has not logged in, which no account can have as its id.
std::int64_t Server::AccountIdOf(const std::string& openId) const {
    return state_->Locked([&] {
        auto it = state_->accounts.find(openId);
        return it == state_->accounts.end() ? std::int64_t{0} : it->second.id;
    });
}

// The counterpart of the check in Login: both hash the id, the time and the key joined by
// underscores, and the two must change together. The key goes into the hash but not into the
// token. For "frog" and a 13-digit time the text is 4 + 1 + 13 + 1 + 32 = 51 bytes, or 68 Base64
// characters.
std::string MakeLoginToken(const std::string& openId, std::int64_t ms, const std::string& key) {
    std::string ts = std::to_string(ms);
    return Base64Encode(openId + "_" + ts + "_" + Md5Hex(openId + "_" + ts + "_" + key));
}

// Turns "%2F" into 2 * 16 + 15 = 47, a slash. An incomplete or non-hex escape such as "%4" or
// "%zz" stays as it is, and so does '+', which is a digit of Base64 and would spoil a token if it
// became a space.
std::string PercentDecode(const std::string& text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hex(text[i + 1]);
            int lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Matches the lower-case names exactly and throws for anything else, with the accepted names in
// the message.
Refuse ParseRefuse(const std::string& text) {
    if (text == "none") {
        return Refuse::None;
    }
    if (text == "code") {
        return Refuse::Code;
    }
    if (text == "http") {
        return Refuse::Http;
    }
    if (text == "notjson") {
        return Refuse::NotJson;
    }
    static const std::map<std::string, Refuse> kNames{{"nodata", Refuse::NoData},
                                                      {"nopath", Refuse::NoPath},
                                                      {"emptypath", Refuse::EmptyPath},
                                                      {"badpath", Refuse::BadPath},
                                                      {"hugenumber", Refuse::HugeNumber}};
    if (auto it = kNames.find(text); it != kNames.end()) {
        return it->second;
    }
    throw std::invalid_argument(
        "expected none, code, http, notjson, nodata, nopath, emptypath, badpath or hugenumber, "
        "got \"" +
        text + "\"");
}

// Works like ParseRefuse: an unknown name throws instead of falling back to None, so a misspelt
// option cannot pass as normal behaviour.
Malformed ParseMalformed(const std::string& text) {
    static const std::map<std::string, Malformed> kNames{{"none", Malformed::None},
                                                         {"badzip", Malformed::BadZip},
                                                         {"notenvelope", Malformed::NotEnvelope},
                                                         {"negative", Malformed::NegativeLength},
                                                         {"truncated", Malformed::Truncated},
                                                         {"toolarge", Malformed::TooLarge},
                                                         {"wrongids", Malformed::WrongIds}};
    auto it = kNames.find(text);
    if (it == kNames.end()) {
        throw std::invalid_argument(
            "expected none, badzip, notenvelope, negative, truncated, toolarge or wrongids, got "
            "\"" +
            text + "\"");
    }
    return it->second;
}

}  // namespace devserver
