/*
 * Checks how server settings reach the engine's components, both from JSON in memory through
 * ApplyServerConfig and from disk through ReadServerConfig. The fixture loads a scene that already
 * holds one of the two configured components, so the tests cover both setting an existing
 * component and creating an absent one. The failure cases require messages that identify the
 * faulty entry or file without repeating the configured value, since a login key may be among
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/content_error.h"
#include "engine/core/fields.h"
#include "net_fixture.h"

namespace net_test {
namespace {

class ServerConfigTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // The object is called "Net", unlike its component type, so a test can tell this component
        // from one that ApplyServerConfig creates. Types are registered before the load because
        // the scene refers to one by name.
        Asset("Scenes/Init.json",
              R"({"objects": [{"name": "Net", "components": [{"type": "GameWebSocketBehav"}]}]})");
        RegisterNetComponents(engine().components());
        ASSERT_TRUE(engine().scenes().LoadNow("Init"));
    }
    std::filesystem::path Write(const std::string& text) {
        auto path = dataDir() / "server.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Each call replaces the previous server.json.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ServerConfigTest, SetsFieldsOnTheScenesComponentAndMakesAMissingOne) {
    ApplyServerConfig(engine(), {{"GameWebSocketBehav",
                                  {{"m_IsDev", true}, {"t_ServerIP", "http://127.0.0.1:9/login"}}},
                                 {"GameNetWorkHttp", {{"t_logServerIP", "http://x/report"}}}});
    auto sockets = engine().world().FindObjectsOfType<GameWebSocketBehav>();
    ASSERT_EQ(sockets.size(), 1u);
    EXPECT_EQ(sockets[0]->gameObject().name(), "Net");
    // ServerIP() yields t_ServerIP here because the same config sets m_IsDev to true.
    EXPECT_EQ(sockets[0]->ServerIP(), "http://127.0.0.1:9/login");
    auto reporters = engine().world().FindObjectsOfType<GameNetWorkHttp>();
    ASSERT_EQ(reporters.size(), 1u);
    // No scene object carried this component, so it was made on an object named after its type.
    EXPECT_EQ(reporters[0]->gameObject().name(), "GameNetWorkHttp");
    EXPECT_EQ(reporters[0]->LogServerIP(), "");  // IsDev stays false: the release address
    // Both survive a scene change.
    ASSERT_TRUE(engine().scenes().LoadNow("Init"));
    EXPECT_EQ(engine().world().FindObjectsOfType<GameNetWorkHttp>().size(), 1u);
}

TEST_F(ServerConfigTest, BadEntriesAreClearErrorsThatNeverQuoteTheValue) {
    struct Case {
        engine::Json config;
        const char* says;
    } cases[] = {
        {engine::Json::array(), "expected a JSON object"},
        {{{"GameWebSocketBehav", "secret-value-1"}}, "must be an object"},
        {{{"NoSuchThing", {{"m_Key", "secret-value-1"}}}}, "no component type \"NoSuchThing\""},
        {{{"GameWebSocketBehav", {{"m_Nope", "secret-value-1"}}}}, "no field \"m_Nope\""},
        {{{"GameWebSocketBehav", {{"m_Key", 5}}}}, "m_Key has a value of the wrong kind"},
        {{{"GameWebSocketBehav", {{"m_IsDev", "secret-value-1"}}}}, "wrong kind"},
    };
    for (const auto& c : cases) {
        try {
            ApplyServerConfig(engine(), c.config);
            // This failure is non-fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.config.dump();
        } catch (const engine::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_EQ(what.find("secret-value-1"), std::string::npos) << what;
        }
    }
}

TEST_F(ServerConfigTest, ReadsTheFileAndNamesItInErrors) {
    auto good = Write(R"({"GameWebSocketBehav": {"m_Key": "k"}})");
    EXPECT_EQ(ReadServerConfig(good)["GameWebSocketBehav"]["m_Key"], "k");
    // In order: JSON cut off before its closing braces, a root that is not an object, and a
    // component entry that is a string.
    for (const char* text : {R"({"GameWebSocketBehav": {"m_Key": "secret-value-1")", "[]",
                             R"({"GameWebSocketBehav": "secret-value-1"})"}) {
        auto path = Write(text);
        try {
            ReadServerConfig(path);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(path.string()), std::string::npos) << what;
            EXPECT_EQ(what.find("secret-value-1"), std::string::npos) << what;
        }
    }
    EXPECT_THROW(ReadServerConfig(dataDir() / "absent.json"), std::runtime_error);
}

}  // namespace
}  // namespace net_test
