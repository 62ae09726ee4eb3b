/*
 * Checks how files under Resources are found and loaded. The fixture lays out a small tree, and
 * the tests ask the store for assets by path and kind, by folder, and by a request that finishes a
 * frame later.
 */
#include <gtest/gtest.h>

#include "engine/core/content_tree.h"
#include "support/engine_fixture.h"

namespace {

class Resources : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        Asset("Resources/UI/Canvas.json", R"({"name": "Canvas"})");
        // Shares the address UI/Canvas with the prefab above, so only the kind asked for tells the
        // two apart.
        Asset("Resources/UI/Canvas.txt", "same name, another kind");
        Asset("Resources/Music/Sound/ClickUI.txt", "click");
        Asset("Resources/Music/BK/BGM.txt", "music");
        Asset("Resources/Notes/readme", "no suffix, not a resource");
    }
    engine::ResourceStore& store() { return engine().resources(); }
};

TEST_F(Resources, AddressedByPathWithoutExtensionAndKind) {
    EXPECT_TRUE(store().Exists("UI/Canvas"));
    EXPECT_TRUE(store().Get<engine::Prefab>("UI/Canvas"));
    auto text = store().Get<engine::TextAsset>("UI/Canvas");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "same name, another kind");
    EXPECT_EQ(text->resourcePath(), "UI/Canvas");
    EXPECT_FALSE(store().Get<engine::TextAsset>("UI/Nothing"));
    EXPECT_FALSE(store().Exists("Notes/readme"));
    // Shared: the same asset each time.
    EXPECT_EQ(store().Get<engine::TextAsset>("Music/Sound/ClickUI"),
              store().Get<engine::TextAsset>("Music/Sound/ClickUI"));
}

TEST_F(Resources, AllUnderAFolder) {
    // Both files lie in folders further down, Music/Sound and Music/BK, so the search goes through
    // subfolders.
    EXPECT_EQ(store().GetAll("Music").size(), 2U);
    EXPECT_EQ(store().GetAll("Music/Sound/").size(), 1U);
    EXPECT_EQ(store().GetAll("Mus").size(), 0U) << "a folder, not a name prefix";
}

TEST_F(Resources, AsyncRequestCompletesInTheNextFrame) {
    auto request = store().GetAsync<engine::TextAsset>("Music/BK/BGM");
    auto missing = store().GetAsync<engine::TextAsset>("Music/BK/None");
    // Not done even though the file is there: a caller can rely on at least one frame passing.
    EXPECT_FALSE(request->isDone());
    Step();
    EXPECT_TRUE(request->isDone());
    ASSERT_TRUE(request->asset());
    // A missing asset also completes the request, with an empty result, so code waiting on
    // isDone() does not wait forever.
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->asset());
}

}  // namespace
