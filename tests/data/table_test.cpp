/*
 * Checks how table text becomes records plus an index of ids, how lookups and array getters answer
 * good and bad input, and what the shipped tables hold. Most tests build a TestTable straight from
 * a string, so the parser runs without a file, and then compare its opened-up maps or the text of
 * a ContentError. The Tables tests go through DataFixture instead, where the files in the asset
 * folder can be replaced before DataMgr or LanguageData reads them.
 */
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "data/base_data.h"
#include "data/data_mgr.h"
#include "data/language_data.h"
#include "data/languages.h"
#include "data_fixture.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// A table made from text, with the parts the tests look at opened up.
class TestTable : public BaseData {
  public:
    // The second argument is the name that errors carry, which is why the expected messages begin
    // with "Datas/Test.txt". A parse error leaves through this constructor, so a failing text
    // never yields a table to look at.
    explicit TestTable(std::string_view text) { ParseText(text, "Datas/Test.txt"); }

    using BaseData::GetFloatArray;
    using BaseData::GetIntArray;
    using BaseData::GetKeyByID;
    using BaseData::GetStringArray;
    using BaseData::GetValue;
    using BaseData::GetVector;
    const auto& dict() const { return m_dictData; }
    const auto& ids() const { return m_ID_KEY; }
};

using Sections =
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;
using Ids = std::map<std::int32_t, std::string>;

// One text and the complete state it must leave behind. A section can be in the records and yet
// absent from the ids, when it has no ID line or one that does not count.
struct ParseCase {
    const char* what;
    std::string text;
    Sections sections;
    Ids ids;
};

class Parsing : public testing::TestWithParam<ParseCase> {};

TEST_P(Parsing, GivesTheRecordsAndTheIdIndex) {
    engine::Debug::SetConsoleEnabled(false);
    const ParseCase& c = GetParam();
    TestTable table(c.text);
    // Whole maps are compared, so a surplus key or record fails as surely as a missing one.
    EXPECT_EQ(table.dict(), c.sections);
    EXPECT_EQ(table.ids(), c.ids);
    // The count follows the sections, not the ids: the case with [A], [B] and [C] expects 3
    // although only B has an id.
    EXPECT_EQ(table.GetDataNum(), static_cast<std::int32_t>(c.sections.size()));
    engine::Debug::SetConsoleEnabled(true);
}

// A section name is the trimmed line without its first and last character, trimmed again, so "[AB"
// names "A". A key line is trimmed as a whole and then split at its first '=', so "  Name = x y  "
// gives the key "Name " and the value " x y". Only a key of exactly "ID" reaches the index: "ID =
// 7" is stored under "ID " and indexes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parsing,
    testing::Values(
        ParseCase{"lf", "[A]\nID=1\nName=x\n", {{"A", {{"ID", "1"}, {"Name", "x"}}}}, {{1, "A"}}},
        ParseCase{"crlf is read like lf",
                  "[A]\r\nID=1\r\nName=x\r\n",
                  {{"A", {{"ID", "1"}, {"Name", "x"}}}},
                  {{1, "A"}}},
        ParseCase{
            "white space inside the brackets", "[  A  ]\nID=1", {{"A", {{"ID", "1"}}}}, {{1, "A"}}},
        ParseCase{"two brackets alone name the empty section",
                  "[]\nID=4\n",
                  {{"", {{"ID", "4"}}}},
                  {{4, ""}}},
        ParseCase{"the last character goes whatever it is",
                  "[AB\nID=1\n",
                  {{"A", {{"ID", "1"}}}},
                  {{1, "A"}}},
        ParseCase{"a second '=' stays in the value", "[A]\nF=a=b\n", {{"A", {{"F", "a=b"}}}}, {}},
        ParseCase{
            "a line ending in '=' stores the empty value", "[A]\nK=\n", {{"A", {{"K", ""}}}}, {}},
        ParseCase{"an ID whose value holds '=' indexes nothing",
                  "[A]\nID=5=6\n",
                  {{"A", {{"ID", "5=6"}}}},
                  {}},
        ParseCase{"spaces around the '=' of ID index nothing",
                  "[A]\nID = 7\n",
                  {{"A", {{"ID ", " 7"}}}},
                  {}},
        ParseCase{"an ID may carry a sign and white space",
                  "[A]\nID=+8\n[B]\nID=  -2\n",
                  {{"A", {{"ID", "+8"}}}, {"B", {{"ID", "  -2"}}}},
                  {{8, "A"}, {-2, "B"}}},
        ParseCase{"blank lines anywhere, also before the first section",
                  "\n  \n\t\n[A]\n\n   \nID=1\n\n",
                  {{"A", {{"ID", "1"}}}},
                  {{1, "A"}}},
        ParseCase{"sections without an ID count",
                  "[A]\nX=1\n[B]\nID=2\n[C]\n",
                  {{"A", {{"X", "1"}}}, {"B", {{"ID", "2"}}}, {"C", {}}},
                  {{2, "B"}}},
        ParseCase{"a byte-order mark is ignored",
                  "\xEF\xBB\xBF[A]\nID=1\n",
                  {{"A", {{"ID", "1"}}}},
                  {{1, "A"}}},
        ParseCase{"unicode white space is trimmed",
                  "\xE3\x80\x80[A]\xE3\x80\x80\nID=1\xC2\xA0\n",
                  {{"A", {{"ID", "1"}}}},
                  {{1, "A"}}},
        ParseCase{"keys and values keep their inner spaces",
                  "[A]\n  Name = x y  \n",
                  {{"A", {{"Name ", " x y"}}}},
                  {}},
        ParseCase{
            "no comment lines: '#' is a key", "[A]\n#note=1\n", {{"A", {{"#note", "1"}}}}, {}}),
    [](const testing::TestParamInfo<ParseCase>& param) {
        // Test names may hold only letters, digits and underscores, so "crlf is read like lf"
        // becomes "crlf_is_read_like_lf". Names must also stay unique, so two descriptions must
        // not differ in punctuation alone.
        std::string name;
        for (const char* p = param.param.what; *p; ++p) {
            // The cast is needed because isalnum is undefined for negative values other than EOF,
            // which a plain char can hold.
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

// A text that must not parse. The message is matched as a beginning only, so a case may leave off
// the end of a long one.
struct ErrorCase {
    std::string text;
    const char* message;  // after "Datas/Test.txt:"
};

class ParseErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, NameTheFileAndTheLine) {
    engine::Debug::SetConsoleEnabled(false);
    try {
        // Construction itself must throw; getting past it is the failure. An exception of another
        // type is not caught below and fails the test as well.
        TestTable table(GetParam().text);
        ADD_FAILURE() << "no error for: " << GetParam().text;
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), StartsWith(std::string("Datas/Test.txt:") + GetParam().message));
    }
    engine::Debug::SetConsoleEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseErrors,
    testing::Values(ErrorCase{"ID=1\n[A]\n", "1: a key line before the first section line"},
                    ErrorCase{"\xEF\xBB\xBFID=1\n", "1: a key line before the first section"},
                    ErrorCase{"[A]\nNoEquals\n", "2: a key line without '='"},
                    ErrorCase{"[A]\r\n\r\nBad\r\n", "3: a key line without '='"},
                    ErrorCase{"[A]\n[A]\n", "2: section [A] is used twice"},
                    ErrorCase{"[ A]\n[A ]\n", "2: section [A] is used twice"},
                    ErrorCase{"[A]\nK=1\nK=2\n", "3: key \"K\" is used twice in section [A]"},
                    ErrorCase{"[A]\nK=1\nK=2=3\n", "3: key \"K\" is used twice"},
                    ErrorCase{"[A]\nID=x\n", "2: the ID is not an integer"},
                    ErrorCase{"[A]\nID=\n", "2: the ID is not an integer"},
                    ErrorCase{"[A]\nID=99999999999\n", "2: the ID is not an integer"},
                    ErrorCase{"[A]\nID=1\n[B]\nID=1\n", "4: id 1 is used twice (first by [A])"},
                    ErrorCase{"[A]\n[\n", "2: a section line without a name"}));

// Parsing logs the section name once for each key line with a single '='. Section C has two key
// lines, but "K=a=b" logs nothing, so C appears once, while B appears twice.
TEST(Table, LogsTheSectionOfEachPlainKeyLineAndDebugLogsIdsInFileOrder) {
    engine::Debug::SetConsoleEnabled(false);
    engine::LogCapture log;
    TestTable table("[C]\nID=3\nK=a=b\n[A]\nID=1\n[B]\nID=2\nName=b\n");
    EXPECT_THAT(log.Texts(), ElementsAre("C", "A", "B", "B"));
    // Drops the lines logged while parsing, so that the next check sees only those of DebugLog.
    // The ids 3, 1, 2 are out of order on purpose: a walk through a map sorted by id would print
    // 1, 2, 3.
    log.Clear();
    table.DebugLog();
    EXPECT_THAT(log.Texts(), ElementsAre("3     C", "1     A", "2     B"));
    engine::Debug::SetConsoleEnabled(true);
}

// The three records differ in their ID: a good one, none, and "2=3", which is stored as a value
// but never indexed. That is why HasID(2) is false while the record count is still 3.
TEST(Table, LooksRecordsUpByIdAndSectionByName) {
    engine::Debug::SetConsoleEnabled(false);
    TestTable table("[First]\nID=1\nSceneName=Level1\n[NoId]\nX=1\n[Bad]\nID=2=3\n");
    EXPECT_TRUE(table.HasID(1));
    EXPECT_FALSE(table.HasID(2));
    EXPECT_EQ(table.GetKeyByID(1), "First");
    EXPECT_EQ(table.GetValue(1, "SceneName"), "Level1");
    EXPECT_EQ(table.GetID("First"), 1);
    EXPECT_EQ(table.GetDataNum(), 3);
    struct Bad {
        std::function<void()> call;
        const char* message;
    };
    // The lambdas refer to the local table, so they must run while it is alive. A missing ID and
    // an unreadable one give different messages, as NoId and Bad show.
    for (const Bad& bad : {
             Bad{[&] { table.GetKeyByID(9); }, "Datas/Test.txt: no record with id 9"},
             Bad{[&] { table.GetValue(1, "Korean"); },
                 "Datas/Test.txt: record [First] (id 1) has no \"Korean\""},
             Bad{[&] { table.GetID("Nope"); }, "Datas/Test.txt: no section [Nope]"},
             Bad{[&] { table.GetID("NoId"); }, "Datas/Test.txt: section [NoId] has no ID"},
             Bad{[&] { table.GetID("Bad"); }, "Datas/Test.txt: the ID of section [Bad] is not"},
         }) {
        try {
            bad.call();
            // Records the failure without leaving the loop, so the remaining calls are still
            // tried.
            ADD_FAILURE() << "no error: " << bad.message;
        } catch (const engine::ContentError& e) {
            EXPECT_THAT(e.what(), StartsWith(bad.message));
        }
    }
    engine::Debug::SetConsoleEnabled(true);
}

// A text with n commas gives n + 1 parts, so the empty text gives one empty string rather than an
// empty list.
TEST(Table, ArrayGettersSplitAtEveryComma) {
    EXPECT_THAT(TestTable::GetIntArray("1,2,-3"), ElementsAre(1, 2, -3));
    EXPECT_THAT(TestTable::GetIntArray(" 4 ,+5"), ElementsAre(4, 5));
    EXPECT_THAT(TestTable::GetFloatArray("1.5,-2,3e2"), ElementsAre(1.5F, -2.0F, 300.0F));
    EXPECT_THAT(TestTable::GetStringArray("a,,b"), ElementsAre("a", "", "b"));
    EXPECT_THAT(TestTable::GetStringArray(""), ElementsAre(""));
    EXPECT_THAT(TestTable::GetStringArray(",x,"), ElementsAre("", "x", ""));
    engine::Vec3 v = TestTable::GetVector("1,2.5,-3");
    EXPECT_EQ(v, engine::Vec3(1, 2.5F, -3));
    // Only the first three parts are converted: the fourth is ignored, and the "x" after it raises
    // no error.
    EXPECT_EQ(TestTable::GetVector("4,5,6,7,x"), engine::Vec3(4, 5, 6));
    struct Bad {
        std::function<void()> call;
        const char* message;
    };
    // These getters are called without a table, so their messages name no file. They quote the
    // whole text first and then the part that failed, and are compared in full.
    for (const Bad& bad : {
             Bad{[] { TestTable::GetIntArray("1,,2"); }, "\"1,,2\": \"\" is not an integer"},
             Bad{[] { TestTable::GetIntArray("1.5"); }, "\"1.5\": \"1.5\" is not an integer"},
             Bad{[] { TestTable::GetFloatArray("1,x"); }, "\"1,x\": \"x\" is not a number"},
             Bad{[] { TestTable::GetVector("1,2"); }, "\"1,2\": a vector needs three numbers"},
             Bad{[] { TestTable::GetVector("1,y,3"); }, "\"1,y,3\": \"y\" is not a number"},
         }) {
        try {
            bad.call();
            ADD_FAILURE() << "no error: " << bad.message;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), bad.message);
        }
    }
}

// The shipped tables hold what the game expects of them, for as many levels as the level
// table has.
TEST(ShippedTables, LevelsOneToNWithHintsAndEveryTextInEveryLanguage) {
    engine::Debug::SetConsoleEnabled(false);
    TestTable levels(data_test::ShippedTable("LevelConfig.txt"));
    const std::int32_t count = levels.GetDataNum();
    // Stops here on an empty table, since the loops below would otherwise pass without checking
    // anything.
    ASSERT_GE(count, 1);
    // As many ids as records means that each record has its own id. Together with the loop over 1
    // to count, this proves that the ids run from 1 without a gap.
    ASSERT_EQ(levels.ids().size(), static_cast<std::size_t>(count));
    for (std::int32_t id = 1; id <= count; ++id) {
        EXPECT_EQ(levels.GetValue(id, "SceneName"), "Level" + std::to_string(id));
    }
    TestTable hints(data_test::ShippedTable("LevelHint.txt"));
    EXPECT_EQ(hints.GetDataNum(), count);
    for (std::int32_t id = 1; id <= count; ++id) {
        for (const Language::LanguageInfo& language : Language::kLanguages) {
            // GetValue throws when the record or the column is missing, so this expectation only
            // has to catch a column that is present but empty.
            EXPECT_FALSE(hints.GetValue(id, language.column).empty())
                << id << " " << language.column;
        }
    }
    TestTable texts(data_test::ShippedTable("Language.txt"));
    // Makes the loop over the ids below reach each record, since a record without an id would be
    // skipped there.
    EXPECT_EQ(texts.ids().size(), static_cast<std::size_t>(texts.GetDataNum()));
    EXPECT_EQ(texts.GetValue(20, "English"), "Locked");
    EXPECT_EQ(texts.GetValue(21, "English"), "Level");
    for (const auto& [id, name] : texts.ids()) {
        for (const Language::LanguageInfo& language : Language::kLanguages) {
            EXPECT_FALSE(texts.GetValue(id, language.column).empty())
                << id << " " << language.column;
        }
        // The lookups above already proved that the language columns exist, so the exact size
        // rules out extra columns, such as a misspelt one beside the right one.
        EXPECT_EQ(texts.dict().at(name).size(), Language::kLanguages.size() + 1)
            << name << ": ID and a column per language";
    }
    engine::Debug::SetConsoleEnabled(true);
}

class Tables : public data_test::DataFixture {};

TEST_F(Tables, DataMgrReadsTheLevelTableThenTheHintTable) {
    const DataMgr& data = DataMgr::Instance();
    EXPECT_EQ(data.LevelConfig().GetDataNum(), 3);
    EXPECT_EQ(data.LevelConfig().GetSceneName(2), "Level2");
    EXPECT_EQ(data.LevelHint().GetEnglish(3), "hint 3");
    EXPECT_EQ(data.LevelHint().GetSimpleChinese(3), "提示3");
    EXPECT_EQ(data.LevelHint().GetTraditionalChinese(3), "提示3");
    EXPECT_EQ(data.LevelHint().GetJapanese(3), "ヒント3");
    EXPECT_EQ(data.LevelHint().GetKorean(3), "힌트3");
    // A second call must hand out the same object, not a freshly read one.
    EXPECT_EQ(&DataMgr::Instance(), &data);
}

// A piece keeps one name across the hints of a language, or players read two pieces.
TEST(ShippedTables, EachLanguageNamesAPieceWithOneWord) {
    engine::Debug::SetConsoleEnabled(false);
    // `avoided` is what the test searches for; `kept` only tells the reader of a failure which
    // word to use.
    struct Synonym {
        const char* column;
        const char* kept;
        const char* avoided;
    };
    const Synonym synonyms[] = {{"Japanese", "門", "ゲート"}};
    TestTable hints(data_test::ShippedTable("LevelHint.txt"));
    for (const Synonym& s : synonyms) {
        for (std::int32_t id = 1; id <= hints.GetDataNum(); ++id) {
            EXPECT_EQ(hints.GetValue(id, s.column).find(s.avoided), std::string::npos)
                << "level " << id << " " << s.column << " says " << s.avoided << ", not " << s.kept;
        }
    }
}

// With both files gone the error names LevelConfig.txt, which shows that it is read first. The
// second Instance() call must read again, so a failed attempt may not leave an instance behind.
TEST_F(Tables, AMissingOrBrokenFileStopsWithItsNameAndLine) {
    std::filesystem::remove(assetsDir() / "Datas/LevelConfig.txt");
    std::filesystem::remove(assetsDir() / "Datas/LevelHint.txt");
    EXPECT_THAT([] { DataMgr::Instance(); },
                testing::ThrowsMessage<engine::ContentError>(
                    StartsWith("Datas/LevelConfig.txt: cannot be read")));
    Asset("Datas/LevelConfig.txt", data_test::LevelTable(2));
    // The third line lacks its '=', which gives the 3 in the expected message. The level table has
    // to be valid by now, or its error would come first.
    Asset("Datas/LevelHint.txt", "[Hint1]\nID=1\nEnglish\n");
    EXPECT_THAT([] { DataMgr::Instance(); },
                testing::ThrowsMessage<engine::ContentError>(
                    StartsWith("Datas/LevelHint.txt:3: a key line without '='")));
}

TEST_F(Tables, TheLanguageTableReadsItsFiveColumns) {
    // Default construction reads Language.txt by itself; no DataMgr is involved.
    LanguageData texts;
    EXPECT_EQ(texts.GetEnglish(21), "Level");
    EXPECT_EQ(texts.GetSimpleChinese(21), "关卡");
    EXPECT_EQ(texts.GetTraditionalChinese(21), "關卡");
    EXPECT_EQ(texts.GetJapanese(21), "レベル");
    EXPECT_EQ(texts.GetKorean(21), "레벨");
    EXPECT_EQ(BaseData::GetDataFilePath("Language.txt"), assetsDir() / "Datas/Language.txt");
}

}  // namespace
