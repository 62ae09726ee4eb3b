#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A development server for the game: the login endpoint, the game server's WebSocket and the
// event-report endpoint, on one loopback port and one thread of its own.
//
//   GET /login?cmd=loginAccount&openId=..&token=..   checks the token's MD5 signature with the
//                                                     shared key and its time, answers JSON
//   WS  /game                                         frames of CMsg envelopes
//   GET /report?cmd=..                                appends the report as a JSON line
namespace devserver {

// How the login endpoint turns a login down, for tests of the client's offline start.
enum class Refuse {
    None,
    Code,     // a JSON reply with code 500
    Http,     // HTTP status 503
    NotJson,  // status 200 with a body that is not JSON
    NoData,   // code 200 without "data"
    // Code 200 with data that leads to no game server:
    NoPath,      // without "loginPath"
    EmptyPath,   // "loginPath" ""
    BadPath,     // "loginPath" that is not a WebSocket address
    HugeNumber,  // a good "loginPath", "accountId" 1e300
};

// What the game server sends instead of its answers, for tests of the client's decoder.
enum class Malformed {
    None,
    BadZip,          // flagged compressed, not gzip data
    NotEnvelope,     // plain, not a CMsg
    NegativeLength,  // length field below 0
    Truncated,       // length field past the message's end
    TooLarge,        // a message larger than the client's 4096-byte buffer
    // Well-formed frames under the wrong command id: the login is answered as usual, every
    // other frame (the heartbeat, the module-data request) with an empty login success.
    WrongIds,
};

struct Options {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;  // 0: any free port
    // The login key shared with the client; required, never a default.
    std::string key;
    // Login tokens whose time stamp lies further than this from the server's clock fail.
    std::chrono::seconds loginWindow{300};
    std::chrono::milliseconds loginDelay{0};
    Refuse refuse = Refuse::None;
    // Closes each game connection once it has received this many frames (0: never).
    int closeAfter = 0;
    Malformed malformed = Malformed::None;
    // Reports are appended here as JSON lines; empty: kept in memory only.
    std::filesystem::path reportFile;
    std::int32_t serverId = 1;
    bool verbose = false;  // a line on stdout per request and frame
};

// One frame the game server received.
struct ReceivedFrame {
    int connection = 0;  // 1 for the first connection accepted
    std::int32_t cmd = 0;
    std::uint8_t flag = 0;          // the frame's compressed flag
    std::vector<std::uint8_t> raw;  // the whole frame as it arrived
    std::string body;               // the envelope's body
};

class Server {
  public:
    // Binds and starts serving. Throws std::runtime_error (no key, address in use).
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::uint16_t port() const;
    std::string BaseUrl() const;  // http://host:port
    std::string LoginUrl() const { return BaseUrl() + "/login"; }
    std::string ReportUrl() const { return BaseUrl() + "/report"; }
    std::string GameUrl() const;  // ws://host:port/game

    // Blocks until SIGINT or SIGTERM (the executable).
    void WaitForSignal();

    // Changes of behaviour while it runs (tests).
    void SetRefuse(Refuse refuse);
    void SetLoginDelay(std::chrono::milliseconds delay);
    void SetMalformed(Malformed malformed);
    // The login reply's message and every report's reply become this many bytes ('m' and
    // 'r'), for tests of what the client logs of them; 0: their usual short texts.
    void SetLongTexts(std::size_t bytes);
    // Closes every open game connection with a close message.
    void CloseConnections();

    // What it has seen.
    int loginRequests() const;
    int loginsAccepted() const;
    int connectionsAccepted() const;
    std::vector<ReceivedFrame> Received() const;
    std::vector<std::string> LoginTargets() const;  // request targets of /login, in order
    std::vector<std::string> GateTokens() const;    // issued, in order
    std::vector<std::string> LogTokens() const;     // sent, in order
    std::vector<std::string> Reports() const;       // JSON lines, in order
    // The player the game server describes after a login of this open id.
    std::int64_t AccountIdOf(const std::string& openId) const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// The login token a client makes: Base64 of openid "_" ms "_" MD5(openid "_" ms "_" key).
std::string MakeLoginToken(const std::string& openId, std::int64_t ms, const std::string& key);

// "a%20b" -> "a b"; malformed escapes stay as they stand; "+" is a plus sign.
std::string PercentDecode(const std::string& text);

Refuse ParseRefuse(const std::string& text);        // throws std::invalid_argument
Malformed ParseMalformed(const std::string& text);  // throws std::invalid_argument

}  // namespace devserver
