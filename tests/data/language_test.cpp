/*
 * Checks how a locale picks a language and how the choice reaches labels and images. The
 * table-driven tests call FromLocale and FormatComposite without a game; the others run one
 * through the Localisation fixture, which has to set options.lang before the start. Components
 * made there take a Step to show their first text or variant, and after that SetCurrentLanguage
 * refreshes them at once through the registries of LanguageMgr.
 */
#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string_view>

#include "data/composite_format.h"
#include "data/image_language.h"
#include "data/language_mgr.h"
#include "data/languages.h"
#include "data/text_language.h"
#include "data_fixture.h"
#include "engine/ui/text.h"

namespace {

using Language::FormatComposite;
using Language::ImageLanguage;
using Language::LanguageEnum;
using Language::LanguageMgr;
using Language::TextLanguage;
using testing::ElementsAre;

struct LocaleCase {
    const char* tag;
    LanguageEnum language;
};

class LocaleMapping : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleMapping, PicksTheInterfaceLanguage) {
    EXPECT_EQ(LanguageMgr::FromLocale(GetParam().tag), GetParam().language) << GetParam().tag;
}

// A script subtag outranks the region: zh-Hans-HK gives Chinese although zh-HK gives OldChinese,
// and zh-Hant-CN the reverse. Letter case, the separator and endings such as .UTF-8 or @euro make
// no difference. A bare zh, or a region without a rule of its own, falls to English. kok-IN guards
// against matching ko as a mere prefix, and en-CN against judging by the region alone.
INSTANTIATE_TEST_SUITE_P(Cases, LocaleMapping,
                         testing::Values(LocaleCase{"zh-CN", LanguageEnum::Chinese},
                                         LocaleCase{"zh_CN.UTF-8", LanguageEnum::Chinese},
                                         LocaleCase{"zh-SG", LanguageEnum::Chinese},
                                         LocaleCase{"zh-Hans", LanguageEnum::Chinese},
                                         LocaleCase{"zh-Hans-HK", LanguageEnum::Chinese},
                                         LocaleCase{"zh-TW", LanguageEnum::OldChinese},
                                         LocaleCase{"ZH-tw", LanguageEnum::OldChinese},
                                         LocaleCase{"zh-HK", LanguageEnum::OldChinese},
                                         LocaleCase{"zh_MO@euro", LanguageEnum::OldChinese},
                                         LocaleCase{"zh-Hant", LanguageEnum::OldChinese},
                                         LocaleCase{"zh-Hant-CN", LanguageEnum::OldChinese},
                                         LocaleCase{"zh", LanguageEnum::English},
                                         LocaleCase{"zh-MY", LanguageEnum::English},
                                         LocaleCase{"ja", LanguageEnum::Japanese},
                                         LocaleCase{"ja_JP.UTF-8", LanguageEnum::Japanese},
                                         LocaleCase{"ko-KR", LanguageEnum::Korean},
                                         LocaleCase{"kok-IN", LanguageEnum::English},
                                         LocaleCase{"en-CN", LanguageEnum::English},
                                         LocaleCase{"fr-FR", LanguageEnum::English},
                                         LocaleCase{"", LanguageEnum::English}));

// Each row of the language table is reachable by its own tag (which --lang passes on) and
// reads a column, shows an image and reports a code no other row claims.
TEST(LanguageTable, EachRowIsPickedByItsTagAndOwnsItsColumnAndImage) {
    // These sets hold what earlier rows claimed. insert().second is false for a value already
    // there, so the second row to claim it fails and is named.
    std::set<std::string_view> columns;
    std::set<std::string_view> tags;
    std::set<int> images;
    for (const Language::LanguageInfo& row : Language::kLanguages) {
        EXPECT_EQ(LanguageMgr::FromLocale(row.tag), row.value) << row.tag;
        EXPECT_TRUE(columns.insert(row.column).second) << row.column;
        EXPECT_TRUE(tags.insert(row.tag).second) << row.tag;
        // A negative image means the row has no variant to show. Several rows may share it, so it
        // is kept out of the set.
        EXPECT_TRUE(row.image < 0 || images.insert(row.image).second) << row.column;
        // Compares addresses, so the lookup must give the table's own row and not an equal copy.
        // The loop variable has to stay a reference for this to hold.
        EXPECT_EQ(Language::FindLanguage(row.value), &row);
    }
    // The number of rows, taken as a language value, must belong to no row. Using size() keeps the
    // check in step when a row is added.
    EXPECT_EQ(Language::FindLanguage(static_cast<LanguageEnum>(Language::kLanguages.size())),
              nullptr);
    // The fallback language needs a row of its own, or looking it up would give null.
    EXPECT_TRUE(Language::FindLanguage(Language::kFallbackLanguage));
}

// No result means that the format is refused.
struct FormatCase {
    const char* format;
    std::vector<std::string> args;
    std::optional<std::string> result;
};

class Formatting : public testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, FillsNumberedPlaceholders) {
    std::string error;
    auto result = FormatComposite(GetParam().format, GetParam().args, &error);
    EXPECT_EQ(result, GetParam().result) << GetParam().format;
    // An error must be set exactly when there is no result: neither a silent refusal nor a success
    // with a complaint.
    EXPECT_EQ(error.empty(), result.has_value()) << error;
}

// A positive width pads on the left, so ab in width 4 gets two spaces before it, and a negative
// one pads on the right. Width counts characters, not bytes: 関 takes three bytes in UTF-8 but
// still gets three spaces. D2 is accepted without effect on a string, so 7 does not become 07. The
// last index does not fit in 32 bits and must be refused, not wrapped round to a valid one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Formatting,
    testing::Values(FormatCase{"Level {0} of {1}", {"3", "30"}, "Level 3 of 30"},
                    FormatCase{"{1}{0}{1}", {"a", "b"}, "bab"},
                    FormatCase{"{{0}} {0}", {"x"}, "{0} x"}, FormatCase{"}}{{", {}, "}{"},
                    FormatCase{"[{0,4}]", {"ab"}, "[  ab]"},
                    FormatCase{"[{0,-4}]", {"関"}, "[関   ]"}, FormatCase{"{0:D2}", {"7"}, "7"},
                    FormatCase{"{2}", {"a"}, std::nullopt}, FormatCase{"{", {"a"}, std::nullopt},
                    FormatCase{"a}", {"a"}, std::nullopt}, FormatCase{"{x}", {"a"}, std::nullopt},
                    FormatCase{"{0", {"a"}, std::nullopt},
                    FormatCase{"{99999999999}", {"a"}, std::nullopt}));

class Localisation : public data_test::DataFixture {
  protected:
    void SetUp() override {
        // A derived fixture may have chosen a language already, as CustomTexts does with en-GB.
        // The default has to be in place before the base SetUp runs.
        if (options.lang.empty()) {
            options.lang = "en-US";
        }
        DataFixture::SetUp();
    }
    // A text object: a label with a localised text on it.
    TextLanguage& MakeText(std::int32_t id, const std::string& name = "Label") {
        engine::GameObject& object = engine::CreateGameObject(name);
        object.AddComponent<engine::Text>();
        // The label is added first, as text.Text() refers to it. The id is set only once
        // AddComponent has returned, so tests take a Step before they read the label.
        auto& text = object.AddComponent<TextLanguage>();
        text.LanguageID = id;
        return text;
    }
    // An image with its English, simplified and traditional Chinese variants.
    ImageLanguage& MakeImage() {
        engine::GameObject& object = engine::CreateGameObject("Flag");
        auto& image = object.AddComponent<ImageLanguage>();
        // The order counts: position 0 is shown for English, 1 for Chinese and 2 for OldChinese.
        for (const char* variant : {"En", "Zhs", "Zht"}) {
            engine::GameObject& child = engine::CreateGameObject(variant);
            child.transform().SetParent(&object.transform());
            image.m_Gos.emplace_back(&child);
        }
        return image;
    }
    static std::vector<bool> Shown(const ImageLanguage& image) {
        std::vector<bool> shown;
        for (const auto& go : image.m_Gos) {
            // Reads each variant's own switch, so the state of the parent plays no part.
            shown.push_back(go->activeSelf());
        }
        return shown;
    }
};

TEST_F(Localisation, TheSystemLanguagePicksTheColumn) {
    struct Case {
        const char* lang;
        LanguageEnum language;
        const char* level;
    };
    for (const Case& c : {Case{"zh-CN", LanguageEnum::Chinese, "关卡"},
                          Case{"zh-TW", LanguageEnum::OldChinese, "關卡"},
                          Case{"ja-JP", LanguageEnum::Japanese, "レベル"},
                          Case{"ko-KR", LanguageEnum::Korean, "레벨"},
                          Case{"fr-FR", LanguageEnum::English, "Level"}}) {
        options.lang = c.lang;
        // The language is picked when the game starts, so a new option needs a relaunch.
        Relaunch();
        EXPECT_EQ(LanguageMgr::CurrentLanguage(), c.language) << c.lang;
        EXPECT_EQ(LanguageMgr::GetLanguageText(21), c.level) << c.lang;
        // Each case has a tag of its own, so mentions from other launches cannot add to the count.
        EXPECT_EQ(log().Count(c.lang), 1U) << "the system language is logged";
    }
}

TEST_F(Localisation, AMissingIdShowsNoIdAndTheId) {
    TextLanguage& text = MakeText(99);
    Step();
    EXPECT_EQ(text.Text()->text(), "no id 99");
    EXPECT_EQ(LanguageMgr::GetLanguageText(-4), "no id -4");
}

class CustomTexts : public Localisation {
  protected:
    void SetUp() override {
        // The table must be in place before the game starts. In this literal \\n puts a backslash
        // and an n into the file, while \n ends the line. Text 3 asks for a third argument in
        // English only.
        Asset("Datas/Language.txt",
              "[Lines]\nID=1\nEnglish=one\\ntwo\nSimpleChinese=一\\n二\nTraditionalChinese=一\n"
              "Japanese=一\nKorean=일\n"
              "[Score]\nID=2\nEnglish=Level {0} of {1}\nSimpleChinese=第{0}关，共{1}关\n"
              "TraditionalChinese=第{0}關\nJapanese={0}/{1}\nKorean={0}/{1}\n"
              "[Bad]\nID=3\nEnglish=Level {2}\nSimpleChinese=x\nTraditionalChinese=x\n"
              "Japanese=x\nKorean=x\n");
        options.lang = "en-GB";
        Localisation::SetUp();
    }
};

TEST_F(CustomTexts, BackslashNBreaksTheLineOnlyOnUpdate) {
    TextLanguage& text = MakeText(1);
    Step();
    EXPECT_EQ(text.Text()->text(), "one\ntwo");
    // SetText shows the table's text as it stands, with the two characters; UpdateText and the
    // first refresh turn them into a line break.
    text.SetText(1);
    EXPECT_EQ(text.Text()->text(), "one\\ntwo");
    text.UpdateText();
    EXPECT_EQ(text.Text()->text(), "one\ntwo");
}

TEST_F(CustomTexts, DynamicTextsAreFormatsOfTheirArguments) {
    TextLanguage& text = MakeText(2);
    text.Dynamic = true;
    text.Text()->SetText("before");
    Step();
    EXPECT_EQ(text.Text()->text(), "before") << "no arguments: the label is left alone";
    // Storing arguments does not touch the label; UpdateText has to follow.
    text.m_Args = {"3", "30"};
    text.UpdateText();
    EXPECT_EQ(text.Text()->text(), "Level 3 of 30");
    text.SetText(2, {"4", "30"});
    EXPECT_THAT(text.m_Args, ElementsAre("4", "30"));
    EXPECT_EQ(text.Text()->text(), "Level 4 of 30");
    // The arguments given to SetText are kept, so a change of language formats the new text with
    // the same 4 and 30.
    LanguageMgr::SetCurrentLanguage(LanguageEnum::Chinese);
    EXPECT_EQ(text.Text()->text(), "第4关，共30关");
    // A format without enough arguments shows as it stands, and says why in the log.
    text.SetText(3, {"1"});
    // The Chinese text has no placeholder, so the spare argument is simply unused.
    EXPECT_EQ(text.Text()->text(), "x");
    LanguageMgr::SetCurrentLanguage(LanguageEnum::English);
    EXPECT_EQ(text.Text()->text(), "Level {2}");
    EXPECT_TRUE(log().Contains("text 3 on \"Label\" cannot be formatted: {2} has no argument"));
}

TEST_F(Localisation, ImagesShowTheirLanguagesVariantOrNone) {
    ImageLanguage& image = MakeImage();
    Step();
    EXPECT_THAT(Shown(image), ElementsAre(true, false, false)) << "English";
    struct Case {
        LanguageEnum language;
        std::vector<bool> shown;
    };
    // Japanese and Korean have no variant, so every image goes off and English does not step in.
    // Ending on English checks that a variant comes back from that state.
    for (const Case& c : {Case{LanguageEnum::Chinese, {false, true, false}},
                          Case{LanguageEnum::OldChinese, {false, false, true}},
                          Case{LanguageEnum::Japanese, {false, false, false}},
                          Case{LanguageEnum::Korean, {false, false, false}},
                          Case{LanguageEnum::English, {true, false, false}}}) {
        LanguageMgr::SetCurrentLanguage(c.language);
        EXPECT_EQ(Shown(image), c.shown) << static_cast<int>(c.language);
    }
}

// Records what a label shows at the moment its object is switched on.
class EnableProbe : public engine::Component {
  public:
    std::function<void()> onEnable;

  protected:
    void OnEnable() override {
        // The function is assigned only after AddComponent has returned, and calling an empty
        // std::function would throw.
        if (onEnable) {
            onEnable();
        }
    }
};

TEST_F(Localisation, ChangingTheLanguageRefreshesEveryTextBeforeAnyImage) {
    // Coming first in the registry, the image would also be refreshed first if registration order
    // alone decided.
    ImageLanguage& image = MakeImage();  // registered first
    TextLanguage& first = MakeText(21, "First");
    TextLanguage& second = MakeText(20, "Second");
    Step();
    ASSERT_EQ(first.Text()->text(), "Level");
    std::vector<std::string> seen;
    // Variant 1 is off under English and goes on with Chinese, so the probe runs in the middle of
    // the change. Had images been refreshed before texts, it would record the old English labels.
    image.m_Gos[1]->AddComponent<EnableProbe>().onEnable = [&] {
        seen = {first.Text()->text(), second.Text()->text()};
    };
    LanguageMgr::SetCurrentLanguage(LanguageEnum::Chinese);
    EXPECT_THAT(seen, ElementsAre("关卡", "未解锁"));
    EXPECT_EQ(LanguageMgr::CurrentLanguage(), LanguageEnum::Chinese);
}

TEST_F(Localisation, TheRegistriesHoldExactlyTheLiveComponents) {
    TextLanguage& text = MakeText(21);
    ImageLanguage& image = MakeImage();
    EXPECT_EQ(LanguageMgr::TextCount(), 1U);
    LanguageMgr::RegisterText(text);
    LanguageMgr::RegisterImage(image);
    EXPECT_EQ(LanguageMgr::TextCount(), 1U) << "no repeats";
    EXPECT_EQ(LanguageMgr::ImageCount(), 1U);
    // The counts are read after a Step, once the destruction has taken effect. The references text
    // and image must not be used from there on.
    engine::Destroy(text.gameObject());
    engine::Destroy(image.gameObject());
    Step();
    EXPECT_EQ(LanguageMgr::TextCount(), 0U);
    EXPECT_EQ(LanguageMgr::ImageCount(), 0U);
    MakeText(1);
    MakeText(2, "Other");
    // Clears the registry while both objects still live, so the count drops without any
    // destruction.
    LanguageMgr::ClearAllText();
    EXPECT_EQ(LanguageMgr::TextCount(), 0U);
}

TEST_F(Localisation, ContentNamesTheComponentsAndTheirFields) {
    Asset("Scenes/Menu.json", R"({"objects": [
        {"name": "Title", "components": [
            {"type": "Text", "text": "?"},
            {"type": "TextLanguage", "LanguageID": 64, "Dynamic": false, "m_Args": []}]},
        {"name": "Logo", "components": [{"type": "ImageLanguage", "m_Gos": ["Logo/En", "Logo/Zh"]}],
         "children": [{"name": "En", "active": false}, {"name": "Zh"}]}
    ]})");
    ASSERT_TRUE(engine().scenes().LoadNow("Menu"));
    Step();
    engine::GameObject* title = world().Find("Title");
    engine::GameObject* logo = world().Find("Logo");
    ASSERT_TRUE(title && logo);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text(), "Back");
    auto* image = logo->GetComponent<ImageLanguage>();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->m_Gos.size(), 2U);
    EXPECT_EQ(image->m_Gos[0]->name(), "En");
    // The scene file starts with En off and Zh on, so both switches must have been turned for
    // English.
    EXPECT_TRUE(image->m_Gos[0]->activeSelf());
    EXPECT_FALSE(image->m_Gos[1]->activeSelf());
}

}  // namespace
