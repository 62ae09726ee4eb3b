/*
 * Sends the game's event reports to a development server on a loopback port and checks the query
 * strings that arrive there. A test sets the addresses or logs in through the fixture, calls a
 * static sender on GameNetWorkHttp, then steps frames until the server has recorded enough
 * reports, since a report does not arrive within the call. The player, channel and token in a
 * report come from messages dispatched earlier, so the order of login, dispatch and send decides
 * the expected text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "net/login.pb.h"
#include "net/player.pb.h"
#include "net/protobuf_helper.h"
#include "net_fixture.h"

namespace net_test {
namespace {

class ReportTest : public NetFixture {
  protected:
    // The reports' query parameters, in arrival order.
    std::vector<nlohmann::json> Queries() const {
        std::vector<nlohmann::json> out;
        for (const auto& line : server->Reports()) {
            out.push_back(nlohmann::json::parse(line)["query"]);
        }
        return out;
    }
    // The count covers the whole test, so the second report is awaited with 2. False means that
    // the wait gave up.
    bool ReportsArrive(std::size_t count) {
        return StepUntil([&] { return server->Reports().size() >= count; });
    }
    // Takes the last recorded report, so one must have arrived: call it after ReportsArrive.
    std::string LastTarget() const {
        return nlohmann::json::parse(server->Reports().back())["target"].get<std::string>();
    }
};

TEST_F(ReportTest, BeforeAnyLoginReportsCarryTheInitialIdentity) {
    Configure();
    GameNetWorkHttp::SendEventLoadGame(1);
    ASSERT_TRUE(ReportsArrive(1));
    EXPECT_EQ(LastTarget(), "/report?cmd=addLoading&type=1&channel=2");

    GameNetWorkHttp::SendEventLevelPoint(4, 2, 1);
    ASSERT_TRUE(ReportsArrive(2));
    EXPECT_EQ(LastTarget(), "/report?cmd=addLevels&id=4&type=2&channel=2&count=1&token=null");
    // The level report logs its address without the token's value.
    EXPECT_TRUE(log().Contains(server->ReportUrl() +
                               "?cmd=addLevels&id=4&type=2&channel=2&count=1&token="));

    GameNetWorkHttp::SendEventAdPoint(3, 1);
    ASSERT_TRUE(ReportsArrive(3));
    EXPECT_EQ(LastTarget(),
              "/report?cmd=addAdRecord&id=3&type=1&serverId=0&openId=&playerId=0&operatorId=1"
              "&regTime=0&isInternal=0&channel=2&token=null");
    // Each callback logs the reply.
    EXPECT_TRUE(StepUntil([&] { return log().Count("ok") == 3; }));
}

TEST_F(ReportTest, AfterLoginReportsCarryThePlayerAndTheFirstLogToken) {
    LogIn();
    GameNetWorkHttp::SendEventAdPoint(2, 1);
    ASSERT_TRUE(ReportsArrive(1));
    auto q = Queries().back();
    std::int64_t id = server->AccountIdOf(kOpenId);
    // 2^32 is 4294967296, so this id needs more than 32 bits, and the playerId check below would
    // fail if it had been narrowed on the way.
    EXPECT_GT(id, std::int64_t{1} << 32);
    EXPECT_EQ(q["playerId"], std::to_string(id));
    EXPECT_EQ(q["openId"], kOpenId);
    EXPECT_EQ(q["serverId"], "1");
    EXPECT_EQ(q["isInternal"], "1");
    EXPECT_EQ(q["channel"], "2");
    EXPECT_EQ(q["operatorId"], "1");
    // A reporter that has seen no login sends regTime=0, so another value shows that the login's
    // was copied.
    EXPECT_NE(q["regTime"], "0");
    EXPECT_EQ(q["token"], server->LogTokens().at(0));
    EXPECT_TRUE(log().Contains("玩家登入成功"));

    // A later log token changes nothing.
    com::proto::Msg_3004_ later;
    later.set_logtoken("later-token");
    auto bytes = ProtobufHelper::ToBytes(later);
    SocketDispatcher::Instance().Dispatch("Message3004", &bytes);
    GameNetWorkHttp::SendEventLevelPoint(1, 3, 12);
    ASSERT_TRUE(ReportsArrive(2));
    EXPECT_EQ(Queries().back()["token"], server->LogTokens().at(0));
    EXPECT_EQ(Queries().back()["count"], "12");
}

TEST_F(ReportTest, LoginSuccessWithoutPlayerFieldsCopiesTheSchemaDefaults) {
    Configure();
    com::proto::Msg_2002_ success;
    // The other player fields stay unset. They read as -1 and still overwrite the initial
    // identity: channel goes from 2 to -1 and serverId from 0 to -1. The token stays null because
    // no Message3004 is dispatched.
    success.mutable_logindata()->mutable_player()->set_openid("abc");
    auto bytes = ProtobufHelper::ToBytes(success);
    SocketDispatcher::Instance().Dispatch("Message2002", &bytes);
    GameNetWorkHttp::SendEventAdPoint(2, 1);
    ASSERT_TRUE(ReportsArrive(1));
    EXPECT_EQ(LastTarget(),
              "/report?cmd=addAdRecord&id=2&type=1&serverId=-1&openId=abc&playerId=-1"
              "&operatorId=1&regTime=-1&isInternal=-1&channel=-1&token=null");
}

TEST_F(ReportTest, AFailedReportLogsTwoRedLinesAndNetError) {
    Configure({}, server->BaseUrl() + "/missing");
    GameNetWorkHttp::SendEventLevelPoint(1, 6, 1);
    ASSERT_TRUE(StepUntil([&] { return log().Contains("NetError"); }));
    EXPECT_TRUE(
        log().Contains("<color=red>" + server->BaseUrl() +
                       "/missing?cmd=addLevels&id=1&type=6&channel=2&count=1&token=" + "</color>"));
    EXPECT_TRUE(log().Contains("<color=red>HTTP 404"));
    EXPECT_EQ(log().Count("NetError"), 1u);
}

// Configure is not called here, because applying the settings would already create the reporter
// that this test wants the send to create.
TEST_F(ReportTest, TheFirstReportMakesTheReporterWhenTheSceneHasNone) {
    GameNetWorkHttp::SendEventLoadGame(2);
    auto all = engine().world().FindObjectsOfType<GameNetWorkHttp>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->gameObject().name(), "GameNetWorkHttp");
    EXPECT_EQ(all[0]->LogServerIP(), "");  // release address, empty unless configured
}

TEST_F(ReportTest, HugeServerTextsReachTheLogCutToAFewHundredBytes) {
    const std::size_t huge = std::size_t{1} << 20;
    const std::string length = "... (" + std::to_string(huge) + " bytes)";
    // Has to come before LogIn, as the login reply's message is one of the lengthened texts.
    server->SetLongTexts(huge);
    LogIn();
    GameNetWorkHttp::SendEventLevelPoint(1, 2, 1);
    // The report's reply is all 'r', the login reply's message all 'm'.
    auto cut = [&](const std::string& start) {
        // A line must match at both ends: the start shows which text it is, and the suffix, here
        // "... (1048576 bytes)", shows that it was shortened and how long it had been.
        for (const auto& line : log().Texts()) {
            if (line.starts_with(start) && line.ends_with(length)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(StepUntil([&] { return cut("rrrrrrrr"); }));
    EXPECT_TRUE(cut("message: mmmmmmmm"));
    for (const auto& line : log().Texts()) {
        EXPECT_LT(line.size(), 400U) << line.substr(0, 80);
    }
}

}  // namespace
}  // namespace net_test
