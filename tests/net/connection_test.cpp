/*
 * Runs the client's login and game-server connection against a local development server. An HTTP
 * login yields a gate token, the socket connection presents it in its first message, and received
 * messages wait in a queue that frames empty into the dispatcher. Server address and key must be
 * configured before LoginSever. Frame and StepUntil advance the game's clock, while WaitFor waits
 * for network work without stepping frames, which lets a test look at queued messages or a pending
 * reconnect before a frame acts on them. Outcomes are read from the recorded dispatches, the log
 * and what the server received.
 */
#include <gtest/gtest.h>

#include <any>
#include <regex>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "frame/sdk_event_dispatcher.h"
#include "net/ad.pb.h"
#include "net/common.pb.h"
#include "net/gzip_helper.h"
#include "net/login.pb.h"
#include "net/module.pb.h"
#include "net/protobuf_helper.h"
#include "net_fixture.h"

namespace net_test {
namespace {

using com::proto::CMsg;

// Parses a whole message body as M. The server hands bodies over as strings, while FromBytes takes
// a byte vector with an offset and a count, hence the copy.
template <class M>
M BodyAs(const std::string& body) {
    std::vector<std::uint8_t> bytes(body.begin(), body.end());
    return ProtobufHelper::FromBytes<M>(bytes, 0, bytes.size());
}

class ConnectionTest : public NetFixture {};

TEST_F(ConnectionTest, FullLoginSendsCompressedLoginFirstAndDispatchesOnePerFrameInOrder) {
    Configure();
    // As the start-up flow does: module data after login success, then the server time.
    SocketDispatcher::Instance().AddEventListener(
        "Message2002", SocketDispatcher::OnActionHandler([](const Bytes*) {
            // Sent from the login-success handler, so the request cannot leave before the server
            // has accepted the login; the reply to it in turn triggers the server-time request.
            com::proto::Msg_4002 request;
            request.add_types(1);
            GameWebSocketBehav::SendNetWorkMessage(com::proto::MODULE_DATA, request);
        }));
    SocketDispatcher::Instance().AddEventListener(
        "Message4002", SocketDispatcher::OnActionHandler(
                           [](const Bytes*) { GameWebSocketBehav::GetServerTime(); }));

    socket().LoginSever(kOpenId);
    // The GET is a routine, resumed in a frame; the connection's completions are main-thread
    // tasks, run here without frame steps, so both answers to the login wait in the queue
    // together.
    ASSERT_TRUE(StepUntil([&] { return socket().connectionAttempts() == 1; }));
    ASSERT_TRUE(WaitFor([&] {
        engine().mainThread().RunPending();
        return socket().receivedQueueSize() >= 2;
    }));
    EXPECT_TRUE(dispatches.empty());
    // Both replies are already queued, yet one frame hands out only the first; the second waits
    // for the next frame.
    Frame();
    ASSERT_EQ(dispatches.size(), 1u);
    EXPECT_EQ(dispatches[0].key, "Message2002");
    Frame();
    ASSERT_EQ(dispatches.size(), 2u);
    EXPECT_EQ(dispatches[1].key, "Message3004");
    EXPECT_EQ(dispatches[1].frame, dispatches[0].frame + 1);

    ASSERT_TRUE(StepUntil([&] { return CountOf("Message1004") == 1; }));
    EXPECT_EQ(CountOf("OffLineLogin"), 0u);
    EXPECT_EQ(server->loginRequests(), 1);
    EXPECT_EQ(server->connectionsAccepted(), 1);

    auto received = server->Received();
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(received[0].cmd, com::proto::LOGIN);
    // Flag 1 marks a compressed body; the two requests checked below carry flag 0.
    EXPECT_EQ(received[0].flag, 1);
    auto login = BodyAs<com::proto::Msg_2001>(received[0].body);
    // The token comes from the HTTP reply and ties this socket to that login.
    EXPECT_EQ(login.gatetoken(), server->GateTokens().at(0));
    EXPECT_EQ(login.accountid(), server->AccountIdOf(kOpenId));
    EXPECT_EQ(login.serverid(), 1);
    EXPECT_EQ(login.operatorid(), "1");
    EXPECT_EQ(login.client().relogin(), 0);
    EXPECT_EQ(login.client().channel(), 2);
    EXPECT_EQ(login.client().currchannel(), 2);
    EXPECT_EQ(login.client().terminaltype(), "2");
    EXPECT_EQ(login.client().version(), engine().app().version);
    EXPECT_EQ(login.client().terminal(), engine().app().deviceModel);

    // The module-data and server-time requests, byte for byte.
    EXPECT_EQ(Hex(received[1].raw), "00 00 00 07 00 08 A2 1F 12 02 08 01");
    // A frame is a four-byte big-endian length, a flag byte and the envelope; the length leaves
    // out the flag. Here 5 counts 08 EC 07 12 00: field 1 is the varint EC 07, 0x6C + 7 * 128 =
    // 1004, and field 2 is an empty body. In the module-data frame A2 1F gives 4002 in the same
    // way, and the two body bytes 08 01 hold the one requested type.
    EXPECT_EQ(Hex(received[2].raw), "00 00 00 05 00 08 EC 07 12 00");
    EXPECT_TRUE(log().Contains("接收协议ID: 2002"));
    EXPECT_TRUE(log().Contains("WebSockett Connect success"));
    EXPECT_TRUE(log().Contains("connecting  true"));
}

struct OfflineCase {
    const char* name;
    devserver::Refuse refuse;
    bool noServer;
    const char* why;  // in the one warning that says why
};

// NetFixture already brings in the gtest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class OfflineTest : public NetFixture, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineTest, FailedLoginDispatchesOffLineLoginOnceAndOpensNoConnection) {
    std::string url;
    if (GetParam().noServer) {
        devserver::Options serverOptions;
        serverOptions.key = kKey;
        url = devserver::Server(serverOptions).LoginUrl();  // closed again: nothing listens there
    }
    // The fixture's own server keeps running in the NoServer case too, which is why its request
    // count must then be 0.
    server->SetRefuse(GetParam().refuse);
    Configure(url);
    socket().LoginSever(kOpenId);
    ASSERT_TRUE(StepUntil([&] { return CountOf("OffLineLogin") >= 1; }));
    // Five frames of 0.25 s make 1.25 s, enough for a reconnect or a repeated OffLineLogin to show
    // itself if one had been scheduled.
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);  // past a reconnect's second
    EXPECT_EQ(CountOf("OffLineLogin"), 1u);
    EXPECT_FALSE(dispatches.front().hadBuffer);
    EXPECT_EQ(socket().connectionAttempts(), 0);
    EXPECT_FALSE(socket().reconnectPending());
    EXPECT_EQ(server->connectionsAccepted(), 0);
    EXPECT_EQ(server->loginRequests(), GetParam().noServer ? 0 : 1);
    std::vector<std::string> warnings;
    for (const auto& line : log().Lines()) {
        if (line.level == engine::LogLevel::Warning) {
            warnings.push_back(line.text);
        }
    }
    // A failed login logs one warning, which gives both the reason and the outcome; a second one
    // from another layer would break this.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(GetParam().why), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("starting offline"), std::string::npos) << warnings[0];
}

// The first two cases share a reason because the request itself counts as failed. In the others a
// reply arrives but cannot be used, and each part of it that is checked has its own wording.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfflineTest,
    ::testing::Values(
        OfflineCase{"NoServer", devserver::Refuse::None, true, "the login request failed"},
        OfflineCase{"HttpError", devserver::Refuse::Http, false, "the login request failed"},
        OfflineCase{"Code500", devserver::Refuse::Code, false, "refused with code 500"},
        OfflineCase{"NotJson", devserver::Refuse::NotJson, false, "is not JSON"},
        OfflineCase{"Code200WithoutData", devserver::Refuse::NoData, false, "but no data"},
        OfflineCase{"NoLoginPath", devserver::Refuse::NoPath, false, "names no game server"},
        OfflineCase{"EmptyLoginPath", devserver::Refuse::EmptyPath, false, "names no game server"},
        OfflineCase{"LoginPathNotAnAddress", devserver::Refuse::BadPath, false,
                    "not an absolute address"},
        OfflineCase{"AccountIdOutOfRange", devserver::Refuse::HugeNumber, false,
                    "\"accountId\" is out of range"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ConnectionTest, WrongKeyIsRefusedAndStartsOffline) {
    // The configuration is written out here because the key has to differ from the server's. The
    // refusal arrives as a code in the reply and leads to the same offline start as the other
    // failures.
    engine::Json config = {
        {"GameWebSocketBehav",
         {{"m_IsDev", true}, {"t_ServerIP", server->LoginUrl()}, {"m_Key", "not-the-key"}}}};
    ApplyServerConfig(engine(), config);
    socket().LoginSever(kOpenId);
    ASSERT_TRUE(StepUntil([&] { return CountOf("OffLineLogin") >= 1; }));
    EXPECT_EQ(server->loginsAccepted(), 0);
    EXPECT_TRUE(log().Contains("code: 401"));
}

TEST_F(ConnectionTest, ReconnectsAfterMoreThanOneSecondAtTimeScaleZeroWithTheSameGateToken) {
    LogIn();
    // The queue is emptied first so that the index taken next points at the first message
    // dispatched after the reconnect.
    ASSERT_TRUE(StepUntil([&] { return socket().receivedQueueSize() == 0; }));
    std::size_t before = dispatches.size();
    // With game time stopped, only a delay measured in real time can still run out.
    engine().time().SetTimeScale(0);
    server->CloseConnections();
    ASSERT_TRUE(WaitFor([&] { return socket().reconnectPending(); }));
    EXPECT_FALSE(socket().IsConnected());
    // The delay must be exceeded, not just reached: four frames of 0.25 s give exactly 1 s and no
    // attempt, the fifth gives 1.25 s and the second connection.
    for (int i = 0; i < 4; ++i) {
        Frame(0.25);  // 1 s of real time: not more than 1 s yet
    }
    EXPECT_EQ(socket().connectionAttempts(), 1);
    Frame(0.25);
    EXPECT_EQ(socket().connectionAttempts(), 2);
    ASSERT_TRUE(StepUntil([&] { return CountOf("Message2002") == 2; }));
    auto logins = FramesOf(com::proto::LOGIN);
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].connection, 2);
    EXPECT_EQ(logins[1].flag, 1);
    // The reconnect logs in again over the socket with the token from the first HTTP login, so the
    // server sees two LOGIN messages but one login request.
    EXPECT_EQ(BodyAs<com::proto::Msg_2001>(logins[1].body).gatetoken(), server->GateTokens().at(0));
    EXPECT_EQ(server->loginRequests(), 1);  // no new HTTP login
    // Nothing from the first connection came again: the new one's login success is next.
    EXPECT_EQ(dispatches.at(before).key, "Message2002");
    EXPECT_TRUE(log().Contains("连接关闭"));
}

TEST_F(ConnectionTest, HeartbeatEveryThirtySecondsOfRealTimeAtTimeScaleZero) {
    LogIn();
    engine().time().SetTimeScale(0);
    // The heartbeat timer runs from the component's creation; count from a fresh start.
    double since = 0;
    // Times are taken from the log, which is written in the sending frame; the server's view lags
    // by the network. The 100 s limit leaves room for two beats and ends the loop if none comes.
    std::vector<double> sentAt;
    std::size_t last = log().Count("发送协议: 1002");
    ASSERT_EQ(last, 0u);
    while (sentAt.size() < 2 && since < 100) {
        Frame(0.25);
        since += 0.25;
        if (log().Count("发送协议: 1002") > last) {
            last = log().Count("发送协议: 1002");
            sentAt.push_back(since);
        }
    }
    ASSERT_EQ(sentAt.size(), 2u);
    // Times move in steps of 0.25 s, so the two bounds together admit only 30.25 s: the first
    // frame in which more than 30 s have passed.
    EXPECT_GT(sentAt[1] - sentAt[0], 30.0);
    EXPECT_LE(sentAt[1] - sentAt[0], 30.25);
    ASSERT_TRUE(WaitFor([&] { return FramesOf(com::proto::HEART_BEAT).size() == 2; }));
    // The length 5 covers the envelope only: EA 07 is 0x6A + 7 * 128 = 1002, followed by an empty
    // body.
    EXPECT_EQ(Hex(FramesOf(com::proto::HEART_BEAT)[0].raw), "00 00 00 05 00 08 EA 07 12 00");
}

// Once the start has gone offline the connection is over for the run: closed, not reconnected,
// no heartbeat, and nothing that still arrives is handled.
TEST_F(ConnectionTest, GoingOfflineClosesTheConnectionForGood) {
    LogIn();
    // Nothing may be left in the queue, or a message received before going offline could be
    // mistaken for one handled after it.
    ASSERT_TRUE(StepUntil([&] { return socket().receivedQueueSize() == 0; }));
    std::size_t before = dispatches.size();
    socket().GoOffline();
    EXPECT_FALSE(socket().IsConnected());
    EXPECT_TRUE(log().Contains("the game-server connection is closed: the game goes on offline"));
    for (int i = 0; i < 140; ++i) {
        Frame(0.25);  // 35 s: past a reconnect's second and the heartbeat's 30 s
    }
    EXPECT_EQ(socket().connectionAttempts(), 1);
    EXPECT_FALSE(socket().reconnectPending());
    EXPECT_EQ(dispatches.size(), before);
    EXPECT_TRUE(FramesOf(com::proto::HEART_BEAT).empty());
    EXPECT_EQ(server->connectionsAccepted(), 1);
}

TEST_F(ConnectionTest, ALoginReplyAfterGoingOfflineIsIgnored) {
    // The delay holds the reply back until after GoOffline, which is called right behind the
    // login.
    server->SetLoginDelay(std::chrono::milliseconds(200));
    Configure();
    socket().LoginSever(kOpenId);
    socket().GoOffline();
    // The log line proves that the reply did arrive and was dropped; without it the zero counts
    // below could just mean that it was still on its way. The eight frames after it give 2 s for a
    // late connection attempt.
    ASSERT_TRUE(StepUntil([&] { return log().Contains("a login reply after the offline start"); }));
    for (int i = 0; i < 8; ++i) {
        Frame(0.25);
    }
    EXPECT_EQ(server->loginRequests(), 1);
    EXPECT_EQ(socket().connectionAttempts(), 0);
    EXPECT_EQ(server->connectionsAccepted(), 0);
    EXPECT_EQ(CountOf("OffLineLogin"), 0U) << "the start that gave up has gone offline already";
}

TEST_F(ConnectionTest, DeferredSendsWaitForTheConnectionAndGoHalfASecondApart) {
    Configure();
    engine().time().SetTimeScale(0);
    com::proto::Msg_1003 first;
    first.set_values("queued offline");
    // There is no connection yet, so the message stays in the queue and becomes the first to go
    // once the login is through.
    GameWebSocketBehav::SendMessageToQueue(com::proto::COMMAND, first);
    EXPECT_TRUE(log().Contains("m_WebSocketMessageQueque   Enqueue"));
    socket().LoginSever(kOpenId);
    std::vector<int> sentInFrame;
    // Makes sure that b and c are queued once only, in the first loop turn that finds the
    // connection up, behind the message already waiting.
    bool queuedMore = false;
    for (int frame = 1; frame <= 5000 && sentInFrame.size() < 3; ++frame) {
        if (!queuedMore && socket().IsConnected()) {
            queuedMore = true;
            for (const char* text : {"b", "c"}) {
                com::proto::Msg_1003 message;
                message.set_values(text);
                GameWebSocketBehav::SendMessageToQueue(com::proto::COMMAND, message);
            }
        }
        std::size_t before = log().Count("发送协议: 1003");
        Frame(0.25);
        if (log().Count("发送协议: 1003") > before) {
            sentInFrame.push_back(frame);
        }
        // Frame moves the game's clock at once, but the network needs real time; the pause keeps
        // the 5000 frames from running out before the login completes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(sentInFrame.size(), 3u);
    for (std::size_t i = 1; i < sentInFrame.size(); ++i) {
        // Frame numbers turn into seconds at 0.25 s a frame, so two deferred sends must lie at
        // least two frames apart.
        EXPECT_GE((sentInFrame[i] - sentInFrame[i - 1]) * 0.25, 0.5);
    }
    ASSERT_TRUE(WaitFor([&] { return FramesOf(com::proto::COMMAND).size() == 3; }));
    auto commands = FramesOf(com::proto::COMMAND);
    EXPECT_EQ(BodyAs<com::proto::Msg_1003>(commands[0].body).values(), "queued offline");
    EXPECT_EQ(BodyAs<com::proto::Msg_1003>(commands[1].body).values(), "b");
    EXPECT_EQ(BodyAs<com::proto::Msg_1003>(commands[2].body).values(), "c");
}

TEST_F(ConnectionTest, QueuedWhileConnectedGoesOutInTheNextFrame) {
    LogIn();
    com::proto::Msg_1003 message;
    message.set_values("now");
    // With an empty queue and the connection up there is no half second to wait: the next frame
    // sends the message.
    GameWebSocketBehav::SendMessageToQueue(com::proto::COMMAND, message);
    Frame();
    EXPECT_EQ(socket().deferredQueueSize(), 0u);
    EXPECT_EQ(log().Count("发送协议: 1003"), 1u);
}

TEST_F(ConnectionTest, PushTokenGoesOutOnlyWhileConnected) {
    Configure();
    // A token that arrives before the connection is dropped, not queued: only the second one may
    // reach the server.
    SDKEventDispatcher::Instance().Dispatch("UpdatePushToken", std::any(std::string("early-tok")));
    LogIn();
    SDKEventDispatcher::Instance().Dispatch("UpdatePushToken", std::any(std::string("push-tok")));
    ASSERT_TRUE(WaitFor([&] { return FramesOf(com::proto::PUSH_TOKEN_UPDATE).size() == 1; }));
    // One more frame gives a wrongly kept early token the chance to go out before the count is
    // taken.
    Frame(0.25);
    auto pushes = FramesOf(com::proto::PUSH_TOKEN_UPDATE);
    ASSERT_EQ(pushes.size(), 1u);
    auto push = BodyAs<com::proto::Msg_82001>(pushes[0].body);
    EXPECT_EQ(push.token(), "push-tok");
    EXPECT_EQ(push.os(), 0);
    EXPECT_EQ(push.language(), 0);
    // The code is not the argument itself: 0 gives 1, 1 gives 2 and 2 gives 0.
    EXPECT_EQ(GameWebSocketBehav::PushLanguageCode(0), 1);
    EXPECT_EQ(GameWebSocketBehav::PushLanguageCode(1), 2);
    EXPECT_EQ(GameWebSocketBehav::PushLanguageCode(2), 0);
}

TEST_F(ConnectionTest, AHandlerThatFailsEndsOnlyThatFramesStep) {
    Configure();
    SocketDispatcher::Instance().AddEventListener(
        "Message2002", SocketDispatcher::OnActionHandler(
                           [](const Bytes*) { throw std::runtime_error("handler broke"); }));
    socket().LoginSever(kOpenId);
    // The exception costs the rest of that frame's step only; the next queued message is still
    // dispatched in a later frame.
    ASSERT_TRUE(StepUntil([&] { return CountOf("Message3004") == 1; }));
    EXPECT_TRUE(log().Contains("handler broke"));
    Frame();
    // The message had left the queue before its handler threw, so it is not handed out a second
    // time.
    EXPECT_EQ(log().Count("接收协议ID: 2002"), 1u);
}

struct MalformedCase {
    const char* name;
    devserver::Malformed malformed;
};

class MalformedTest : public NetFixture, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedTest, ABrokenFrameIsAConnectionFailure) {
    server->SetMalformed(GetParam().malformed);
    Configure();
    socket().LoginSever(kOpenId);
    ASSERT_TRUE(StepUntil([&] { return socket().connectionAttempts() == 1; }));
    // Runs the connection's completions without stepping a frame, so the one-second reconnect
    // delay cannot run out before the pending state is seen.
    ASSERT_TRUE(WaitFor([&] {
        engine().mainThread().RunPending();
        return socket().reconnectPending();
    }));
    // The broken frame must leave nothing behind in the queue, or the following frame would
    // dispatch it.
    EXPECT_EQ(socket().receivedQueueSize(), 0u);
    Frame();
    EXPECT_TRUE(dispatches.empty());
    EXPECT_TRUE(log().Contains("连接关闭"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTest,
    ::testing::Values(MalformedCase{"BadZip", devserver::Malformed::BadZip},
                      MalformedCase{"NotEnvelope", devserver::Malformed::NotEnvelope},
                      MalformedCase{"NegativeLength", devserver::Malformed::NegativeLength},
                      MalformedCase{"Truncated", devserver::Malformed::Truncated},
                      MalformedCase{"LargerThanTheBuffer", devserver::Malformed::TooLarge}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ConnectionTest, LoginUrlValuesArePercentEncoded) {
    Configure();
    // Blanks and the characters of Base64 in the values; the server decodes them and the
    // signature still checks.
    const std::string openId = "my device+/=1";
    socket().LoginSever(openId);
    ASSERT_TRUE(StepUntil([&] { return CountOf("Message3004") == 1; }));
    auto targets = server->LoginTargets();
    ASSERT_EQ(targets.size(), 1u);
    const std::string& target = targets[0];
    std::string query = target.substr(target.find('?') + 1);
    // Names are letters only, and values hold unreserved characters or percent signs; a raw blank,
    // plus or slash would fail the match.
    EXPECT_TRUE(std::regex_match(query, std::regex("([A-Za-z]+=[A-Za-z0-9._~%-]*&?)+")))
        << "query: " << query;
    // A blank becomes %20 and not a plus sign; + / = become %2B %2F %3D. The closing & shows that
    // the value ends there.
    EXPECT_NE(query.find("openId=my%20device%2B%2F%3D1&"), std::string::npos) << query;
    // The account is looked up by the original text, so this holds only if the server decoded the
    // value back to exactly that.
    EXPECT_EQ(server->AccountIdOf(openId),
              BodyAs<com::proto::Msg_2001>(FramesOf(com::proto::LOGIN).at(0).body).accountid());
}

TEST_F(ConnectionTest, SecretsNeverReachTheLog) {
    LogIn();
    SDKEventDispatcher::Instance().Dispatch("UpdatePushToken",
                                            std::any(std::string("push-secret-tok")));
    GameNetWorkHttp::SendEventLevelPoint(1, 2, 1);
    GameNetWorkHttp::SendEventAdPoint(2, 1);
    // The successful reports must be in before the address is changed below, so that the log
    // covers both outcomes.
    ASSERT_TRUE(StepUntil([&] { return server->Reports().size() == 2; }));
    Frame();
    // Reports that fail, with the token known: an address that cannot be parsed (the shipped
    // start-up scene has an empty one), a refused connection, an HTTP error.
    const std::string failing[] = {"", "not an address", "http://127.0.0.1:1/report",
                                   server->BaseUrl() + "/missing"};
    for (const auto& address : failing) {
        ApplyServerConfig(engine(), {{"GameNetWorkHttp", {{"t_logServerIP", address}}}});
        GameNetWorkHttp::SendEventLevelPoint(1, 2, 1);
        GameNetWorkHttp::SendEventAdPoint(2, 1);
    }
    // Two reports to each of the four addresses make eight errors. Waiting for all of them
    // matters, since the search below covers only what has been logged by then.
    ASSERT_TRUE(StepUntil([&] { return log().Count("NetError") == 2 * std::size(failing); }));
    EXPECT_TRUE(log().Contains("not an absolute address"));
    EXPECT_TRUE(log().Contains("<color=red>HTTP 404"));
    // The login token, as sent and as made.
    std::string target = server->LoginTargets().at(0);
    // Takes everything after "token=", which relies on the token being the last value in the
    // query.
    std::string encoded = target.substr(target.find("token=") + 6);
    std::string token = devserver::PercentDecode(encoded);
    // The login token is listed decoded and percent-encoded, because a logged address would hold
    // the second form and a logged value the first.
    std::vector<std::string> secrets{kKey,
                                     token,
                                     encoded,
                                     server->GateTokens().at(0),
                                     server->LogTokens().at(0),
                                     "push-secret-tok"};
    auto lines = log().Texts();
    // A nearly empty log would pass the search without showing anything.
    ASSERT_GT(lines.size(), 10u);
    for (const auto& secret : secrets) {
        // An empty secret would be found in every line and a very short one could match by chance,
        // so the length is checked first.
        ASSERT_GE(secret.size(), 8u);
        for (const auto& line : lines) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log: " << line;
        }
    }
}

}  // namespace
}  // namespace net_test
