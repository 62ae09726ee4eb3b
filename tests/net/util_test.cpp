/*
 * Checks the text and time helpers, the reader of the login reply, and that the development server
 * builds its login token as those helpers do. Only the timestamp test needs an engine, because
 * GetTimestamp reads the engine's clock. ReadLoginData returns an empty optional for a bad reply
 * and puts the reason in the string passed to it, so a caller has to test the result before using
 * it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "devserver.h"
#include "net/login_data.h"
#include "net/util_tools.h"
#include "support/engine_fixture.h"

namespace net_test {
namespace {

TEST(UtilTools, Md5IsUpperCaseHexAndAbsentForEmpty) {
    EXPECT_EQ(UtilTools::Md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(UtilTools::Md5("frog_1700000000000_key"), UtilTools::Md5("frog_1700000000000_key"));
    // The character is three bytes in UTF-8, but a digest is 16 bytes for input of any length,
    // hence 32 hex digits.
    EXPECT_EQ(UtilTools::Md5("蛙").value().size(), 32u);
    // Empty input gives no value instead of the digest of an empty string, so callers must check
    // before they unwrap it.
    EXPECT_FALSE(UtilTools::Md5("").has_value());
}

TEST(UtilTools, Base64IsStandardWithPadding) {
    // The last case tells the standard alphabet from the URL one: the bytes FB FF split into the
    // six-bit groups 62, 63 and 60, which are "+", "/" and "8", and one "=" fills the block.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(UtilTools::Base64(c.in), c.out) << c.in;
    }
}

TEST(UtilTools, UrlEncodeKeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Pixel 7 Pro", "Pixel%207%20Pro"}, {"ab+/=", "ab%2B%2F%3D"}, {"A-Z.a_z~09", "A-Z.a_z~09"},
        {"a&b?c#d%e", "a%26b%3Fc%23d%25e"}, {"蛙", "%E8%9B%99"},      {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilTools::UrlEncode(c.in), c.out) << c.in;
        // Decoding must give the input back, so a "%" in the text has to be escaped as well.
        EXPECT_EQ(devserver::PercentDecode(UtilTools::UrlEncode(c.in)), c.in);
    }
}

class TimestampTest : public testing_support::EngineFixture {};

TEST_F(TimestampTest, CountsFromTheEpochOnTheEnginesClock) {
    engine().clock().SetFixed(
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'123'456)));
    EXPECT_EQ(UtilTools::GetTimestamp(true), 1'700'000'123'456);
    // Whole seconds: the 456 ms are dropped.
    EXPECT_EQ(UtilTools::GetTimestamp(false), 1'700'000'123);
}

TEST(LoginData, ReadsTheReply) {
    // The accountId is above 4294967295, so it needs 64 bits, and the unknown member "extra" is
    // ignored.
    auto login = ReadLoginData(
        R"({"code":200,"message":"ok","data":{"maintainValue":3,"accountId":12345678901,)"
        R"("gateToken":"g","serverId":7,"loginPath":"ws://h:1/game","extra":1}})");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->code, 200);
    EXPECT_EQ(login->message, "ok");
    ASSERT_TRUE(login->data);
    EXPECT_EQ(login->data->maintainValue, 3);
    EXPECT_EQ(login->data->accountId, 12345678901);
    EXPECT_EQ(login->data->gateToken, "g");
    EXPECT_EQ(login->data->serverId, 7);
    EXPECT_EQ(login->data->loginPath, "ws://h:1/game");

    auto failure = ReadLoginData(R"({"code":500,"message":"down"})");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 500);
    EXPECT_FALSE(failure->data);
}

TEST(LoginData, RejectsWhatIsNotTheExpectedForm) {
    // Values are not converted: "200" in quotes is no code, and a data member that is not an
    // object rejects the whole reply.
    for (const char* text : {"", "ok", "[1,2]", R"({"code":"200"})", R"({"code":200,"data":5})",
                             R"({"code":200,"data":{"accountId":"x"}})", R"({"code":200)"}) {
        std::string error;
        EXPECT_FALSE(ReadLoginData(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(LoginData, RefusesNumbersTheirMembersCannotHold) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Several cases sit one step past a limit: 2147483648 is 2^31, -2147483649 is one below -2^31
    // and 9223372036854775808 is 2^63. 9.3e18 passes the 64-bit limit of about 9.22e18 in exponent
    // form. 1e400 is too large even for a double, and its message names no member.
    for (const Case& c : {
             Case{R"({"code":1e300})", "\"code\" is out of range"},
             Case{R"({"code":-1e300})", "\"code\" is out of range"},
             Case{R"({"code":2147483648})", "\"code\" is out of range"},
             Case{R"({"code":200.5})", "\"code\" is not a whole number"},
             Case{R"({"code":200,"data":{"accountId":1e300}})", "\"accountId\" is out of range"},
             Case{R"({"code":200,"data":{"accountId":9223372036854775808}})",
                  "\"accountId\" is out of range"},
             Case{R"({"code":200,"data":{"accountId":9.3e18}})", "\"accountId\" is out of range"},
             Case{R"({"code":200,"data":{"serverId":-2147483649}})",
                  "\"serverId\" is out of range"},
             Case{R"({"code":200,"data":{"maintainValue":1e400}})",
                  "a number in the reply is out of range"},
         }) {
        std::string error;
        EXPECT_FALSE(ReadLoginData(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // The ends of each range, and whole numbers written with a fraction, still fit.
    auto login = ReadLoginData(
        R"({"code":200.0,"data":{"accountId":-9223372036854775808,"serverId":2147483647,)"
        R"("maintainValue":-2147483648}})");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->code, 200);
    EXPECT_EQ(login->data->accountId, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(login->data->serverId, 2147483647);
    EXPECT_EQ(login->data->maintainValue, -2147483648LL);
    login = ReadLoginData(R"({"code":200,"data":{"accountId":9223372036854775807}})");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->data->accountId, std::numeric_limits<std::int64_t>::max());
}

TEST(DevServer, NeedsAKey) {
    devserver::Options options;
    // The braces matter: with parentheses the statement would declare a variable called options
    // instead of constructing a server.
    EXPECT_THROW(devserver::Server{options}, std::runtime_error);
}

TEST(DevServer, LoginTokenMatchesTheClients) {
    std::string ts = "1700000000000";
    // The key enters only through the digest: MD5 of "dev_<ts>_k" is appended to "dev_<ts>_", and
    // the result is Base64 encoded.
    std::string expected =
        UtilTools::Base64("dev_" + ts + "_" + UtilTools::Md5("dev_" + ts + "_k").value());
    EXPECT_EQ(devserver::MakeLoginToken("dev", 1'700'000'000'000, "k"), expected);
}

}  // namespace
}  // namespace net_test
