/*
 * Checks how ResMgr finds assets by their path under Resources, without the extension, both at
 * once and through a callback. Loading a GameObject template makes a new object in the active
 * scene each time, whereas a text asset is shared between loads. A missing path or a wrong kind
 * gives null.
 */
#include <gmock/gmock.h>

#include "frame/res_mgr.h"
#include "support/engine_fixture.h"

namespace {

class Loader : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        Asset("Scenes/A.json", R"({"objects": []})");
        Asset("Resources/UI/Canvas.json",
              R"({"name": "Canvas", "children": [{"name": "Bot"}, {"name": "Mid"}]})");
        Asset("Resources/Music/Sound/ClickUI.txt", "click");
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
    }
    ResMgr& res() { return ResMgr::Instance(); }
};

TEST_F(Loader, TemplatesAreFreshCopiesOtherAssetsShared) {
    engine::GameObject* first = res().Load<engine::GameObject>("UI/Canvas");
    engine::GameObject* second = res().Load<engine::GameObject>("UI/Canvas");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->transform().Find("Mid"));
    EXPECT_EQ(first->sceneHandle(), world().activeScene());
    EXPECT_EQ(res().Load<engine::TextAsset>("Music/Sound/ClickUI"),
              res().Load<engine::TextAsset>("Music/Sound/ClickUI"));
    EXPECT_EQ(res().Load<engine::GameObject>("Music/Sound/ClickUI"), nullptr);
    EXPECT_EQ(res().Load<engine::TextAsset>("Nothing"), nullptr);
    // The file lies in Music/Sound, so this also shows that LoadAll searches below the folder it
    // is given.
    EXPECT_EQ(res().LoadAll<engine::TextAsset>("Music").size(), 1U);
}

TEST_F(Loader, AsyncCallbackComesOnceInALaterFrame) {
    std::vector<engine::GameObject*> copies;
    int missing = 0;
    int wrongKind = 0;
    res().LoadAsync<engine::GameObject>("UI/Canvas",
                                        [&](engine::GameObject* o) { copies.push_back(o); });
    // Made while the first request for the same path is still pending: each must end with a copy
    // of its own.
    res().LoadAsync<engine::GameObject>("UI/Canvas",
                                        [&](engine::GameObject* o) { copies.push_back(o); });
    // Null adds 1 and a result adds 100, so a total of exactly 1 proves both that the callback ran
    // once and that it got null.
    res().LoadAsync<engine::TextAsset>(
        "UI/Nothing", [&](std::shared_ptr<engine::TextAsset> t) { missing += t ? 100 : 1; });
    res().LoadAsync<engine::TextAsset>(
        "UI/Canvas", [&](std::shared_ptr<engine::TextAsset> t) { wrongKind += t ? 100 : 1; });
    EXPECT_TRUE(copies.empty()) << "never inside the call";
    // Taken before any frame runs, so the growth measured later comes from the asynchronous loads
    // alone.
    std::size_t objectsBefore = world().ObjectCount();
    Step(3);
    ASSERT_EQ(copies.size(), 2U);
    EXPECT_TRUE(copies[0] && copies[1]);
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(wrongKind, 1);
    // Two canvases of three objects each, and no stray copy for the wrong-kind request.
    EXPECT_EQ(world().ObjectCount(), objectsBefore + 6);
}

}  // namespace
