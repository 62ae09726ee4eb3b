/*
 * Checks what the store of progress, settings and energy writes, and what a start does with files
 * that are missing, damaged or impossible to write. A typical test changes the store, relaunches,
 * and compares both the record in memory and the file parsed again from disk. Files are damaged
 * only between Shutdown and Relaunch, so that the running game cannot write over them. The derived
 * fixtures prepare a special data folder or asset before the game starts, and the last one covers
 * GlobalMgr, music and events.
 */
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>

#include "data/data_mgr.h"
#include "data/global_mgr.h"
#include "data/player_data_mgr.h"
#include "data_fixture.h"
#include "engine/audio/audio_system.h"
#include "frame/music_mgr.h"
#include "frame/sdk_event_dispatcher.h"
#include "support/damaged_file.h"
#include "support/wav_bytes.h"

namespace {

using namespace std::chrono;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Takes all five members, so each comparison covers the whole record and a side effect on any
// member shows up.
SaveData Record(std::int32_t stars, bool tuto, std::int32_t playing,
                std::vector<std::int32_t> unlocked, std::vector<std::int32_t> complete) {
    SaveData r;
    r.starAmount = stars;
    r.completeTuto = tuto;
    r.playingLevelID = playing;
    r.unlockedLevels = std::move(unlocked);
    r.completeLevels = std::move(complete);
    return r;
}

class Store : public data_test::DataFixture {
  protected:
    // Tests ask again after a Relaunch and do not keep a reference from the run before.
    PlayerDataMgr& store() { return PlayerDataMgr::Instance(); }

    // The progress and settings files as they are on the disk now.
    SaveData SavedProgress() const {
        auto record = ParseSaveData(ReadData("SaveData.json"));
        EXPECT_TRUE(record) << ReadData("SaveData.json");
        // EXPECT does not end the test, so an unreadable file yields a default record here instead
        // of an access to an empty optional.
        return record.value_or(SaveData{});
    }
    Setttings SavedSettings() const {
        auto record = ParseSettings(ReadData("SettingsData.json"));
        EXPECT_TRUE(record) << ReadData("SettingsData.json");
        return record.value_or(Setttings{});
    }

    // Counts change notifications, which follow every progress write.
    int& CountChanges() {
        // The result refers to a member, so a test can set it back to zero between steps. Each
        // call adds one more listener, so a second call in the same run would count every change
        // twice.
        changes_ = 0;
        store().AddUpdateListener([this] { ++changes_; });
        return changes_;
    }

    // What the level controller does when the playing level is won.
    void Win() {
        PlayerDataMgr& s = store();
        s.saveData.completeTuto = true;
        auto& complete = s.saveData.completeLevels;
        if (std::find(complete.begin(), complete.end(), s.PlayingLevelID()) == complete.end()) {
            // Changing the list directly writes nothing; the AddStar that follows stores the whole
            // record, the tutorial flag included. A level won before earns no star and is just
            // written again.
            complete.push_back(s.PlayingLevelID());
            s.AddStar(1);
        } else {
            s.SaveData();
        }
        // The playing level must move on first, because the next line unlocks whatever level is
        // then being played. On the last level neither call changes anything.
        s.AddLevelID();
        s.UnlockLevel(s.PlayingLevelID());
    }
    // What the HUD does when the level is skipped.
    void Skip() {
        // The same two steps as after a win, but without a star, a completed level or the tutorial
        // flag.
        store().AddLevelID();
        store().UnlockLevel(store().PlayingLevelID());
    }

  private:
    int changes_ = 0;
};

TEST_F(Store, FirstRunWritesNewRecordsWithLevelOneAndStoresTheFirstRunFlag) {
    PlayerDataMgr& s = store();
    EXPECT_TRUE(s.FirstEnterGame());
    EXPECT_EQ(s.DailyFatigue(), 5);
    EXPECT_EQ(s.saveData, Record(0, false, 1, {1}, {}));
    EXPECT_EQ(SavedProgress(), Record(0, false, 1, {1}, {}));
    EXPECT_EQ(SavedSettings(), Setttings{});
    EXPECT_EQ(MusicMgr::Instance().BkVolume(), 1.0F);
    EXPECT_EQ(MusicMgr::Instance().SoundVolume(), 1.0F);
    // Members in their fixed order, indented.
    std::string text = ReadData("SaveData.json");
    std::vector<std::size_t> at;
    for (const char* member :
         {"starAmount", "completeTuto", "playingLevelID", "unlockedLevels", "completeLevels"}) {
        // The line break and four spaces in the pattern make it match a member at the start of its
        // line, not the name somewhere else.
        at.push_back(text.find(std::string("\n    \"") + member + "\""));
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
    // If no member were found, all positions would be npos and would pass as sorted; this rules
    // that out.
    EXPECT_NE(at.front(), std::string::npos) << text;
    EXPECT_EQ(
        ReadData("SettingsData.json"),
        "{\n    \"musicIsOn\": true,\n    \"sfxIsOn\": true,\n    \"vibrationIsOn\": true\n}\n");
    Shutdown();  // the preferences are written at the latest when the run ends
    std::string prefs = ReadData("prefs.json");
    EXPECT_THAT(prefs, HasSubstr("\"FirstEnterGame\""));
    Relaunch();
    // The default of -1 tells a flag that was stored as 1 from one that is missing.
    EXPECT_EQ(engine().prefs().GetInt("FirstEnterGame", -1), 1);
    EXPECT_TRUE(store().FirstEnterGame());
}

TEST_F(Store, ALaterRunReadsTheFilesAndTheFlagBack) {
    store().SaveFirstEnterGame(false);
    store().SaveSettingData(false, true, false);
    store().SetPlayingLevel(1);
    Relaunch();
    PlayerDataMgr& s = store();
    EXPECT_FALSE(s.FirstEnterGame());
    EXPECT_FALSE(s.setttings.musicIsOn);
    EXPECT_TRUE(s.setttings.sfxIsOn);
    EXPECT_FALSE(s.setttings.vibrationIsOn);
    // Each switch drives its own volume: music off gives 0 while sound effects stay at 1.
    EXPECT_EQ(MusicMgr::Instance().BkVolume(), 0.0F);
    EXPECT_EQ(MusicMgr::Instance().SoundVolume(), 1.0F);
    EXPECT_EQ(s.saveData, Record(0, false, 1, {1}, {}));
}

TEST_F(Store, UnlockingTakesOnlyNewIdsOfTheLevelTable) {
    int& changes = CountChanges();
    // Level 1 is unlocked already, and 99 and 0 are not in the level table, so none of the three
    // causes a write.
    store().UnlockLevel(1);
    store().UnlockLevel(99);
    store().UnlockLevel(0);
    EXPECT_EQ(changes, 0) << "nothing written";
    // Levels need not be unlocked in sequence: 3 is accepted while 2 stays locked.
    store().UnlockLevel(3);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(store().IsUnlockLevel(3));
    EXPECT_FALSE(store().IsUnlockLevel(2));
    EXPECT_THAT(store().UnlockedLevels(), ElementsAre(1, 3));
    EXPECT_EQ(SavedProgress().unlockedLevels, std::vector<std::int32_t>({1, 3}));
}

TEST_F(Store, WinningTwiceEarnsOneStarAndTheLastLevelGoesNoFurther) {
    int& changes = CountChanges();
    Win();
    EXPECT_EQ(SavedProgress(), Record(1, true, 2, {1, 2}, {1}));
    store().SetPlayingLevel(1);
    // SetPlayingLevel has just written the record and notified, so the count starts again here.
    changes = 0;
    Win();
    // Win may write several times, so only the lower bound is checked.
    EXPECT_GE(changes, 1) << "the record is written again";
    // Winning level 1 again leaves one star and one completed entry, and moves play on to level 2
    // as before.
    EXPECT_EQ(SavedProgress(), Record(1, true, 2, {1, 2}, {1}));
    Win();
    EXPECT_EQ(SavedProgress(), Record(2, true, 3, {1, 2, 3}, {1, 2}));
    Win();  // level 3 is the last
    // The last win still earns its star, but there is no level 4 to play or unlock.
    EXPECT_EQ(SavedProgress(), Record(3, true, 3, {1, 2, 3}, {1, 2, 3}));
    changes = 0;
    store().AddLevelID();
    store().UnlockLevel(store().PlayingLevelID());
    EXPECT_EQ(changes, 0) << "nothing written after the last level";
}

TEST_F(Store, SkippingMovesOnWithoutAWinOrAStar) {
    Skip();
    EXPECT_EQ(SavedProgress(), Record(0, false, 2, {1, 2}, {}));
    Skip();
    // The third skip starts from level 3, the last one, and leaves the record as it was.
    Skip();
    EXPECT_EQ(SavedProgress(), Record(0, false, 3, {1, 2, 3}, {}));
}

TEST_F(Store, TheEnergyCounterStaysBetweenZeroAndFiveWhenGrantedButNotWhenSpent) {
    int& changes = CountChanges();
    store().ObtainFP(2);
    EXPECT_EQ(changes, 0) << "full: nothing changes";
    store().CostFP(1);
    EXPECT_EQ(store().DailyFatigue(), 4);
    // 4 plus 2 would be 6 and is held at 5.
    store().ObtainFP(2);
    EXPECT_EQ(store().DailyFatigue(), 5);
    // Spending has no lower limit: 5 minus 7 leaves -2, which is not enough even for a cost of 0.
    store().CostFP(7);
    EXPECT_EQ(store().DailyFatigue(), -2);
    EXPECT_FALSE(store().FpIsEnough(0));
    // A negative grant is limited as well: -2 minus 10 ends at 0, not -12.
    store().ObtainFP(-10);
    EXPECT_EQ(store().DailyFatigue(), 0);
    EXPECT_TRUE(store().FpIsEnough(0));
    // Two costs and two grants changed the value; the grant on a full counter did not notify.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(engine().prefs().GetInt(PlayerDataMgr::FatigueKey(), -1), 0);
}

TEST_F(Store, TheEnergyCounterStartsAgainEachDayAndOldDaysStayUntouched) {
    constexpr auto kDay1 = sys_days{year{2025} / 6 / 1} + hours{12};
    engine().clock().SetFixed(kDay1);
    // The key carries the local date, so three moments 24 hours apart give three separate
    // counters.
    std::string day1 = "Fatigue" + engine::FormatLocalDate(kDay1);
    std::string day2 = "Fatigue" + engine::FormatLocalDate(kDay1 + hours{24});
    std::string day3 = "Fatigue" + engine::FormatLocalDate(kDay1 + hours{48});
    store().CostFP(3);
    EXPECT_EQ(engine().prefs().GetInt(day1, -1), 2);
    Shutdown();
    // The relaunch is done in two steps so that the clock can be moved in between and the start
    // already sees the second day.
    Restart();
    engine().clock().SetFixed(kDay1 + hours{24});
    Start();
    EXPECT_EQ(store().DailyFatigue(), 5) << "a new day";
    EXPECT_EQ(engine().prefs().GetInt(day1, -1), 2);
    // The day changes while the game runs: the next change goes under the new day's key.
    engine().clock().SetFixed(kDay1 + hours{48});
    store().CostFP(1);
    // The count in memory carries over midnight: it was 5, the cost of 1 makes it 4, and that goes
    // under the third day's key.
    EXPECT_EQ(engine().prefs().GetInt(day3, -1), 4);
    // Starting on the second day showed 5 without storing it, so reading gives the default of -1.
    EXPECT_EQ(engine().prefs().GetInt(day2, -1), -1) << "nothing changed on that day";
    EXPECT_EQ(engine().prefs().GetInt(day1, -1), 2);
}

TEST_F(Store, SettingsAreWrittenWithoutPreferencesOrListeners) {
    int& changes = CountChanges();
    // Lets pending preferences of the first run be written, so that a dirty flag seen later could
    // only come from saving the settings.
    Step();
    ASSERT_FALSE(engine().prefs().dirty());
    store().SaveSettingData(false, false, true);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(engine().prefs().dirty());
    Setttings expected;
    expected.musicIsOn = false;
    expected.sfxIsOn = false;
    EXPECT_EQ(SavedSettings(), expected);
}

TEST_F(Store, DeletingTheProgressFileKeepsTheRecordInMemoryForTheNextWrite) {
    store().UnlockLevel(2);
    PlayerDataMgr::DeleteSaveData();
    EXPECT_FALSE(std::filesystem::exists(DataFile("SaveData.json")));
    EXPECT_THAT(store().UnlockedLevels(), ElementsAre(1, 2));
    // The file is gone, so this write must build it anew from memory, with the level unlocked
    // before the deletion.
    store().SetPlayingLevel(2);
    EXPECT_EQ(SavedProgress(), Record(0, false, 2, {1, 2}, {}));
}

TEST_F(Store, ListenersRunInOrderAndTheLastRegistrationIsRemovedFirst) {
    std::vector<int> calls;
    // engine::Action is used because removal has to recognise a listener, and two std::function
    // objects cannot be compared.
    engine::Action first = [&] { calls.push_back(1); };
    engine::Action second = [&] { calls.push_back(2); };
    store().AddUpdateListener(first);
    store().AddUpdateListener(second);
    store().AddUpdateListener(first);
    store().SaveFirstEnterGame(false);
    EXPECT_THAT(calls, ElementsAre(1, 2, 1));
    calls.clear();
    // The list is first, second, first. Removing first takes the later entry, which leaves 1, 2;
    // dropping the earlier one would leave 2, 1.
    store().RemoveUpDateListener(first);
    store().AddStar(2);
    EXPECT_THAT(calls, ElementsAre(1, 2));
    EXPECT_EQ(store().StarAmount(), 2);
}

TEST_F(Store, MissingMembersTakeNewRecordValuesAndUnknownOnesAreIgnored) {
    Shutdown();
    WriteData("SaveData.json",
              R"({"starAmount": 4, "future": {"x": [1]}, "unlockedLevels": [1, 2, 2, 1]})");
    WriteData("SettingsData.json", R"({"sfxIsOn": false})");
    Relaunch();
    // Repeated ids are dropped and the first of each kept, so 1, 2, 2, 1 becomes 1, 2. The missing
    // playing level takes 1, as in a new record.
    EXPECT_EQ(store().saveData, Record(4, false, 1, {1, 2}, {}));
    EXPECT_FALSE(store().setttings.sfxIsOn);
    EXPECT_TRUE(store().setttings.musicIsOn);
    // Missing, unknown or repeated content is not damage, so nothing may be moved aside.
    EXPECT_THAT(DataFilesStartingWith("SaveData.json.corrupt"), IsEmpty());
}

// The two preferences the store reads are written as ints: a value of another kind is damage,
// kept aside with one line like any damaged preferences file.
TEST_F(Store, APreferenceOfAnotherKindIsKeptAside) {
    for (const std::string& key : {std::string("FirstEnterGame"), PlayerDataMgr::FatigueKey()}) {
        SCOPED_TRACE(key);
        for (const char* value : {R"({"float": 0})", R"({"string": "0"})"}) {
            // Stores false first, so the true expected after the relaunch can only come from
            // starting with no preferences.
            store().SaveFirstEnterGame(false);
            Shutdown();
            // Copies kept in earlier rounds would spoil the check for exactly one.
            for (const auto& old : DataFilesStartingWith("prefs.json.")) {
                std::filesystem::remove(old);
            }
            // For the first key and value this gives {"values": {"FirstEnterGame": {"float": 0}}},
            // which is valid JSON with the wrong kind of value.
            std::string contents = R"({"values": {")" + key + "\": " + value + "}}";
            WriteData("prefs.json", contents);
            // The log line is counted for this round alone.
            log().Clear();
            Relaunch();
            EXPECT_TRUE(store().FirstEnterGame());
            EXPECT_EQ(store().DailyFatigue(), 5);
            auto aside = DataFilesStartingWith("prefs.json.corrupt-");
            ASSERT_EQ(aside.size(), 1U);
            EXPECT_EQ(engine::ReadFile(aside[0]), contents);
            EXPECT_EQ(log().Count("preferences file " + DataFile("prefs.json").string() +
                                  " is unusable (\"" + key + "\" holds no integer); kept as " +
                                  aside[0].string() + ", starting with no preferences"),
                      1U);
        }
    }
}

struct BadFile {
    // Also serves as the name of the test case.
    const char* what;
    std::string contents;
    const char* reason;  // in the log line
};

// Store is a fixture already, so the parameter comes from WithParamInterface and not from
// TestWithParam, which would bring in a second test base.
class UnusableProgress : public Store, public testing::WithParamInterface<BadFile> {};

TEST_P(UnusableProgress, IsKeptAsideAndTheStoreStartsAfresh) {
    Shutdown();
    WriteData("SaveData.json", GetParam().contents);
    Relaunch();
    EXPECT_EQ(store().saveData, Record(0, false, 1, {1}, {}));
    // The new record is written at once, not at the first change.
    EXPECT_EQ(SavedProgress(), Record(0, false, 1, {1}, {}));
    auto aside = DataFilesStartingWith("SaveData.json.corrupt-");
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_EQ(engine::ReadFile(aside[0]), GetParam().contents) << "the player's copy, untouched";
    // The expected text stops after the reason without a closing bracket, so a case may give just
    // its beginning and leave out the parser's further wording.
    EXPECT_TRUE(log().Contains("progress file " + DataFile("SaveData.json").string() +
                               " cannot be parsed (" + GetParam().reason));
    EXPECT_TRUE(log().Contains("kept as " + aside[0].string() + ", starting from a new record"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableProgress,
    testing::Values(
        BadFile{"garbage", "\x01\x02 this is not json \xff", "parse error at line 1"},
        BadFile{"truncated", "{\n    \"starAmount\": 3,\n    \"completeTu",
                "parse error at line 3"},
        BadFile{"empty", "", "parse error at line 1"},
        BadFile{"not an object", "[1, 2, 3]", "not a JSON object"},
        BadFile{"wrong type", R"({"starAmount": "many"})", "\"starAmount\" is not a 32-bit"},
        BadFile{"out of range", R"({"playingLevelID": 99999999999})", "\"playingLevelID\" is"},
        BadFile{"far out of range", R"({"starAmount": 1e300})", "\"starAmount\" is not a 32-bit"},
        BadFile{"not an id", R"({"unlockedLevels": [1, "two"]})",
                "\"unlockedLevels\" holds \"two\""}),
    [](const testing::TestParamInfo<BadFile>& param) {
        std::string name = param.param.what;
        // Test names may not contain spaces.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(Store, AnUnusableFileFallsBackOnTheLastGoodCopy) {
    store().UnlockLevel(2);
    store().SaveSettingData(false, true, true);
    Relaunch();
    store();  // loads well: both files are kept as last good copies
    EXPECT_EQ(ReadData("SaveData.json.last-good"), ReadData("SaveData.json"));
    Shutdown();
    // One file is cut short and the other is valid JSON but no object, so both kinds of refusal
    // lead to the last good copy.
    WriteData("SaveData.json", "{\"starAmount\": 1,");
    WriteData("SettingsData.json", "true");
    Relaunch();
    // The damaged file held one star; zero stars and level 2 unlocked show that nothing was taken
    // from it.
    EXPECT_EQ(store().saveData, Record(0, false, 1, {1, 2}, {}));
    // The settings come from their own copy: a new record would have music on.
    EXPECT_FALSE(store().setttings.musicIsOn);
    EXPECT_EQ(SavedProgress(), Record(0, false, 1, {1, 2}, {}));
    EXPECT_TRUE(log().Contains(", starting from the last good copy " +
                               DataFile("SaveData.json.last-good").string()));
    EXPECT_TRUE(log().Contains("settings file " + DataFile("SettingsData.json").string() +
                               " cannot be parsed (not a JSON object); kept as "));
    EXPECT_EQ(DataFilesStartingWith("SettingsData.json.corrupt-").size(), 1U);
}

// Not a file at all, or one that cannot be looked at: never read, never taken for a first run.
class DamagedProgress : public Store,
                        public testing::WithParamInterface<testing_support::Damage> {};

TEST_P(DamagedProgress, IsKeptAsideAndTheLastGoodCopyStaysInForce) {
    store().UnlockLevel(2);
    store().SetPlayingLevel(2);
    Relaunch();
    store();  // loads well: kept as the last good copy
    const SaveData progress = Record(0, false, 2, {1, 2}, {});
    const std::string good = ReadData("SaveData.json.last-good");
    // Makes sure the copy holds the progress before the damage, or the checks below would prove
    // nothing.
    ASSERT_EQ(ParseSaveData(good), progress);
    Shutdown();
    testing_support::Inflict(GetParam(), DataFile("SaveData.json"));
    Relaunch();
    EXPECT_EQ(store().saveData, progress);
    EXPECT_TRUE(log().Contains("progress file " + DataFile("SaveData.json").string() +
                               " cannot be read (" + testing_support::ReasonFor(GetParam())));
    EXPECT_TRUE(log().Contains(", starting from the last good copy " +
                               DataFile("SaveData.json.last-good").string()));
    // What cannot be read goes under another name than what cannot be parsed, which is kept as
    // corrupt.
    EXPECT_EQ(DataFilesStartingWith("SaveData.json.unreadable-").size(), 1U)
        << "what stood there, moved aside as it was";
    EXPECT_EQ(SavedProgress(), progress);
    // The start after that finds the progress, and the last good copy still holds it.
    Relaunch();
    EXPECT_EQ(store().saveData, progress);
    // Compared byte for byte: neither the recovery nor the start after it may change the copy.
    EXPECT_EQ(ReadData("SaveData.json.last-good"), good);
}

// Opening a fifo without a writer can block, and an endless device has no end to read to, so a
// plain read could hang the start. A dangling link looks like a missing file to a check that
// follows links, and would pass for a first run.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedProgress,
    testing::Values(testing_support::Damage::Fifo, testing_support::Damage::LinkToEndlessDevice,
                    testing_support::Damage::Folder, testing_support::Damage::Oversized,
                    testing_support::Damage::DanglingLink, testing_support::Damage::LinkLoop),
    [](const testing::TestParamInfo<testing_support::Damage>& param) {
        return std::string(testing_support::NameOf(param.param));
    });

TEST_F(Store, DamageWithNoLastGoodCopyStartsAfreshAndKeepsWhatWasThere) {
    Shutdown();
    testing_support::Inflict(testing_support::Damage::DanglingLink, DataFile("SaveData.json"));
    // The copy is cut short as well, so neither source can be used.
    WriteData("SaveData.json.last-good", "{\"starAmount\": ");
    Relaunch();
    EXPECT_EQ(store().saveData, Record(0, false, 1, {1}, {}));
    EXPECT_TRUE(log().Contains("starting from a new record; the last good copy is unusable too"));
    // The copy is moved aside under a name of its own and keeps its contents, so starting afresh
    // does not destroy it.
    auto copies = DataFilesStartingWith("SaveData.json.last-good.unusable-");
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(engine::ReadFile(copies[0]), "{\"starAmount\": ");
    EXPECT_EQ(DataFilesStartingWith("SaveData.json.unreadable-").size(), 1U);
}

// A data folder that cannot be written: every write fails, is logged, and play goes on.
class UnwritableFolder : public Store {
  protected:
    void SetUp() override {
        // The path leads through a regular file, so creating anything below it fails with Not a
        // directory. Unlike permission bits, this stops root too. The option must be set before
        // the game starts.
        blocker_ = dataDir() / "blocker";
        std::ofstream(blocker_) << "a file where the data folder's parent should be";
        options.dataDir = blocker_ / "data";
        Store::SetUp();
    }
    std::filesystem::path blocker_;
};

TEST_F(UnwritableFolder, FailedWritesAreLoggedAndTheNextChangeWritesAgain) {
    PlayerDataMgr& s = store();
    EXPECT_EQ(s.saveData, Record(0, false, 1, {1}, {}));
    EXPECT_EQ(log().Count("progress not saved: cannot create " +
                          (blocker_ / "data" / "SaveData.json.tmp").string() + ": Not a directory"),
              2U)
        << "the new record and the unlock";
    EXPECT_TRUE(log().Contains("settings not saved: cannot create"));
    s.UnlockLevel(2);
    // The failed write does not undo the change in memory.
    EXPECT_TRUE(s.IsUnlockLevel(2));
    // The folder comes back: the next change writes the whole record.
    std::filesystem::remove(blocker_);
    std::filesystem::create_directories(blocker_ / "data");
    s.SetPlayingLevel(2);
    auto saved = ParseSaveData(engine::ReadFile(blocker_ / "data" / "SaveData.json").value_or(""));
    ASSERT_TRUE(saved);
    // Level 2 was unlocked while writing failed, and is stored now because the whole record is
    // written each time.
    EXPECT_EQ(*saved, Record(0, false, 2, {1, 2}, {}));
}

TEST_F(UnwritableFolder, ThePlayerIsToldOfTheFirstFailedWriteOnlyEvenWhenTheHandlerComesLater) {
    PlayerDataMgr& s = store();  // its start-up writes failed before anyone listened
    std::vector<PlayerDataMgr::WriteFailure> told;
    s.SetWriteFailed([&told](PlayerDataMgr::WriteFailure failure) { told.push_back(failure); });
    // The failure came before the handler was set, and is passed on as soon as there is one. Its
    // kind is Other because space was not the cause.
    EXPECT_THAT(told, ElementsAre(PlayerDataMgr::WriteFailure::Other));
    s.UnlockLevel(2);
    s.SaveSettingData(false, true, true);
    EXPECT_EQ(told.size(), 1U) << "once a run, not at every change";
}

// A data folder on a small file system that fills up while the game runs. Mounting needs a
// mount namespace of the test's own, which only a privileged test may make.
class FullDisk : public Store {
  protected:
    void SetUp() override {
        // The namespace of its own keeps the mount away from the rest of the system, and
        // MS_PRIVATE with MS_REC stops mounts from spreading back. The small file system then
        // covers the data folder, so it must be in place before the store writes there.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dataDir().c_str(), "tmpfs", 0, "size=256k") != 0) {
            GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
        }
        // Set only after all three calls worked, so that TearDown does not unmount after a skip.
        mounted_ = true;
        Store::SetUp();
    }
    void TearDown() override {
        if (mounted_) {
            // The game has to end first, as its last writes still go to this folder. MNT_DETACH
            // then takes the mount away even if something holds it open.
            Shutdown();
            ::umount2(dataDir().c_str(), MNT_DETACH);
        }
        Store::TearDown();
    }
    // Takes every byte that is left.
    void Fill() {
        std::ofstream filler(DataFile("filler"), std::ios::binary);
        const std::string block(4096, 'x');
        // Each block is flushed so that a full disk shows at once and not later from the stream's
        // buffer. The first failure ends the loop.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }
    void Free() { std::filesystem::remove(DataFile("filler")); }

  private:
    bool mounted_ = false;
};

TEST_F(FullDisk, AWinIsNotStoredTheOldFileStaysWholeAndTheNextChangeAfterRoomWritesIt) {
    PlayerDataMgr& s = store();
    std::vector<PlayerDataMgr::WriteFailure> told;
    s.SetWriteFailed([&told](PlayerDataMgr::WriteFailure failure) { told.push_back(failure); });
    // The start has already written its files, so there is a whole progress file to protect.
    Fill();
    const std::string before = ReadData("SaveData.json");
    s.RecordWin(1);
    s.SaveSettingData(false, true, true);
    // Two writes failed, progress and settings, but the player is told once, and with the exact
    // cause.
    EXPECT_THAT(told, ElementsAre(PlayerDataMgr::WriteFailure::OutOfSpace));
    EXPECT_EQ(ReadData("SaveData.json"), before);
    // A failed write leaves no partial temporary file behind to take up the scarce space.
    EXPECT_TRUE(DataFilesStartingWith("SaveData.json.tmp").empty());
    EXPECT_TRUE(DataFilesStartingWith("SettingsData.json.tmp").empty());
    EXPECT_TRUE(log().Contains("progress not saved: cannot write"));
    EXPECT_TRUE(log().Contains("No space left on device"));
    // Room again: the next change writes the whole record, the win among it.
    Free();
    s.SetPlayingLevel(2);
    EXPECT_EQ(SavedProgress(), Record(1, true, 2, {1, 2}, {1}));
    EXPECT_EQ(told.size(), 1U);
}

class ReadOnlyFolder : public Store {};

TEST_F(ReadOnlyFolder, FailedWritesLeaveTheOldFileInPlace) {
    store().UnlockLevel(2);
    std::string before = ReadData("SaveData.json");
    // Without the write permission no new file can be made in the folder, so a save already fails
    // at its temporary file.
    std::filesystem::permissions(
        dataDir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool probeWritten = static_cast<bool>(std::ofstream(dataDir() / "probe"));
    // Root may write in spite of the permission bits, so the test is skipped there. They are
    // restored first, as they are at the end, so that the folder can be changed again.
    if (probeWritten || geteuid() == 0) {
        std::filesystem::permissions(dataDir(), std::filesystem::perms::owner_all);
        GTEST_SKIP() << "permissions do not stop writes here (running as root?)";
    }
    store().UnlockLevel(3);
    EXPECT_TRUE(log().Contains("progress not saved: cannot create"));
    EXPECT_EQ(ReadData("SaveData.json"), before);
    // The level counts as unlocked for this run although the file does not have it.
    EXPECT_TRUE(store().IsUnlockLevel(3));
    std::filesystem::permissions(dataDir(), std::filesystem::perms::owner_all);
}

class Global : public Store {
  protected:
    void SetUp() override {
        // The music must be there before the game starts; a one-second generated tone is enough.
        Asset("Resources/Music/BK/BGM.ogg", audio_test::OggBytes(audio_test::Tone(1.0)));
        Store::SetUp();
        engine::AudioSystem::Install(engine(), true);
    }
};

TEST_F(Global, PausesAndRestartsTheMusicOnRequestAndSurvivesSceneChanges) {
    GlobalMgr& global = GlobalMgr::Instance();
    // The reference turns false once its object is destroyed, so it can be tested after the scene
    // change, when a plain reference could not.
    engine::Ref<GlobalMgr> ref(&global);
    EXPECT_TRUE(SDKEventDispatcher::Instance().HasKey(SDKEventDispatcher::PauseAllAudio));
    // The payload says whether to pause: false starts the music and true stops it.
    SDKEventDispatcher::Instance().Dispatch(SDKEventDispatcher::PauseAllAudio, std::any(false));
    Step(2);
    engine::AudioSource* music = MusicMgr::Instance().BkSource();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->resourcePath(), "Music/BK/BGM");
    EXPECT_TRUE(music->isPlaying());
    SDKEventDispatcher::Instance().Dispatch(SDKEventDispatcher::PauseAllAudio, std::any(true));
    EXPECT_FALSE(music->isPlaying());
    // The payload holds an int and not a bool, so it is reported in the log instead of being read
    // as true.
    SDKEventDispatcher::Instance().Dispatch(SDKEventDispatcher::PauseAllAudio, std::any(1));
    EXPECT_TRUE(log().Contains("PauseAllAudio without a bool"));
    engine().scenes().LoadScene("B");
    Step();
    EXPECT_TRUE(ref) << "kept across scene changes";
    std::vector<int> durations;
    SDKEventDispatcher::Instance().AddEventListener(
        GlobalMgr::kVibrateEvent, [&](std::any p) { durations.push_back(std::any_cast<int>(p)); });
    GlobalMgr::Vibrate(50);
    EXPECT_THAT(durations, ElementsAre(50));
    engine::Destroy(global.gameObject());
    Step();
    // The listener goes with its object, so a later dispatch cannot reach a destroyed GlobalMgr.
    EXPECT_FALSE(SDKEventDispatcher::Instance().HasKey(SDKEventDispatcher::PauseAllAudio));
}

}  // namespace
