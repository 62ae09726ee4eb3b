/*
 * Feeds hand-made save records and memory samples to two watches and compares the complaint each
 * gives back, where an empty string means nothing is wrong. For progress, a test writes a save
 * file into a sandbox folder, then hands Check that file together with the record the game is
 * supposed to hold. Both watches remember what they were given before, so the order of calls
 * within a test is part of what it tests, and cases that must not affect each other use a watch of
 * their own.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "app/monkey_watch.h"
#include "support/sandbox.h"

namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

SaveData Progress(std::vector<std::int32_t> unlocked, std::vector<std::int32_t> won) {
    SaveData record;
    record.unlockedLevels = std::move(unlocked);
    record.completeLevels = std::move(won);
    return record;
}

class Watch : public ::testing::Test {
  protected:
    fs::path file() const { return folders_.dataDir() / "SaveData.json"; }
    // Truncating replaces the earlier save, and the temporary stream closes at the end of the
    // statement, so the text is written out before the next Check reads it.
    void Write(const std::string& text) { std::ofstream(file(), std::ios::trunc) << text; }
    void Write(const SaveData& record) { Write(ToJsonText(record)); }

    testing_support::Sandbox folders_{0.02};
    app::ProgressWatch progress_;
};

TEST_F(Watch, ProgressThatGrowsIsFine) {
    EXPECT_EQ(progress_.Check(file(), SaveData{}), "") << "no file before the first run";
    // The last two records are equal: progress that stands still passes as growth does.
    for (const SaveData& record : {Progress({1}, {}), Progress({1, 2}, {1}),
                                   Progress({1, 2, 3}, {1, 2}), Progress({1, 2, 3}, {1, 2})}) {
        Write(record);
        EXPECT_EQ(progress_.Check(file(), record), "");
    }
}

TEST_F(Watch, ProgressLostOrUnreadableFails) {
    const SaveData before = Progress({1, 2, 3}, {1, 2});
    struct Case {
        const char* what;
        std::optional<SaveData> after;  // nothing: the text below
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"a win undone", Progress({1, 2, 3}, {1}), "", "level 2 was won and is not any more"},
        {"a level locked", Progress({1, 3}, {1, 2}), "",
         "level 2 was unlocked and is not any more"},
        {"not JSON", std::nullopt, "{\"starAmount\": ", "is unreadable"},
        {"a wrong type", std::nullopt, R"({"completeLevels": "all"})", "is unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::ProgressWatch watch;
        Write(before);
        // The first look gives the watch its baseline; without it there would be no earlier win or
        // unlock to miss in the second look.
        ASSERT_EQ(watch.Check(file(), before), "");
        if (c.after) {
            Write(*c.after);
        } else {
            Write(c.text);
        }
        // For a lost win or unlock the game's record agrees with the file, so the complaint must
        // come from the comparison with the earlier look. Unreadable text has no record, so the
        // game is taken to hold the old one.
        EXPECT_THAT(watch.Check(file(), c.after.value_or(before)), HasSubstr(c.says));
    }
}

TEST_F(Watch, ProgressGoneFailsUnlessWipedOnPurpose) {
    const SaveData record = Progress({1, 2}, {1});
    Write(record);
    ASSERT_EQ(progress_.Check(file(), record), "");
    fs::remove(file());
    EXPECT_THAT(progress_.Check(file(), record), HasSubstr("is gone"));
    // Forget drops the baseline: the missing file passes now, and so does the smaller record
    // below, though level 2 was unlocked and level 1 won before.
    progress_.Forget();
    EXPECT_EQ(progress_.Check(file(), record), "");
    Write(Progress({1}, {}));
    EXPECT_EQ(progress_.Check(file(), Progress({1}, {})), "") << "afresh after the wipe";
}

TEST_F(Watch, AFileThatIsNotTheGamesRecordFails) {
    Write(Progress({1, 2}, {1}));
    // This is the watch's first look, so the complaint comes from file and game disagreeing, not
    // from a loss over time.
    EXPECT_THAT(progress_.Check(file(), Progress({1, 2, 3}, {1, 2})),
                HasSubstr("another record than the game"));
}

TEST(MemoryWatch, ThePeakMustStayUnderTheBudget) {
    app::MemoryWatch watch;
    EXPECT_EQ(watch.Add({"SelectScene", 80, 70}), "");
    EXPECT_THAT(watch.Add({"Level3", 121, 90}), HasSubstr("above 120 MB"));
    app::MemoryWatch sanitized;
    // With false the 900 MB peak draws no complaint, yet it is still recorded.
    EXPECT_EQ(sanitized.Add({"Level3", 900, 800}, false), "");
    EXPECT_EQ(sanitized.peakMb(), 900);
}

TEST(MemoryWatch, APeakRisingLevelAfterLevelFails) {
    app::MemoryWatch rising;
    std::string why;
    // The first level has no earlier one to rise from, so the loop allows one load more than
    // kRiseLevels. Peaks grow by 1 MB a level and stay far below 120 MB, which keeps the budget
    // out of it.
    for (int i = 0; i <= app::MemoryWatch::kRiseLevels && why.empty(); ++i) {
        EXPECT_EQ(rising.Add({"SelectScene", 60.0 + i, 50}), "") << "not a level";
        why = rising.Add({"Level" + std::to_string(i + 1), 60.5 + i, 50});
    }
    EXPECT_THAT(why, HasSubstr("rose at each of the last 20 level loads"));

    // The first visits fill caches; then the peak stays.
    app::MemoryWatch settling;
    for (int i = 0; i < 60; ++i) {
        // The peak climbs 0.5 MB a load from 60 to 67.5 at i = 15, then stays flat: fifteen rises
        // in a row, short of twenty.
        double peak = 60 + std::min(i, 15) * 0.5;
        EXPECT_EQ(settling.Add({"Level" + std::to_string(i % 30 + 1), peak, 50}), "") << i;
    }
    // Nor does a small creep count.
    app::MemoryWatch creeping;
    for (int i = 0; i < 40; ++i) {
        // Here the peak rises on 39 loads running, but by 0.1 MB each, ending at 63.9 MB.
        EXPECT_EQ(creeping.Add({"Level1", 60 + i * 0.1, 50}), "") << i;
    }
}

TEST(MemoryWatch, ThisProcessCanBeMeasured) {
    auto sample = app::MemoryWatch::Measure("here");
    ASSERT_TRUE(sample);
    EXPECT_GT(sample->peakMb, 1);
    EXPECT_GE(sample->peakMb, sample->rssMb);
}

}  // namespace
