#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/core/files.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class PrefsTest : public testing_support::EngineFixture {
  protected:
    engine::Prefs& prefs() { return engine().prefs(); }
    fs::path file() { return dataDir() / "prefs.json"; }
};

TEST_F(PrefsTest, ValuesSurviveARestartByKind) {
    prefs().SetInt("FirstEnterGame", 1);
    prefs().SetFloat("Volume", 0.5F);
    prefs().SetString("Fatigue2026-12-23", "3");
    Step();  // written at the end of the frame
    EXPECT_TRUE(fs::exists(file()));
    Restart();
    EXPECT_EQ(prefs().GetInt("FirstEnterGame"), 1);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Volume"), 0.5F);
    EXPECT_EQ(prefs().GetString("Fatigue2026-12-23"), "3");
    // Asked as another kind, a key reads as the fallback.
    EXPECT_EQ(prefs().GetInt("Volume", -1), -1);
    EXPECT_EQ(prefs().GetString("Missing", "none"), "none");
    prefs().DeleteKey("Volume");
    EXPECT_FALSE(prefs().HasKey("Volume"));
    prefs().DeleteAll();
    Restart();
    EXPECT_FALSE(prefs().HasKey("FirstEnterGame"));
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndPlayGoesOn) {
    std::ofstream(file()) << "{ not json";
    EXPECT_EQ(prefs().GetInt("FirstEnterGame", 7), 7);
    EXPECT_TRUE(log().Contains("preferences file"));
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dataDir())) {
        kept |= entry.path().filename().string().starts_with("prefs.json.corrupt-");
    }
    EXPECT_TRUE(kept);
    prefs().SetInt("FirstEnterGame", 1);
    prefs().Save();
    Restart();
    EXPECT_EQ(prefs().GetInt("FirstEnterGame"), 1);
}

TEST(AtomicWrite, ReplacesWholeAndLeavesNoTemporary) {
    testing_support::TempDir dir;
    fs::path target = dir.path() / "sub" / "SaveData.json";
    ASSERT_TRUE(engine::WriteFileAtomic(target, "first"));
    ASSERT_TRUE(engine::WriteFileAtomic(target, "second"));
    EXPECT_EQ(engine::ReadFile(target).value_or(""), "second");
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

TEST(AtomicWrite, FailureReportsAndKeepsTheOldFile) {
    testing_support::TempDir dir;
    fs::path target = dir.path() / "SaveData.json";
    ASSERT_TRUE(engine::WriteFileAtomic(target, "good"));
    // A folder where the temporary file must go makes the write fail.
    fs::create_directory(target.string() + ".tmp");
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomic(target, "bad", &error));
    EXPECT_THAT(error, HasSubstr("cannot create"));
    EXPECT_EQ(engine::ReadFile(target).value_or(""), "good");
}

}  // namespace
