/*
 * Checks that preferences come back after a restart and that a damaged file never stops play. Most
 * tests put something at the place of prefs.json, ask for a value, and expect the fallback, a log
 * line with the reason and the old file set aside under another name. They then save and restart
 * to show that a new file works. The last tests cover the file helpers: a size-limited read that
 * tells absent from unusable, and a write that replaces a file whole or leaves it alone.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <vector>

#include "engine/core/files.h"
#include "support/damaged_file.h"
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
    // Neither Step() nor Save() comes between, so the deletion has to reach the disk without them.
    Restart();
    EXPECT_FALSE(prefs().HasKey("FirstEnterGame"));
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndPlayGoesOn) {
    // Put in place before the test first touches prefs(), so that the first GetInt meets the
    // damaged file.
    std::ofstream(file()) << "{ not json";
    EXPECT_EQ(prefs().GetInt("FirstEnterGame", 7), 7);
    EXPECT_TRUE(log().Contains("preferences file"));
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dataDir())) {
        // The rest of the name is not fixed, so the folder is searched for the prefix.
        kept |= entry.path().filename().string().starts_with("prefs.json.corrupt-");
    }
    EXPECT_TRUE(kept);
    prefs().SetInt("FirstEnterGame", 1);
    prefs().Save();
    Restart();
    EXPECT_EQ(prefs().GetInt("FirstEnterGame"), 1);
}

// What may stand where the preferences file should be; none of it is read, all of it is kept.
struct DamagedPrefsCase {
    const char* name;
    // Decides how the file is made: when set, Inflict() builds it and contents is ignored; when
    // empty, contents is written as an ordinary file.
    std::optional<testing_support::Damage> damage;
    std::string contents;  // without a damage: a file holding this
    std::string reason;    // in the log line
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case. It
// must stay in the namespace of DamagedPrefsCase.
void PrintTo(const DamagedPrefsCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedPrefs : public PrefsTest, public testing::WithParamInterface<DamagedPrefsCase> {};

TEST_P(DamagedPrefs, AreRefusedKeptAsideAndPlayGoesOn) {
    const DamagedPrefsCase& c = GetParam();
    if (c.damage) {
        testing_support::Inflict(*c.damage, file());
    } else {
        std::ofstream(file()) << c.contents;
    }
    EXPECT_EQ(prefs().GetInt("FirstEnterGame", 7), 7);
    // The files made by Holding() contain a valid Volume ahead of the bad entry. It must be
    // missing too, which shows that one bad entry refuses the whole file and nothing is half
    // loaded.
    EXPECT_FALSE(prefs().HasKey("Volume"));
    EXPECT_TRUE(
        log().Contains("preferences file " + file().string() + " is unusable (" + c.reason));
    EXPECT_TRUE(log().Contains(", starting with no preferences"));
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dataDir())) {
        // The trailing dot leaves out prefs.json itself, so only files set aside are counted.
        if (entry.path().filename().string().starts_with("prefs.json.")) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1U);
    // Only ordinary files are compared. Reading a moved fifo could block, and a link to an endless
    // device would have no end.
    if (!c.damage) {
        EXPECT_EQ(engine::ReadFile(aside[0]), c.contents) << "kept as it was";
    }
    // Refusing the old file must leave its place free, so that new values can be saved there and
    // read after a restart.
    prefs().SetInt("FirstEnterGame", 1);
    prefs().Save();
    Restart();
    EXPECT_EQ(prefs().GetInt("FirstEnterGame"), 1);
}

DamagedPrefsCase Damaged(const char* name, testing_support::Damage damage) {
    return {name, damage, {}, testing_support::ReasonFor(damage)};
}

// Wraps one bad entry behind a good one. The entry "FirstEnterGame": 1 gives {"values": {"Volume":
// {"float": 0.5}, "FirstEnterGame": 1}}, so the entry is the only thing wrong with the file.
DamagedPrefsCase Holding(const char* name, const char* entry, const char* reason) {
    return {name, std::nullopt,
            std::string(R"({"values": {"Volume": {"float": 0.5}, )") + entry + "}}", reason};
}

// A file of a shape the game never writes.
DamagedPrefsCase Shaped(const char* name, std::string contents, const char* reason) {
    return {name, std::nullopt, std::move(contents), reason};
}

// A depth of 2 gives "[[]]". At the 200000 used below, code that recursed once per level could run
// out of stack, so these cases check for a plain refusal instead of a crash.
std::string DeepArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The number cases sit just past what each kind holds: 3000000000 is above the 32-bit maximum of
// 2147483647, and -1e39 is beyond the float range of about 3.4e38 either way. The reason must name
// the key and the value found, or the kind of value where it is an object.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPrefs,
    testing::Values(
        Damaged("Fifo", testing_support::Damage::Fifo),
        Damaged("LinkToEndlessDevice", testing_support::Damage::LinkToEndlessDevice),
        Damaged("Folder", testing_support::Damage::Folder),
        Damaged("Oversized", testing_support::Damage::Oversized),
        Damaged("DanglingLink", testing_support::Damage::DanglingLink),
        Damaged("LinkLoop", testing_support::Damage::LinkLoop),
        Holding("HugeInt", R"("FirstEnterGame": {"int": 1e300})",
                "\"FirstEnterGame\" holds 1e+300, not an integer that fits"),
        Holding("IntBeyond32Bits", R"("FirstEnterGame": {"int": 3000000000})",
                "\"FirstEnterGame\" holds 3000000000, not an integer that fits"),
        Holding("FractionForInt", R"("FirstEnterGame": {"int": 2.5})",
                "\"FirstEnterGame\" holds 2.5, not an integer that fits"),
        Holding("HugeFloat", R"("Music": {"float": -1e39})",
                "\"Music\" holds -1e+39, not a number that fits a float"),
        Holding("TextForInt", R"("FirstEnterGame": {"int": "1"})",
                "\"FirstEnterGame\" holds \"1\", not an integer that fits"),
        Holding("BareValue", R"("FirstEnterGame": 1)",
                "\"FirstEnterGame\" holds 1, not one typed value"),
        Holding("TwoKinds", R"("FirstEnterGame": {"int": 1, "float": 1})",
                "\"FirstEnterGame\" holds an object, not one typed value"),
        Holding("UnknownKind", R"("FirstEnterGame": {"bool": true})",
                "\"FirstEnterGame\" holds an object, not an int, a float or a "
                "string"),
        Holding("NumberForString", R"("Name": {"string": 5})",
                "\"Name\" holds an object, not an int, a float or a string"),
        Shaped("EmptyObject", "{}", "not an object of \"values\" alone"),
        Shaped("EmptyArray", "[]", "not an object of \"values\" alone"),
        Shaped("MoreThanValues", R"({"values": {}, "Volume": 1})",
               "not an object of \"values\" alone"),
        Shaped("ValuesArray", R"({"values": []})", "\"values\" is no object but an array"),
        Shaped("ValuesNumber", R"({"values": 5})", "\"values\" is no object but a number"),
        Shaped("DeepArrays", DeepArrays(200000), "not an object of \"values\" alone"),
        Shaped("DeepArraysAsValues", "{\"values\": " + DeepArrays(200000) + "}",
               "\"values\" is no object but an array")),
    [](const testing::TestParamInfo<DamagedPrefsCase>& param) {
        // GoogleTest builds the test name from this, so each case name must be unique and hold
        // only letters, digits and underscores.
        return std::string(param.param.name);
    });

TEST(CarefulRead, TakesAFileUpToItsLimitAndTellsNothingFromDamage) {
    testing_support::TempDir dir;
    fs::path file = dir.path() / "f";
    EXPECT_TRUE(engine::ReadRegularFile(file, 4).absent());
    std::ofstream(file) << "1234";
    engine::FileRead read = engine::ReadRegularFile(file, 4);
    ASSERT_TRUE(read.read()) << read.error;
    EXPECT_EQ(read.text, "1234");
    read = engine::ReadRegularFile(file, 3);
    // There are three outcomes: read, absent and neither. Too large is neither, so a caller cannot
    // mistake an unusable file for one that was never written.
    EXPECT_FALSE(read.read() || read.absent());
    EXPECT_EQ(read.error, "larger than 3 bytes (4)");
    // A link to a file is followed; a link to nothing is not nothing.
    fs::create_symlink(file, dir.path() / "link");
    EXPECT_EQ(engine::ReadRegularFile(dir.path() / "link", 4).text, "1234");
    testing_support::Inflict(testing_support::Damage::DanglingLink, dir.path() / "lost");
    EXPECT_EQ(engine::ReadRegularFile(dir.path() / "lost", 4).error, "a link to nothing");
    // The parent of this path is a regular file, so nothing can exist there and it counts as
    // absent, not as an error.
    EXPECT_TRUE(engine::ReadRegularFile(file / "below", 4).absent()) << "below a file";
}

TEST(AtomicWrite, ReplacesWholeAndLeavesNoTemporary) {
    testing_support::TempDir dir;
    // The folder "sub" does not exist yet, so the first write has to create it. The second then
    // replaces an existing file.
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
    // The write fails before the target is touched, so the old contents stay whole.
    EXPECT_EQ(engine::ReadFile(target).value_or(""), "good");
}

}  // namespace
