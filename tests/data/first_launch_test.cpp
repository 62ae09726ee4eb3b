/*
 * Launches the data layer once on the shipped assets and then checks the files it leaves in the
 * data folder. Launch runs a few frames and shuts the engine down, and the tests read the records
 * back through the same parsers the game has. One test starts from an empty folder, the other from
 * a progress file that is not JSON.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "data/global_mgr.h"
#include "data/player_data_mgr.h"
#include "data/register_data.h"
#include "data/save_data.h"
#include "engine/core/files.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// The game's own assets folder and an empty data folder, with the store started the way the
// start-up scene starts it: its persistent GlobalMgr, then the progress store.
class FirstLaunch : public testing_support::EngineFixture {
  protected:
    // Set before the first use of engine(), so that the run reads the game's own tables.
    void SetUp() override { options.assetsDir = PONDHOP_SOURCE_ASSETS; }
    void Launch() {
        RegisterDataComponents(engine().components());
        engine::CreateGameObject("GlobalMgr").AddComponent<GlobalMgr>();
        PlayerDataMgr::Instance();
        Step(3);
        Shutdown();
    }
    std::string Read(const char* name) const {
        return engine::ReadFile(dataDir() / name).value_or("<missing>");
    }
};

TEST_F(FirstLaunch, LeavesNewRecordsWithLevelOneAndTheFirstRunFlag) {
    Launch();
    auto progress = ParseSaveData(Read("SaveData.json"));
    ASSERT_TRUE(progress) << Read("SaveData.json");
    EXPECT_EQ(progress->starAmount, 0);
    EXPECT_FALSE(progress->completeTuto);
    EXPECT_EQ(progress->playingLevelID, 1);
    EXPECT_THAT(progress->unlockedLevels, ElementsAre(1));
    EXPECT_TRUE(progress->completeLevels.empty());
    auto settings = ParseSettings(Read("SettingsData.json"));
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->musicIsOn && settings->sfxIsOn && settings->vibrationIsOn);
    EXPECT_FALSE(log().Contains("not saved"));
    // A new engine on the same folders has to read the flag from storage. The default of -1
    // differs from the expected 1, so a flag that was never stored fails.
    Restart();
    EXPECT_EQ(engine().prefs().GetInt("FirstEnterGame", -1), 1) << "stored";
}

TEST_F(FirstLaunch, AGarbageProgressFileIsKeptAsideAndPlayGoesOn) {
    const std::string garbage = "\x89PNG this was never a progress file";
    std::ofstream(dataDir() / "SaveData.json", std::ios::binary) << garbage;
    Launch();
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dataDir())) {
        // Only the start of the name is matched, as the rest is not fixed by this test.
        if (entry.path().filename().string().starts_with("SaveData.json.corrupt-")) {
            aside.push_back(entry.path());
        }
    }
    // Must stop the test on a wrong count, because aside[0] is read next.
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_EQ(engine::ReadFile(aside[0]), garbage);
    EXPECT_TRUE(log().Contains("progress file " + (dataDir() / "SaveData.json").string() +
                               " cannot be parsed (parse error at line 1, column 1"));
    // The original name now holds a fresh record with level 1 unlocked, while the unreadable bytes
    // survive unchanged in the file set aside.
    auto progress = ParseSaveData(Read("SaveData.json"));
    ASSERT_TRUE(progress);
    EXPECT_THAT(progress->unlockedLevels, ElementsAre(1));
}

}  // namespace
