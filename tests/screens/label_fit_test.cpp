// Every interface text and every hint, in every language, set in the box of every label that
// shows it, as the game sets it: nothing may run past its box or read smaller than 11 CSS px
// on a phone held sideways, no line may start with closing
// punctuation or a prolonged-sound mark, nor end with an opening bracket, no katakana word and
// no short quoted word is split, and no paragraph ends on a line of one or two characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/install_game.h"
#include "data/data_mgr.h"
#include "data/language_mgr.h"
#include "data/languages.h"
#include "data/text_language.h"
#include "engine/core/content_tree.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/render/utf8.h"
#include "engine/ui/text.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Language::LanguageMgr;

// What a reader of any of the five languages would not accept at the start or the end of a
// line; written out here, apart from the line breaker's own tables.
constexpr std::array<std::string_view, 31> kNoStart = {
    "。", "、", "，", "．", "！", "？", "：", "；", "）", "」", "』", "】", "〉", "》", "”", "’",
    "ー", "ゝ", "ゞ", "々", "ッ", "っ", "ャ", "ュ", "ョ", "…",  ".",  ",",  "!",  "?",  ")"};
constexpr std::array<std::string_view, 10> kNoEnd = {"「", "『", "（", "【", "〈",
                                                     "《", "“",  "‘",  "(",  "["};

std::u32string Decode(std::string_view utf8) {
    std::u32string chars;
    for (std::size_t i = 0; i < utf8.size();) {
        auto cp = engine::DecodeUtf8(utf8, i);
        chars.push_back(cp ? cp->value : U'?');
        i += cp ? cp->size : 1;
    }
    return chars;
}

bool Blank(char32_t c) {
    return c == U' ' || c == U'\u3000';
}

bool Katakana(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0xFF66 && c <= 0xFF9F);
}

// A phone held sideways, 844 x 390 CSS px at device scale 3: the page shows the 16:9 view
// 390 CSS px high, drawn at 1280 x 720 (the page's cap), which is the size the tests' view
// has. Text smaller than this is hard to read at arm's length.
constexpr double kPhoneViewCssHeight = 390;
constexpr double kSmallestCssPixels = 11;

constexpr std::u32string_view kOpening = U"「『“（【〈《";
constexpr std::u32string_view kClosing = U"」』”）】〉》";
// A quote this short is read as one word.
constexpr std::size_t kShortQuote = 8;

// The laid-out lines of each paragraph of `text`, matched by their characters (the breaker
// drops the blanks at a break).
std::vector<std::vector<std::u32string>> Paragraphs(const std::string& text,
                                                    const std::vector<std::string>& lines) {
    std::vector<std::vector<std::u32string>> paragraphs;
    std::size_t next = 0;
    std::u32string all = Decode(text);
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t end = std::min(all.find(U'\n', from), all.size());
        std::size_t wanted = static_cast<std::size_t>(
            std::count_if(all.begin() + static_cast<std::ptrdiff_t>(from),
                          all.begin() + static_cast<std::ptrdiff_t>(end),
                          [](char32_t c) { return !Blank(c) && c != U'\r'; }));
        std::vector<std::u32string>& paragraph = paragraphs.emplace_back();
        std::size_t got = 0;
        do {
            if (next >= lines.size()) {
                break;
            }
            std::u32string line = Decode(lines[next++]);
            got += static_cast<std::size_t>(
                std::count_if(line.begin(), line.end(), [](char32_t c) { return !Blank(c); }));
            paragraph.push_back(std::move(line));
        } while (got < wanted);
        from = end + 1;
    }
    return paragraphs;
}

// What reads badly in the lines of one paragraph; empty when nothing does.
std::string ReadsBadly(const std::vector<std::u32string>& lines) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::u32string& line = lines[i];
        const std::u32string& next = lines[i + 1];
        if (!line.empty() && !next.empty() && Katakana(line.back()) && Katakana(next.front())) {
            return "a katakana word is split after line " + std::to_string(i + 1);
        }
        std::size_t open = line.find_last_of(kOpening);
        if (open != std::u32string::npos &&
            line.find_first_of(kClosing, open) == std::u32string::npos) {
            std::size_t close = next.find_first_of(kClosing);
            if (close != std::u32string::npos && line.size() - open + close + 1 <= kShortQuote) {
                return "a quoted word is split after line " + std::to_string(i + 1);
            }
        }
    }
    if (lines.size() > 1) {
        const std::u32string& last = lines.back();
        auto characters =
            std::count_if(last.begin(), last.end(), [](char32_t c) { return !Blank(c); });
        if (characters <= 2) {
            return "the last line holds " + std::to_string(characters) + " characters";
        }
    }
    return "";
}

// Walks up the parents and puts each name in front, so a label two levels down reads
// "Root/Panel/Label" in a failure message.
std::string Path(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

class LabelFit : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::path source(PONDHOP_SOURCE_ASSETS);
        sandbox_.LinkShipped(source);
        fs::copy(source / "Datas", sandbox_.assetsDir() / "Datas", fs::copy_options::recursive);
        sandbox_.Asset("Scenes/Empty.json", R"({"objects": []})");
        app::InstallGame(engine());
        ASSERT_TRUE(engine().scenes().LoadNow("Empty"));
        auto canvas = engine().resources().Get<engine::Prefab>("UI/Canvas");
        ASSERT_TRUE(canvas);
        layer_ = canvas->Instantiate(engine().world()).transform().Find("Mid");
        ASSERT_TRUE(layer_);
    }

    engine::Engine& engine() { return sandbox_.engine(); }

    // How high a text set at `pixelSize` view pixels stands on the phone, in CSS px.
    double PhoneCssPixels(int pixelSize) {
        return pixelSize * kPhoneViewCssHeight / engine().screen().height;
    }

    // Every template under "UI/" that has a localised label (or any label: `all`), made
    // under the canvas.
    std::vector<engine::GameObject*> MakeTemplates(bool all = false) {
        std::vector<engine::GameObject*> made;
        fs::path ui = fs::path(PONDHOP_SOURCE_ASSETS) / "Resources" / "UI";
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(ui)) {
            if (entry.path().extension() == ".json" &&
                engine::ReadFile(entry.path())
                        .value_or("")
                        .find(all ? "\"type\": \"Text\"" : "\"TextLanguage\"") !=
                    std::string::npos) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string path = fs::relative(file, ui.parent_path()).replace_extension().string();
            auto prefab = engine().resources().Get<engine::Prefab>(path);
            EXPECT_TRUE(prefab) << path;
            if (prefab) {
                made.push_back(&prefab->Instantiate(engine().world(), layer_));
            }
        }
        engine().Step();
        return made;
    }

    // Checks the label as it is set now; `what` names its text.
    void Check(const engine::Text& label, const std::string& what) {
        ++checked_;
        auto fit = label.fit();
        ASSERT_TRUE(fit) << Path(label.gameObject());
        std::ostringstream lines;
        for (const std::string& line : fit->layout.lines) {
            lines << "\n    |" << line << "|";
        }
        std::string where = Path(label.gameObject()) + " " + what + " at " +
                            std::to_string(fit->pixelSize) + " px in " +
                            std::to_string(fit->box.x) + " x " + std::to_string(fit->box.y) + ":" +
                            lines.str();
        EXPECT_LE(fit->layout.size.x, fit->box.x) << "too wide: " << where;
        EXPECT_LE(fit->layout.size.y, fit->box.y) << "too tall: " << where;
        EXPECT_GE(PhoneCssPixels(fit->pixelSize), kSmallestCssPixels)
            << "too small on a phone: " << where;
        const auto& all = fit->layout.lines;
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::string_view mark : kNoStart) {
                EXPECT_FALSE(i > 0 && all[i].starts_with(mark))
                    << "line " << i + 1 << " starts with " << mark << ": " << where;
            }
            for (std::string_view mark : kNoEnd) {
                EXPECT_FALSE(i + 1 < all.size() && all[i].ends_with(mark))
                    << "line " << i + 1 << " ends with " << mark << ": " << where;
            }
        }
        for (const auto& paragraph : Paragraphs(label.text(), all)) {
            std::string bad = ReadsBadly(paragraph);
            EXPECT_EQ(bad, "") << where;
        }
    }

    testing_support::Sandbox sandbox_{1.0 / 60};
    engine::Transform* layer_ = nullptr;
    int checked_ = 0;
};

TEST_F(LabelFit, EveryInterfaceTextFitsEveryLabelThatShowsIt) {
    std::vector<engine::GameObject*> panels = MakeTemplates();
    std::vector<Language::TextLanguage*> labels;
    for (engine::GameObject* panel : panels) {
        for (auto* label : panel->GetComponentsInChildren<Language::TextLanguage>(true)) {
            labels.push_back(label);
        }
    }
    // The terms, loading, level select, HUD, pause, hint, settings and tutorial screens.
    EXPECT_GE(panels.size(), 8U);
    EXPECT_GE(labels.size(), 30U);
    for (const Language::LanguageInfo& language : Language::kLanguages) {
        // As the game refreshes its labels when the language changes.
        LanguageMgr::SetCurrentLanguage(language.value);
        for (Language::TextLanguage* label : labels) {
            ASSERT_TRUE(label->Text()) << Path(label->gameObject());
            Check(*label->Text(), std::string(language.tag) + " text " +
                                      std::to_string(label->LanguageID) + " \"" +
                                      label->Text()->text() + "\"");
        }
    }
    EXPECT_EQ(checked_, static_cast<int>(labels.size() * Language::kLanguages.size()));
}

TEST_F(LabelFit, EveryHintFitsTheHintPanel) {
    std::vector<engine::GameObject*> panels = MakeTemplates();
    engine::Text* hint = nullptr;
    for (engine::GameObject* panel : panels) {
        if (engine::Transform* found = panel->transform().Find("Board/HintTxt");
            panel->name() == "HintPanel" && found) {
            hint = found->gameObject().GetComponent<engine::Text>();
        }
    }
    ASSERT_TRUE(hint) << "HintPanel has the label HintTxt";
    const LevelHintData& hints = DataMgr::Instance().LevelHint();
    int levels = DataMgr::Instance().LevelConfig().GetDataNum();
    ASSERT_GE(levels, 1);
    for (int level = 1; level <= levels; ++level) {
        ASSERT_TRUE(hints.HasID(level)) << level;
        for (const Language::LanguageInfo& language : Language::kLanguages) {
            const std::string& text = hints.GetText(level, language.value);
            hint->SetText(text);
            Check(*hint, std::string(language.tag) + " hint " + std::to_string(level) + " \"" +
                             text + "\"");
        }
    }
}

// The labels the game fills with numbers (level, stars, progress) read on a phone too. The
// on-screen log viewer is a developer's tool and may be small.
TEST_F(LabelFit, EveryLabelOfEveryTemplateReadsOnAPhone) {
    int labels = 0;
    for (engine::GameObject* panel : MakeTemplates(true)) {
        if (panel->name() == "LogViewer") {
            continue;
        }
        for (auto* label : panel->GetComponentsInChildren<engine::Text>(true)) {
            if (label->text().empty()) {
                label->SetText("100%");
            }
            auto fit = label->fit();
            ASSERT_TRUE(fit) << Path(label->gameObject());
            ++labels;
            EXPECT_GE(PhoneCssPixels(fit->pixelSize), kSmallestCssPixels)
                << Path(label->gameObject()) << " \"" << label->text() << "\" at " << fit->pixelSize
                << " px";
        }
    }
    EXPECT_GE(labels, 40);
}

}  // namespace
